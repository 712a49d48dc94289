/*
 * Passes sounds and music to a backend that open() creates on the first play; stopping or asking
 * about music does not create it.
 */
#include "engine/audio/DeferredAudio.h"

#include "engine/core/Log.h"

namespace engine {

DeferredAudio::DeferredAudio(Factory factory) : factory_(std::move(factory)) {}

AudioBackend& DeferredAudio::open() {
    if (factory_) {
        std::string error;
        backend_ = factory_(error);
        // An empty factory marks the backend as opened. A failed attempt is therefore not
        // repeated: later sounds go to the SilentAudio set below.
        factory_ = nullptr;
        if (!backend_) {
            log().warn("no sound: {}", error);
            backend_ = std::make_unique<SilentAudio>();
        }
    }
    return *backend_;
}

void DeferredAudio::playSound(const std::string& name, const std::string& path) {
    open().playSound(name, path);
}

void DeferredAudio::playMusic(const std::string& name, const std::string& path) {
    open().playMusic(name, path);
}

void DeferredAudio::stopMusic() {
    // Nothing can be playing before the device was opened.
    if (backend_) backend_->stopMusic();
}

bool DeferredAudio::musicPlaying() const {
    return backend_ && backend_->musicPlaying();
}

}  // namespace engine
