#pragma once
// Where sounds are actually played. SdlMixerAudio plays through the sound card; SilentAudio
// plays nothing but records what was asked, which tests read.

#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    /// Plays the short sound in file `path` once. `name` identifies it for caching and logs.
    virtual void playSound(const std::string& name, const std::string& path) = 0;
    /// Starts looping the music in `path`, replacing any music playing.
    virtual void playMusic(const std::string& name, const std::string& path) = 0;
    virtual void stopMusic() = 0;
    virtual bool musicPlaying() const = 0;
};

class SilentAudio final : public AudioBackend {
  public:
    void playSound(const std::string& name, const std::string&) override { sounds.push_back(name); }
    void playMusic(const std::string& name, const std::string&) override { music = name; }
    void stopMusic() override { music.clear(); }
    bool musicPlaying() const override { return !music.empty(); }

    std::vector<std::string> sounds;  ///< every sound played, in order
    std::string music;                ///< the music playing, empty when none
};

/// The SDL_mixer backend; null (and `error` set) when no audio device can be opened.
std::unique_ptr<AudioBackend> createSdlMixerAudio(std::string& error);

}  // namespace engine
