/*
 * Keeps a list of known popups and a separate stack of open ids, and turns requests by id into
 * Show and Hide calls on the popups. The stack holds ids rather than pointers, so an entry can
 * outlast its popup; lookups go through GetPopup, which passes over dead references. SetUp fills
 * the list once, from start or from the first Show or Popup::Open, whichever comes first.
 */
#include "game/ui/PopupManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/ui/ScreenManager.h"

namespace lumo {
namespace {

// Walks depth first, a node before its children, so with duplicate ids GetPopup finds the one
// nearer the start of this order.
void collectPopups(engine::GameObject& node, std::vector<Popup*>& out) {
    for (const auto& c : node.components())
        if (auto* popup = dynamic_cast<Popup*>(c.get())) out.push_back(popup);
    for (const auto& child : node.children()) collectPopups(*child, out);
}

}  // namespace

void PopupManager::start() {
    SetUp();
    if (ScreenManager* screens = ScreenManager::instance) {
        engine::Ref<PopupManager> self(this);
        screens->AddSwitchListener(&gameObject(), [self](const std::string&, const std::string&) {
            if (PopupManager* popups = self.get()) popups->CloseScreenPopups();
        });
    }
}

void PopupManager::Add(Popup& popup) {
    // Adding the same popup twice changes nothing. Before set-up it is just listed, and SetUp
    // hides it with the rest.
    if (GetPopup(popup.id) == &popup) return;
    popups_.emplace_back(&popup);
    if (setUp_) popup.Hide(true);
}

void PopupManager::SetUp() {
    if (setUp_) return;
    // Raised before the popups are hidden, so a call back into SetUp from one of them returns at
    // once.
    setUp_ = true;
    std::vector<Popup*> found;
    collectPopups(gameObject(), found);
    for (Popup* popup : found) popups_.emplace_back(popup);
    for (const auto& popup : popups_)
        if (Popup* p = popup.get()) p->Hide(true);
}

void PopupManager::CloseScreenPopups() {
    // The ids are gathered first because Hide erases from `open_`, which would invalidate a loop
    // running over it.
    std::vector<std::string> closing;
    for (const std::string& popupId : open_)
        if (Popup* popup = GetPopup(popupId); popup && popup->closesOnScreenSwitch)
            closing.push_back(popupId);
    for (const std::string& popupId : closing) Hide(popupId);
}

Popup* PopupManager::GetPopup(const std::string& popupId) const {
    for (const auto& popup : popups_)
        if (Popup* p = popup.get(); p && p->id == popupId) return p;
    return nullptr;
}

bool PopupManager::IsOpen(const std::string& popupId) const {
    return std::find(open_.begin(), open_.end(), popupId) != open_.end();
}

bool PopupManager::Show(const std::string& popupId) {
    SetUp();
    Popup* popup = GetPopup(popupId);
    if (!popup) {
        engine::log().warn("[PopupController] Popup with id {} does not exist", popupId);
        return false;
    }
    // Removing the id before appending keeps it on the stack once: with [a, b] open, showing a
    // gives [b, a].
    open_.erase(std::remove(open_.begin(), open_.end(), popupId), open_.end());
    open_.push_back(popupId);
    popup->Show(false);
    return true;
}

bool PopupManager::Hide(const std::string& popupId) {
    if (!IsOpen(popupId)) return false;
    // The id leaves the stack before the popup hides, so an onHidden that asks IsOpen gets false.
    open_.erase(std::remove(open_.begin(), open_.end(), popupId), open_.end());
    if (Popup* popup = GetPopup(popupId)) popup->Hide(false);
    return true;
}

Popup* PopupManager::TopmostOpen() const {
    for (auto it = open_.rbegin(); it != open_.rend(); ++it)
        if (Popup* popup = GetPopup(*it)) return popup;
    return nullptr;
}

bool PopupManager::CloseTopmost() {
    // A popup destroyed while open leaves its id behind; skip such ids.
    while (!open_.empty()) {
        // A copy, not a reference: Hide erases this very element while still using the id.
        const std::string top = open_.back();
        if (GetPopup(top)) return Hide(top);
        open_.pop_back();
    }
    return false;
}

}  // namespace lumo
