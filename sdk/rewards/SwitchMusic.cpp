/*
 * A click flips the flag through SetIsOn, which swaps the two looks, and then tells the callback.
 */
#include "sdk/rewards/SwitchMusic.h"

namespace lumo {

void SwitchMusic::SetIsOn(bool isOn) {
    isOn_ = isOn;
    Redraw();
}

void SwitchMusic::SetCallback(Callback callback) {
    // An empty callback becomes a no-op, since OnClick calls it untested.
    onMusicSwitchClick = callback ? std::move(callback) : [](bool) {};
}

void SwitchMusic::OnClick() {
    SetIsOn(!isOn_);
    // A copy: the callback may replace itself.
    Callback callback = onMusicSwitchClick;
    callback(isOn_);
}

void SwitchMusic::Redraw() {
    if (engine::GameObject* shown = on.get()) shown->setActive(isOn_);
    if (engine::GameObject* hidden = off.get()) hidden->setActive(!isOn_);
}

}  // namespace lumo
