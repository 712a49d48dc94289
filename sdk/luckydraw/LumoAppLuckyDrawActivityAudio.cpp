/*
 * Plays the lucky draw's button click through the game's sounds; a muted or missing instance, or a
 * missing SoundManager, makes it silent.
 */
#include "sdk/luckydraw/LumoAppLuckyDrawActivityAudio.h"

#include "game/ui/SoundManager.h"

namespace lumo {

void LumoAppLuckyDrawActivityAudio::PlayClick() {
    if (muted_) return;
    if (SoundManager* sounds = SoundManager::instance) sounds->Play(buttonClick);
}

void LumoAppLuckyDrawActivityAudio::Click() {
    if (LumoAppLuckyDrawActivityAudio* audio = instance) audio->PlayClick();
}

}  // namespace lumo
