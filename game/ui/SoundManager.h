#pragma once
// The sound framework: the music and sound-effects switches, kept in the save file's
// "sound_manager" section ({"is_music_on": bool, "is_sound_effects_on": bool}) and applied to
// the engine's audio, so that no sound effect plays while effects are off and no music while
// music is off. It starts the music loop when it starts.

#include <string>
#include <vector>

#include "engine/formats/Json.h"
#include "engine/scene/SoleInstance.h"
#include "game/ui/SaveManager.h"

namespace lumo {

/// The two switches.
struct SoundSettings {
    bool isMusicOn = true;
    bool isSoundEffectsOn = true;
    bool operator==(const SoundSettings&) const = default;
};

class SoundManager : public engine::SoleInstance<SoundManager>, public ISaver {
  public:
    static constexpr const char* kSaveId = "sound_manager";

    /// The music started at start ("music"); empty plays none.
    std::string musicName;

    SoundManager();

    bool IsMusicOn() const { return settings_.isMusicOn; }
    bool IsSoundEffectsOn() const { return settings_.isSoundEffectsOn; }
    void SetMusicOn(bool on);
    void SetSoundEffectsOn(bool on);
    void ToggleMusic() { SetMusicOn(!IsMusicOn()); }
    void ToggleSoundEffects() { SetSoundEffectsOn(!IsSoundEffectsOn()); }
    const SoundSettings& Settings() const { return settings_; }

    /// Plays the sound effect `name` once, only while sound effects are on.
    void Play(const std::string& name);
    /// Loops the music `name` (remembered while music is off, started when it comes on).
    void PlayMusic(const std::string& name);

    /// The section content of `settings`.
    static engine::Json ToJson(const SoundSettings& settings);
    /// Reads a section; a missing key or one of another type keeps its default (on). What was
    /// there but could not be used is added to `problems` (when given).
    static SoundSettings FromJson(const engine::Json& section,
                                  std::vector<std::string>* problems = nullptr);

    std::string SaveId() const override { return kSaveId; }
    engine::Json Save() override { return ToJson(settings_); }

    void awake() override;
    void start() override;
    void onDestroy() override;

  private:
    void Apply();

    SoundSettings settings_;
    SaveManager* registeredWith_ = nullptr;
};

}  // namespace lumo
