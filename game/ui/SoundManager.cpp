#include "game/ui/SoundManager.h"

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "game/ui/SoundNames.h"

namespace lumo {

SoundManager::SoundManager() : musicName(sounds::kMusic) {}

engine::Json SoundManager::ToJson(const SoundSettings& settings) {
    return {{"is_music_on", settings.isMusicOn},
            {"is_sound_effects_on", settings.isSoundEffectsOn}};
}

SoundSettings SoundManager::FromJson(const engine::Json& section) {
    SoundSettings settings;
    if (!section.is_object()) return settings;
    auto read = [&](const char* key, bool& out) {
        auto it = section.find(key);
        if (it != section.end() && it->is_boolean()) out = it->get<bool>();
    };
    read("is_music_on", settings.isMusicOn);
    read("is_sound_effects_on", settings.isSoundEffectsOn);
    return settings;
}

void SoundManager::awake() {
    Apply();
}

void SoundManager::start() {
    if (SaveManager* saves = SaveManager::instance) {
        if (auto section = saves->LoadSave(kSaveId)) settings_ = FromJson(*section);
        saves->Register(*this);
        registeredWith_ = saves;
    }
    Apply();
    if (!musicName.empty()) PlayMusic(musicName);
}

void SoundManager::onDestroy() {
    // The save manager may be gone already at scene teardown; only a live one is told.
    if (registeredWith_ && registeredWith_ == SaveManager::instance)
        registeredWith_->Unregister(*this);
    registeredWith_ = nullptr;
}

void SoundManager::Apply() {
    engine::Audio& audio = engine().audio();
    audio.setSoundOn(settings_.isSoundEffectsOn);
    audio.setMusicOn(settings_.isMusicOn);
}

void SoundManager::SetMusicOn(bool on) {
    settings_.isMusicOn = on;
    Apply();
}

void SoundManager::SetSoundEffectsOn(bool on) {
    settings_.isSoundEffectsOn = on;
    Apply();
}

void SoundManager::Play(const std::string& name) {
    if (!settings_.isSoundEffectsOn) return;
    engine().audio().playSound(name);
}

void SoundManager::PlayMusic(const std::string& name) {
    engine().audio().playMusic(name);
}

}  // namespace lumo
