#include "game/ui/ScreenManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Input.h"
#include "game/ui/PopupManager.h"

namespace lumo {
namespace {

// Walks depth first, a parent before its children and siblings in order. That order decides which
// of two screens with the same id SetUp keeps.
void collectScreens(engine::GameObject& node, std::vector<Screen*>& out) {
    for (const auto& c : node.components())
        if (auto* screen = dynamic_cast<Screen*>(c.get())) out.push_back(screen);
    for (const auto& child : node.children()) collectScreens(*child, out);
}

}  // namespace

bool ScreenManager::DrawnAbove(const engine::GameObject& a, const engine::GameObject& b) const {
    return engine::Canvas::DrawnAbove(a, b, engine().persistentRoot());
}

ScreenManager::ScreenManager() {
    quitApp = [this] { engine().quit(); };
}

void ScreenManager::start() {
    SetUp();
}

void ScreenManager::update(float) {
    if (engine().input().backPressed()) HandleBackKey();
}

void ScreenManager::SetUp() {
    if (setUp_) return;
    // Set before any screen code runs, so an Initialize that calls back into the manager does not
    // start a second setup.
    setUp_ = true;
    std::vector<Screen*> found;
    collectScreens(gameObject(), found);
    for (Screen* screen : found) {
        if (Find(screen->id, false)) {
            engine::log().error("[ScreenController] Two screens have the id {}; the first is used",
                                screen->id);
            continue;
        }
        screens_.emplace_back(screen);
    }
    for (auto& screen : screens_)
        if (Screen* s = screen.get())
            engine::Engine::guarded("screen initialize", [s] { s->Initialize(); });
    for (auto& screen : screens_)
        if (Screen* s = screen.get()) s->Hide(false, true);

    engine::log().info("[ScreenController] Showing screen {}", kHomeScreenId);
    Screen* home = Find(kHomeScreenId, true);
    // Without a home screen current_ stays empty, and the first Show then pushes nothing on the
    // back stack.
    if (!home) return;
    logEvent(kEnterGameMapEvent);
    home->Show(false, true);
    current_ = kHomeScreenId;
}

Screen* ScreenManager::Find(const std::string& screenId, bool logMissing) const {
    for (const auto& screen : screens_)
        if (Screen* s = screen.get(); s && s->id == screenId) return s;
    if (logMissing) {
        engine::log().warn("[ScreenTransitionController] No Screen exists with the id {}",
                           screenId);
        engine::log().error("[ScreenController] Could not find screen with the given screenId: {}",
                            screenId);
    }
    return nullptr;
}

Screen* ScreenManager::GetScreen(const std::string& screenId) const {
    return Find(screenId, false);
}

void ScreenManager::AddSwitchListener(engine::GameObject* owner, SwitchListener listener) {
    // Records whether an owner was given, because an empty reference alone cannot tell a listener
    // meant to last from one whose owner has died.
    listeners_.push_back({engine::ObjectRef(owner), owner != nullptr, std::move(listener)});
}

void ScreenManager::Run(std::function<void()> op) {
    if (switching_) {
        deferred_.push_back(std::move(op));
        return;
    }
    op();
}

void ScreenManager::Show(const std::string& screenId) {
    Run([this, screenId] {
        SetUp();
        if (screenId == current_) return;
        engine::log().info("[ScreenController] Showing screen {}", screenId);
        if (!Find(screenId, true)) return;
        if (!current_.empty()) backStack_.push_back(current_);
        SwitchTo(screenId, false);
    });
}

void ScreenManager::Back() {
    Run([this] {
        SetUp();
        if (backStack_.empty()) {
            engine::log().warn(
                "[ScreenController] There is no screen on the back stack to go back to.");
            return;
        }
        // Copied, since pop_back destroys the string. The entry is gone even if no screen has that
        // id; the current screen then stays.
        const std::string screenId = backStack_.back();
        backStack_.pop_back();
        engine::log().info("[ScreenController] Showing screen {}", screenId);
        if (!Find(screenId, true)) return;
        SwitchTo(screenId, true);
    });
}

void ScreenManager::BackTo(const std::string& screenId) {
    Run([this, screenId] {
        SetUp();
        auto it = std::find(backStack_.rbegin(), backStack_.rend(), screenId);
        if (it != backStack_.rend()) {
            // base() of a reverse iterator points one past the match, so the match itself is kept.
            // With bundles, packs, levels on the stack and a request for packs, only levels is
            // erased and Back pops packs.
            backStack_.erase(it.base(), backStack_.end());  // screenId is now on top
            Back();
            return;
        }
        backStack_.clear();
        engine::log().info("[ScreenController] Showing screen {}", kHomeScreenId);
        if (!Find(kHomeScreenId, true)) return;
        SwitchTo(kHomeScreenId, true);
    });
}

void ScreenManager::Home() {
    Run([this] {
        SetUp();
        // Emptied before the test below, so calling Home on the home screen still clears the
        // history.
        backStack_.clear();
        if (current_ == kHomeScreenId) return;
        engine::log().info("[ScreenController] Showing screen {}", kHomeScreenId);
        if (!Find(kHomeScreenId, true)) return;
        SwitchTo(kHomeScreenId, true);
    });
}

void ScreenManager::SwitchTo(const std::string& screenId, bool back) {
    // Going "back" to the screen already shown only changes the stack.
    if (screenId == current_) return;
    // From here until the flag is cleared, Run queues whatever Hide, the listeners and Show ask
    // for. During all of them current_ still holds the old id.
    switching_ = true;
    if (screenId == kHomeScreenId) logEvent(kEnterGameMapEvent);
    const std::string fromId = current_;
    if (Screen* from = Find(fromId, false)) from->Hide(back, false);

    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [](const Listener& l) { return l.owned && !l.owner; }),
                     listeners_.end());
    const auto listeners = listeners_;  // a listener may add another
    for (const auto& l : listeners) {
        if (l.owned && !l.owner) continue;
        engine::Engine::guarded("screen switch listener", [&] { l.fn(fromId, screenId); });
    }

    if (Screen* to = Find(screenId, false)) to->Show(back, false);
    current_ = screenId;
    // Cleared before draining: a queued BackTo calls Back, which would otherwise be queued again
    // instead of running. A queued operation that switches drains what is left at the end of its
    // own SwitchTo.
    switching_ = false;
    while (!deferred_.empty()) {
        auto op = std::move(deferred_.front());
        deferred_.pop_front();
        op();
    }
}

