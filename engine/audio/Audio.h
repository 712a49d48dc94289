#pragma once
// Named sounds and music with on/off switches. Files are looked up under assets/sounds/ as
// <name>.wav or <name>.ogg.

#include <memory>
#include <set>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

class Resources;

class Audio {
  public:
    Audio(std::unique_ptr<AudioBackend> backend, std::shared_ptr<const Resources> resources);

    /// Plays sound `name` once, unless sounds are off.
    void playSound(const std::string& name);
    /// Loops music `name`; while music is off it only remembers the choice.
    void playMusic(const std::string& name);
    void stopMusic();

    bool soundOn() const { return soundOn_; }
    void setSoundOn(bool on) { soundOn_ = on; }
    bool musicOn() const { return musicOn_; }
    /// Turning music off stops it; turning it on resumes the chosen music.
    void setMusicOn(bool on);

    AudioBackend& backend() { return *backend_; }

  private:
    std::string pathFor(const std::string& name);

    std::unique_ptr<AudioBackend> backend_;
    std::shared_ptr<const Resources> resources_;
    std::set<std::string> missing_;
    std::string music_;
    bool soundOn_ = true;
    bool musicOn_ = true;
};

}  // namespace engine
