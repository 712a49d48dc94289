/*
 * Binds text elements to makers and reruns a maker when the current language differs from the one
 * last used, checked on enabling and at every update.
 */
#include "game/ui/LocalizedText.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/ui/Texts.h"
#include "game/ui/Widgets.h"

namespace lumo {

LocalizedText* LocalizedText::Bind(engine::Text* text, Make make) {
    if (!text) return nullptr;
    engine::GameObject& object = text->gameObject();
    auto* bound = object.getComponent<LocalizedText>();
    // One binding per element, so a second Bind replaces the maker instead of adding a rival.
    if (!bound) bound = object.addComponent<LocalizedText>();
    bound->make_ = std::move(make);
    bound->Refresh();
    return bound;
}

engine::Text* Localize(int number, engine::Text* text) {
    LocalizedText::Bind(text, [number] { return Texts::GetString(number); });
    return text;
}

engine::Button* Localize(int number, engine::Button* button) {
    if (button) Localize(number, ui::ButtonLabel(*button));
    return button;
}

void LocalizedText::Refresh() {
    // Stored before the early return; otherwise an element without a maker would refresh at every
    // update.
    language_ = Texts::CurrentLanguage();
    if (!make_) return;
    if (auto* text = gameObject().getComponent<engine::Text>()) {
        std::string made = make_();
        if (text->text != made) text->text = std::move(made);
    }
}

void LocalizedText::onEnable() {
    if (language_ != Texts::CurrentLanguage()) Refresh();
}

void LocalizedText::update(float) {
    if (language_ != Texts::CurrentLanguage()) Refresh();
}

}  // namespace lumo
