// The level flow's progress in the save file of the real game scene: written on completion and
// when the app goes to the background, read at the next start, deleted by the progress reset.

#include <gtest/gtest.h>

#include "flow/FlowScene.h"
#include "game/ui/PopupManager.h"
#include "ui/TempDir.h"

namespace lumo::test {
namespace {

class SavingTest : public FlowTest {
  protected:
    void SetUp() override {
        FlowTest::SetUp();
        engine().setDataDir(dir.path());
    }
    std::string saved() const { return TempDir::read(dir / "save.json"); }
    bool hasSave() const { return std::filesystem::exists(dir / "save.json"); }

    TempDir dir;
};

TEST_F(SavingTest, ProgressIsWrittenOnCompletionAndReadAtTheNextStart) {
    Load();
    flow().StartLevel(pack(0, 0), level(0, 0, 0));
    frames(2);
    complete(2);
    EXPECT_NE(saved().find(R"("level_statuses":[{"pack_id":"p0","level_statuses":"0_1"}])"),
              std::string::npos)
        << saved();
    EXPECT_NE(saved().find(R"("star_amount":1)"), std::string::npos);

    // A level left unfinished is written when the app goes to the background.
    flow().StartLevel(pack(0, 0), level(0, 0, 1));
    frames(2);
    engine().notifyApplicationPause(true);
    EXPECT_NE(saved().find(R"("id":"p0l1")"), std::string::npos) << saved();

    Load();  // the scene again, as at the next start
    EXPECT_EQ(flow().progress.StarAmount, 1);
    EXPECT_TRUE(flow().progress.HasEarnedStar(level(0, 0, 0)));
    EXPECT_EQ(flow().progress.levelSaveDatas.count("p0l1"), 1u);
}

TEST_F(SavingTest, TheProgressResetDeletesTheSaveAndStartsTheSceneAfresh) {
    Load();
    flow().StartLevel(pack(0, 0), level(0, 0, 0));
    frames(2);
    complete(2);
    ScreenManager::instance->Home();
    frames(20);
    ASSERT_TRUE(hasSave());

    click("BottomBar/ResetProgressButton");
    ASSERT_TRUE(PopupManager::instance->IsOpen("reset_progress"));
    click("Popups/reset_progress/Panel/ConfirmButton");
    EXPECT_FALSE(hasSave());
    EXPECT_EQ(flow().progress.StarAmount, 0);
    EXPECT_FALSE(flow().progress.IsLevelCompleted(level(0, 0, 0)));
    EXPECT_EQ(text("TopBar/Stars/StarCount"), "0");

    // What is played after the reset is saved again.
    flow().StartLevel(pack(0, 0), level(0, 0, 1));
    frames(2);
    complete(3);
    EXPECT_NE(saved().find(R"("level_statuses":[{"pack_id":"p0","level_statuses":"1_0"}])"),
              std::string::npos)
        << saved();
}

}  // namespace
}  // namespace lumo::test