void ScreenManager::AddBackKeyOverlay(engine::GameObject& overlay, std::function<void()> close) {
    overlays_.push_back({engine::ObjectRef(&overlay), std::move(close)});
}

void ScreenManager::HandleBackKey() {
    // The topmost of the open framework popup and the shown plain overlays is closed, and
    // nothing else happens.
    engine::GameObject* top = nullptr;
    std::function<void()> close;
    if (PopupManager* popups = PopupManager::instance)
        if (Popup* popup = popups->TopmostOpen()) {
            top = &popup->gameObject();
            close = [popups] { popups->CloseTopmost(); };
        }
    // Overlays stay registered after closing and leave the list only once their object is gone;
    // this removal is what makes the dereference below valid.
    std::erase_if(overlays_, [](const Overlay& o) { return !o.object; });
    for (const Overlay& o : overlays_) {
        engine::GameObject* object = o.object.get();
        // Hidden overlays are skipped. A shown one replaces the candidate only when drawn above
        // it, so one pass leaves the topmost.
        if (!object->activeInHierarchy() || (top && !DrawnAbove(*object, *top))) continue;
        top = object;
        close = o.close;
    }
    if (top) {
        const auto run = close;  // closing may register or drop overlays
        engine::Engine::guarded("back key", [&run] { run(); });
        return;
    }
    SetUp();
    if (current_ == kHomeScreenId) {
        engine::log().info("[ScreenController] Back key on the home screen: quitting");
        quitApp();
        return;
    }
    Back();
}

}  // namespace lumo
