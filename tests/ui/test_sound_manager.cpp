/*
 * Checks the sound manager and the settings it saves against a silent audio backend that records
 * the sounds requested and the music playing. Each test works in its own temporary data directory,
 * so it begins without a save file and can stop the managers, read the file and start them again
 * on it. The remaining tests cover reading the settings from odd JSON and the format of the sound
 * files the game names.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/audio/Audio.h"
#include "engine/resources/Resources.h"
#include "game/ui/SaveManager.h"
#include "game/ui/SoundManager.h"
#include "game/ui/SoundNames.h"
#include "support/EngineFixture.h"
#include "ui/TempDir.h"

namespace lumo::test {
namespace {

class SoundManagerTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Has to come before start(), so that the managers read and write save.json in the
        // temporary directory.
        engine().setDataDir(dir.path());
        // The cast gives null for another kind of backend, and the ASSERT then stops the test
        // before it uses the pointer.
        audio = dynamic_cast<engine::SilentAudio*>(&engine().audio().backend());
        ASSERT_TRUE(audio);
    }

    // A scene object with the save manager and the sound manager, started.
    SoundManager& start() {
        // Both managers share one object, so stop() ends them together. The returned reference is
        // good only until then.
        engine::GameObject* object = engine().sceneRoot().addChild("Managers");
        saves = object->addComponent<SaveManager>();
        SoundManager* sounds = object->addComponent<SoundManager>();
        frames(1);
        return *sounds;
    }
    // By the time the frame has passed, the settings are in save.json, which the tests read
    // straight afterwards.
    void stop() {
        saves->gameObject().destroy();
        frames(1);
    }

    TempDir dir;
    engine::SilentAudio* audio = nullptr;
    SaveManager* saves = nullptr;
};

TEST_F(SoundManagerTest, StartsTheMusicWithBothSwitchesOnWithoutASave) {
    SoundManager& sounds = start();
    EXPECT_TRUE(sounds.IsMusicOn());
    EXPECT_TRUE(sounds.IsSoundEffectsOn());
    EXPECT_EQ(audio->music, "music");
}

TEST_F(SoundManagerTest, SwitchesAreHonouredForGameAndEngineSounds) {
    SoundManager& sounds = start();
    sounds.Play(sounds::kLevelCompleted);
    EXPECT_EQ(audio->sounds, std::vector<std::string>{"level-completed"});
    sounds.SetSoundEffectsOn(false);
    sounds.Play(sounds::kLevelCompleted);
    engine().audio().playSound(sounds::kButton);  // the engine switch follows the setting
    // Still the single sound from before the switch, so neither the manager nor a direct engine
    // call got through.
    EXPECT_EQ(audio->sounds.size(), 1u);
    sounds.SetSoundEffectsOn(true);
    sounds.Play(sounds::kButton);
    EXPECT_EQ(audio->sounds.back(), "button");

    sounds.SetMusicOn(false);
    EXPECT_EQ(audio->music, "");
    sounds.SetMusicOn(true);
    // The track comes back without being chosen again, so switching off must not forget it.
    EXPECT_EQ(audio->music, "music");
}

TEST_F(SoundManagerTest, SwitchesAreKeptInTheSaveFileAcrossStarts) {
    SoundManager& sounds = start();
    sounds.SetMusicOn(false);
    stop();
    EXPECT_EQ(TempDir::read(dir / "save.json"),
              R"({"sound_manager":{"is_music_on":false,"is_sound_effects_on":true}})");

    // Clears the record of the first run, so that any track found below was started by the second
    // one.
    audio->music.clear();
    SoundManager& again = start();
    EXPECT_FALSE(again.IsMusicOn());
    EXPECT_TRUE(again.IsSoundEffectsOn());
    EXPECT_FALSE(engine().audio().musicOn());
    EXPECT_EQ(audio->music, "");  // chosen, but not playing while music is off
    // Turns both settings the opposite way, so the second file shows that each one is stored under
    // its own key.
    again.SetSoundEffectsOn(false);
    again.SetMusicOn(true);
    EXPECT_EQ(audio->music, "music");
    stop();
    EXPECT_EQ(TempDir::read(dir / "save.json"),
              R"({"sound_manager":{"is_music_on":true,"is_sound_effects_on":false}})");
}

// A key counts only when it holds a JSON boolean: the string "false" and the number 0 both leave
// the default, true. A document that isn't an object gives both defaults.
TEST(SoundSettingsJson, KeysOfAnotherTypeKeepTheirDefault) {
    struct Case {
        const char* json;
        SoundSettings expected;
    };
    const Case cases[] = {
        {R"({"is_music_on":false,"is_sound_effects_on":false})", {false, false}},
        {R"({"is_music_on":false})", {false, true}},
        {R"({"is_music_on":"false","is_sound_effects_on":0})", {true, true}},
        {R"({"is_music_on":null})", {true, true}},
        {R"([false,false])", {true, true}},
        {R"(17)", {true, true}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SoundManager::FromJson(engine::Json::parse(c.json)), c.expected) << c.json;
}

// Every sound the game names ships as a small 16-bit PCM WAV file.
TEST_F(SoundManagerTest, EveryNamedSoundShipsAsPcmWav) {
    std::vector<std::string> names = {
        sounds::kButton,    sounds::kLineBroken, sounds::kCompleteAll, sounds::kLevelCompleted,
        sounds::kBoxReward, sounds::kCash,       sounds::kMusic};
    // Adds the numbered connect sounds, 0 to kConnectCount - 1, so raising that constant demands a
    // new file here.
    for (int i = 0; i < sounds::kConnectCount; ++i) names.push_back(sounds::Connect(i));
    uintmax_t total = 0;
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        const auto path = engine().resources().find("sounds/" + name + ".wav");
        ASSERT_FALSE(path.empty());
        const std::string bytes = TempDir::read(path);
        // A plain WAV header takes 44 bytes: 12 for RIFF, 24 for the format chunk and 8 for the
        // data chunk's head. Anything longer holds samples, and the fixed offsets below stay in
        // range.
        ASSERT_GT(bytes.size(), 44u);
        EXPECT_EQ(bytes.substr(0, 4), "RIFF");
        EXPECT_EQ(bytes.substr(8, 8), "WAVEfmt ");
        // WAV numbers are little-endian, so the bytes 10 00 in hex read as 16. Going through
        // uint8_t keeps a byte of 0x80 or more from turning negative where char is signed.
        auto u16 = [&](size_t at) {
            return static_cast<unsigned>(static_cast<uint8_t>(bytes[at])) |
                   static_cast<unsigned>(static_cast<uint8_t>(bytes[at + 1])) << 8;
        };
        EXPECT_EQ(u16(20), 1u);   // PCM
        EXPECT_EQ(u16(22), 1u);   // mono
        EXPECT_EQ(u16(34), 16u);  // bits per sample
        // Finding the data chunk at 36 means no other chunk sits between it and the format.
        EXPECT_EQ(bytes.substr(36, 4), "data");
        total += bytes.size();
    }
    // Limits all the sounds together to 3 MiB, headers included.
    EXPECT_LT(total, 3u * 1024 * 1024);
}

}  // namespace
}  // namespace lumo::test
