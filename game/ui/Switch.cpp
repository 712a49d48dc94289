#include "game/ui/Switch.h"

namespace lumo::ui {

void Switch::SetIsOn(bool isOn) {
    isOn_ = isOn;
    Redraw();
}

void Switch::SetCallback(Callback callback) {
    callback_ = callback ? std::move(callback) : [](bool) {};
}

void Switch::OnClick() {
    SetIsOn(!isOn_);
    // A copy: the callback may replace itself.
    Callback callback = callback_;
    callback(isOn_);
}

void Switch::Redraw() {
    if (engine::GameObject* shown = on.get()) shown->setActive(isOn_);
    if (engine::GameObject* hidden = off.get()) hidden->setActive(!isOn_);
}

}  // namespace lumo::ui
