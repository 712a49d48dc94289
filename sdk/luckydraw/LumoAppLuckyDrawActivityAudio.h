#pragma once
// The click of the lucky draw's buttons. It lives on the main screen before the activity first
// opens, because the entry's own click uses it.

#include <string>

#include "engine/scene/SoleInstance.h"

namespace lumo {

class LumoAppLuckyDrawActivityAudio : public engine::SoleInstance<LumoAppLuckyDrawActivityAudio> {
  public:
    /// The click sound.
    std::string buttonClick = "button";

    /// Mutes or unmutes the click.
    void AudioSetting(bool mute) { muted_ = mute; }
    bool IsMuted() const { return muted_; }
    /// Plays the click through the game's sounds (which honour the sound switch).
    void PlayClick();

    /// Plays the live instance's click, if there is one.
    static void Click();

  private:
    bool muted_ = false;
};

}  // namespace lumo
