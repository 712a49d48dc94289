/*
 * Plays the board's sounds by name through the engine's audio and tells a listener about each one.
 * A list of line indices keeps the broken sound from repeating, but playing that sound only reads
 * the list, so the caller has to add, remove and clear the indices.
 */
#include "game/board/LumoAudio.h"

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"

namespace lumo {

void LumoAudio::Play(Sound sound, const std::string& name, int index) {
    engine::Audio& audio = engine().audio();
    // With sound effects off the listener is not called either.
    if (!audio.soundOn()) return;
    audio.playSound(name);
    onSoundPlayed(sound, index);
}

void LumoAudio::PlayLineBroken(int i) {
    if (std::find(brockenLine.begin(), brockenLine.end(), i) != brockenLine.end()) return;
    Play(Sound::LineBroken, lineBroken, 0);
}

void LumoAudio::AddBrokenIndex(int i) {
    if (std::find(brockenLine.begin(), brockenLine.end(), i) == brockenLine.end())
        brockenLine.push_back(i);
}

void LumoAudio::RemoveBrokenIndex(int i) {
    auto it = std::find(brockenLine.begin(), brockenLine.end(), i);
    if (it != brockenLine.end()) brockenLine.erase(it);
}

void LumoAudio::OnConnect(int connectedLines) {
    const int n = connectedLines;
    if (n <= 0 || connects.empty()) return;
    const int index = (n - 1) % static_cast<int>(connects.size());
    Play(Sound::Connect, connects[index], index);
}

void LumoAudio::OnCompleteAll() {
    Play(Sound::CompleteAll, completeAll, 0);
}

void LumoAudio::OnBoxReward() {
    Play(Sound::BoxReward, boxReward, 0);
}

}  // namespace lumo
