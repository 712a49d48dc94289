// The SDL_mixer backend on SDL's dummy audio driver, which needs no sound card, and the backend
// that opens it on the first sound.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/DeferredAudio.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// A short 16-bit mono WAV of silence.
std::string writeWav(const std::string& path) {
    // Numbers used in the header: 441 samples at 44100 a second last 10 ms, and two bytes each
    // make 882 data bytes. The RIFF size is then 36 + 882 = 918, the file length without its first
    // eight bytes.
    const uint32_t samples = 441, dataBytes = samples * 2;
    std::ofstream f(path, std::ios::binary);
    // Both helpers write the integer's bytes as they lie in memory, so the header is right on a
    // little-endian host, which is the order WAV needs.
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    u32(36 + dataBytes);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(44100);
    u32(44100 * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(dataBytes);
    for (uint32_t i = 0; i < samples; ++i) u16(0);
    return path;
}

// Counts lines, not occurrences: a line that holds the needle twice still adds one.
int linesContaining(const std::string& needle) {
    int n = 0;
    for (const auto& line : capturedLog()) n += line.find(needle) != std::string::npos;
    return n;
}

TEST(SdlMixerAudio, PlaysSoundsAndWarnsOncePerMissingFile) {
    // SDL reads the variable when it picks an audio driver, so it is set before the backend is
    // created and removed straight after, to keep it from later tests.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    auto audio = createSdlMixerAudio(error);
    unsetenv("SDL_AUDIODRIVER");
    ASSERT_TRUE(audio) << error;

    std::string wav =
        writeWav((std::filesystem::path(testing::TempDir()) / "lumo_click.wav").string());
    // Capture starts after the device is open, so lines logged while opening it are not counted.
    setLogCapture(true);
    clearCapturedLog();
    audio->playSound("click", wav);
    // The same name fails twice, and the count below still expects one line.
    audio->playSound("missing-sound", "/nonexistent/missing.wav");
    audio->playSound("missing-sound", "/nonexistent/missing.wav");
    audio->playMusic("theme", wav);
    EXPECT_TRUE(audio->musicPlaying());
    audio->stopMusic();
    EXPECT_FALSE(audio->musicPlaying());
    audio->playMusic("missing-music", "/nonexistent/missing.ogg");
    EXPECT_FALSE(audio->musicPlaying());
    setLogCapture(false);
    EXPECT_EQ(linesContaining("click"), 0);
    EXPECT_EQ(linesContaining("missing-sound"), 1);
    EXPECT_EQ(linesContaining("missing-music"), 1);
}

TEST(SdlMixerAudio, NoDeviceIsAnErrorNotACrash) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::string error;
    auto audio = createSdlMixerAudio(error);
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_FALSE(audio);
    EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST(DeferredAudioTest, OpensTheDeviceOnTheFirstSoundOnlyAndFallsBackToSilence) {
    int opens = 0;
    SilentAudio* real = nullptr;
    DeferredAudio audio([&](std::string&) -> std::unique_ptr<AudioBackend> {
        ++opens;
        auto backend = std::make_unique<SilentAudio>();
        // The raw pointer is taken before ownership moves out. It stays usable below because
        // `audio` is still alive.
        real = backend.get();
        return backend;
    });
    // Stopping and asking about music must answer without calling the factory.
    audio.stopMusic();
    EXPECT_FALSE(audio.musicPlaying());
    EXPECT_EQ(opens, 0);  // nothing played yet: the device stays closed
    audio.playSound("click", "");
    audio.playMusic("theme", "");
    EXPECT_EQ(opens, 1);
    ASSERT_NE(real, nullptr);
    EXPECT_EQ(real->sounds, std::vector<std::string>{"click"});
    EXPECT_TRUE(audio.musicPlaying());

    int failures = 0;
    DeferredAudio broken([&](std::string& error) -> std::unique_ptr<AudioBackend> {
        ++failures;
        error = "no device";
        return nullptr;
    });
    // After the failed open, the second sound must not call the factory again. `opened()`
    // therefore tells that opening was tried, not that it worked.
    broken.playSound("click", "");
    broken.playSound("click", "");
    EXPECT_EQ(failures, 1);  // tried once, then silent
    EXPECT_TRUE(broken.opened());
}

}  // namespace
}  // namespace engine
