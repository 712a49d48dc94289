// The wallet's music and sound switches drive the game's own sound settings: what the silent
// audio backend is asked to play stops, and the save file keeps the choice.

#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioBackend.h"
#include "engine/core/Engine.h"
#include "game/ui/SaveManager.h"
#include "game/ui/SoundManager.h"
#include "rewards/RewardWindowFixture.h"
#include "sdk/rewards/LumoHeaderController.h"
#include "sdk/rewards/SwitchMusic.h"
#include "sdk/rewards/SwitchSound.h"
#include "sdk/rewards/WalletDialog.h"
#include "ui/TempDir.h"

namespace lumo::test {
namespace {

// Builds a scene with the save and sound managers and the wallet header, then clicks the switches
// in the opened wallet and checks the silent backend, the sound manager and the save file. The
// data directory is set before the managers exist, so the save lands in this test's own temporary
// directory. Music is started only after one frame has passed.
class WalletSwitches : public RewardWindowFixture {
  protected:
    void SetUp() override {
        RewardWindowFixture::SetUp();
        engine().setDataDir(dir.path());
        // The cast gives null for another kind of backend, and the assertion then stops the test.
        audio = dynamic_cast<engine::SilentAudio*>(&engine().audio().backend());
        ASSERT_TRUE(audio);
        engine::GameObject* managers = engine().sceneRoot().addChild("Managers");
        managers->addComponent<SaveManager>();
        sounds = managers->addComponent<SoundManager>();
        header = LumoHeaderController::Build(engine().sceneRoot());
        frames(1);
        sounds->PlayMusic("Music");
    }

    TempDir dir;
    engine::SilentAudio* audio = nullptr;
    SoundManager* sounds = nullptr;
    LumoHeaderController* header = nullptr;
};

TEST_F(WalletSwitches, TurningThemOffSilencesTheGameAndTheSaveKeepsIt) {
    // Without music playing first, the later check for silence would prove nothing.
    ASSERT_TRUE(audio->musicPlaying());
    header->OnCashObjectClick();
    frames(30);
    WalletDialog* wallet = WalletDialog::instance;
    ASSERT_TRUE(wallet);
    ASSERT_TRUE(wallet->switchMusic && wallet->switchSound);

    wallet->switchMusic->OnClick();
    EXPECT_FALSE(audio->musicPlaying());
    EXPECT_FALSE(sounds->IsMusicOn());
    sounds->Play("Click");
    // Taken after a click played with sound still on, so what follows the switch-off must add
    // nothing.
    const size_t before = audio->sounds.size();
    wallet->switchSound->OnClick();
    sounds->Play("Click");
    EXPECT_EQ(audio->sounds.size(), before);
    EXPECT_FALSE(sounds->IsSoundEffectsOn());

    ASSERT_TRUE(SaveManager::instance->Save());
    const std::string save = TempDir::read(dir.path() / "save.json");
    // The search includes the exact spacing, so it relies on the save being written as compact
    // JSON.
    EXPECT_NE(save.find(R"("is_music_on":false)"), std::string::npos) << save;
    EXPECT_NE(save.find(R"("is_sound_effects_on":false)"), std::string::npos) << save;

    // On again: the music that was asked for plays again.
    wallet->switchMusic->OnClick();
    // PlayMusic is not called again, so the sound manager must have kept the request while music
    // was off.
    EXPECT_TRUE(audio->musicPlaying());
}

}  // namespace
}  // namespace lumo::test
