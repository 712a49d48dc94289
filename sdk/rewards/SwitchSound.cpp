/*
 * A click flips the flag through SetIsOn, which swaps the two looks, and then tells the callback.
 */
#include "sdk/rewards/SwitchSound.h"

namespace lumo {

void SwitchSound::SetIsOn(bool isOn) {
    isOn_ = isOn;
    Redraw();
}

void SwitchSound::SetCallback(Callback callback) {
    // An empty callback becomes a no-op, since OnClick calls it untested.
    onSoundSwitchClick = callback ? std::move(callback) : [](bool) {};
}

void SwitchSound::OnClick() {
    SetIsOn(!isOn_);
    // A copy: the callback may replace itself.
    Callback callback = onSoundSwitchClick;
    callback(isOn_);
}

void SwitchSound::Redraw() {
    if (engine::GameObject* shown = on.get()) shown->setActive(isOn_);
    if (engine::GameObject* hidden = off.get()) hidden->setActive(!isOn_);
}

}  // namespace lumo
