/*
 * Holds the two audio switches and pushes them to the engine through Apply after each change. At
 * start the saved section, if there is one, replaces the defaults, and the object registers as a
 * saver so that later changes are part of the next save. The setters change memory and audio only;
 * they write nothing to the file themselves.
 */
#include "game/ui/SoundManager.h"

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/formats/JsonFields.h"
#include "game/ui/SoundNames.h"

namespace lumo {

SoundManager::SoundManager() : musicName(sounds::kMusic) {}

engine::Json SoundManager::ToJson(const SoundSettings& settings) {
    return {{"is_music_on", settings.isMusicOn},
            {"is_sound_effects_on", settings.isSoundEffectsOn}};
}

SoundSettings SoundManager::FromJson(const engine::Json& section,
                                     std::vector<std::string>* problems) {
    std::vector<std::string> unused;
    engine::JsonFields fields(section, problems ? *problems : unused, kSaveId);
    SoundSettings settings;
    if (!fields.isObject()) {
        fields.note("not an object");
        return settings;
    }
    // An absent key keeps the struct's default: a section holding just is_music_on = false yields
    // music off and effects on.
    settings.isMusicOn = fields.boolean("is_music_on").value_or(settings.isMusicOn);
    settings.isSoundEffectsOn =
        fields.boolean("is_sound_effects_on").value_or(settings.isSoundEffectsOn);
    return settings;
}

void SoundManager::awake() {
    Apply();
}

void SoundManager::start() {
    if (SaveManager* saves = SaveManager::instance) {
        if (auto section = saves->LoadSave(kSaveId)) {
            std::vector<std::string> problems;
            settings_ = FromJson(*section, &problems);
            saves->ReportDropped(kSaveId, problems);
        }
        saves->Register(*this);
        registeredWith_ = saves;
    }
    // Runs before PlayMusic so that a saved music-off setting is already in force when the loop is
    // requested.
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

// Has no check of the music switch, unlike Play: the name goes to the engine even while music is
// off, so that it can start when the switch comes on.
void SoundManager::PlayMusic(const std::string& name) {
    engine().audio().playMusic(name);
}

}  // namespace lumo
