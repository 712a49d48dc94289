#pragma once
// The puzzle's own sounds: a line broken, a line connected (a climbing series), the level
// completed and the box opened, with the bookkeeping that plays the broken sound once per
// crossed line and gesture. Sounds play through the engine's audio, so they follow its
// sound-effects switch.

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/SoleInstance.h"
#include "game/ui/SoundNames.h"

namespace lumo {

class LumoAudio : public engine::SoleInstance<LumoAudio> {
  public:
    /// The sounds this component plays, for listeners.
    enum class Sound { LineBroken, Connect, CompleteAll, BoxReward };

    /// Sound names (files under assets/sounds/); set in the scene.
    std::string boxReward = sounds::kBoxReward;
    std::string lineBroken = sounds::kLineBroken;
    std::string completeAll = sounds::kCompleteAll;
    /// The connect sounds, climbing: "connect_0" ... "connect_9".
    std::vector<std::string> connects = DefaultConnects();
    /// Lines already announced as broken during the current gesture.
    std::vector<int> brockenLine;

    /// Runs after each sound this component plays (`index` is the connect sound's index, else
    /// 0); starts as a do-nothing callback.
    std::function<void(Sound, int index)> onSoundPlayed = [](Sound, int) {};

    /// Plays the broken sound unless line i was already announced in this gesture.
    void PlayLineBroken(int i);
    /// Line i is cut: it stays announced.
    void AddBrokenIndex(int i);
    /// Line i is whole again: stepping onto it plays the sound again.
    void RemoveBrokenIndex(int i);
    /// A release forgets every announced line.
    void ClearBrokenIndex() { brockenLine.clear(); }
    /// A line connected: plays connect sound (n - 1) mod count for n = `connectedLines`; none
    /// for 0.
    void OnConnect(int connectedLines);
    /// The level is complete.
    void OnCompleteAll();
    /// The box reward opens.
    void OnBoxReward();

    /// The shipped connect sounds in order.
    static std::vector<std::string> DefaultConnects() {
        std::vector<std::string> names;
        for (int i = 0; i < sounds::kConnectCount; ++i) names.push_back(sounds::Connect(i));
        return names;
    }

  private:
    void Play(Sound sound, const std::string& name, int index);
};

}  // namespace lumo
