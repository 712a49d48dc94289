/*
 * Plays sounds and music through SDL_mixer. createSdlMixerAudio opens the device before it builds
 * the object, and the destructor closes it again. Sounds are loaded on first use and kept by name
 * until then, while one music at most is loaded at a time.
 */
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <unordered_map>
#include <unordered_set>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

class SdlMixerAudio final : public AudioBackend {
  public:
    ~SdlMixerAudio() override {
        // Playback stops before the chunks are freed, and everything is freed while the mixer is
        // still open.
        Mix_HaltChannel(-1);
        stopMusic();
        for (auto& [name, chunk] : chunks_)
            if (chunk) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    void playSound(const std::string& name, const std::string& path) override {
        auto it = chunks_.find(name);
        // The cache goes by name alone, so a later call with another path still plays the first
        // file.
        if (it == chunks_.end()) {
            Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
            // A failed load is remembered, so a missing file warns once and is not retried.
            if (!chunk) log().warn("sound {} not loaded from {}: {}", name, path, Mix_GetError());
            it = chunks_.emplace(name, chunk).first;
        }
        // Channel -1 asks for the first free one; when all 16 are busy the sound is dropped.
        if (it->second && Mix_PlayChannel(-1, it->second, 0) < 0)
            log().debug("sound {} not played: {}", name, Mix_GetError());
    }

    void playMusic(const std::string& name, const std::string& path) override {
        // Asking for the music that is already playing lets it run on instead of restarting it.
        if (name == musicName_ && music_ && Mix_PlayingMusic()) return;
        stopMusic();
        music_ = Mix_LoadMUS(path.c_str());
        if (!music_) {
            if (warnedMusic_.insert(name).second)
                log().warn("music {} not loaded from {}: {}", name, path, Mix_GetError());
            return;
        }
        if (Mix_PlayMusic(music_, -1) != 0) {
            log().warn("music {} not played: {}", name, Mix_GetError());
            Mix_FreeMusic(music_);
            music_ = nullptr;
            return;
        }
        // Set only after a successful start, so a failed music is tried again on the next call.
        musicName_ = name;
    }

    void stopMusic() override {
        if (!music_) return;
        Mix_HaltMusic();
        Mix_FreeMusic(music_);
        music_ = nullptr;
        musicName_.clear();
    }

    bool musicPlaying() const override { return music_ && Mix_PlayingMusic(); }

  private:
    std::unordered_map<std::string, Mix_Chunk*> chunks_;  // null: failed to load
    std::unordered_set<std::string> warnedMusic_;         // music names already warned about
    Mix_Music* music_ = nullptr;
    std::string musicName_;
};

}  // namespace

std::unique_ptr<AudioBackend> createSdlMixerAudio(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("cannot start SDL audio: ") + SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);  // WAV needs no decoder; missing ones fail per file
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        error = std::string("cannot open the audio device: ") + Mix_GetError();
        // No object exists yet to clean up, so the steps above are undone here in reverse order.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(16);
    return std::make_unique<SdlMixerAudio>();
}

}  // namespace engine
