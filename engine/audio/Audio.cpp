/*
 * Turns sound and music names into file paths and hands both to the backend while the matching
 * switch is on. music_ keeps the chosen name so that setMusicOn can start it again.
 */
#include "engine/audio/Audio.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace engine {

Audio::Audio(std::unique_ptr<AudioBackend> backend, std::shared_ptr<const Resources> resources)
    : backend_(std::move(backend)), resources_(std::move(resources)) {}

std::string Audio::pathFor(const std::string& name) {
    if (resources_) {
        for (const char* ext : {".wav", ".ogg"}) {
            auto path = resources_->find("sounds/" + name + ext);
            if (!path.empty()) return path.string();
        }
    }
    // insert reports true for a new name only, so each missing name is logged once.
    if (missing_.insert(name).second) log().warn("missing sound: {}", name);
    return {};
}

void Audio::playSound(const std::string& name) {
    if (!soundOn_) return;
    backend_->playSound(name, pathFor(name));
}

void Audio::playMusic(const std::string& name) {
    music_ = name;
    if (musicOn_) backend_->playMusic(name, pathFor(name));
}

void Audio::stopMusic() {
    music_.clear();
    backend_->stopMusic();
}

void Audio::setMusicOn(bool on) {
    if (musicOn_ == on) return;
    musicOn_ = on;
    // Calls the backend directly, because stopMusic would clear music_ and leave nothing to
    // resume.
    if (!on)
        backend_->stopMusic();
    else if (!music_.empty())
        backend_->playMusic(music_, pathFor(music_));
}

}  // namespace engine
