#pragma once
// An audio backend that opens the real one on the first sound or music played. A player who
// keeps sound and music off never pays for probing the sound card at start-up.

#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

class DeferredAudio final : public AudioBackend {
  public:
    /// Makes the real backend, or returns null with `error` set when it cannot.
    using Factory = std::function<std::unique_ptr<AudioBackend>(std::string& error)>;

    explicit DeferredAudio(Factory factory);

    void playSound(const std::string& name, const std::string& path) override;
    void playMusic(const std::string& name, const std::string& path) override;
    void stopMusic() override;
    bool musicPlaying() const override;

    /// True once the real backend was asked for (whether or not it opened).
    bool opened() const { return !factory_; }

  private:
    AudioBackend& open();

    Factory factory_;
    std::unique_ptr<AudioBackend> backend_;
};

}  // namespace engine
