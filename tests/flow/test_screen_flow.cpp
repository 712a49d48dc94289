// The ways through the puzzle screens that once stranded the player or showed stale state: the
// level list after a level won from Continue, the complete popup's way back, the back key under
// a reward window and on a finished board, and what a progress reset leaves behind.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/lumo/RewardWindows.h"
#include "engine/storage/PrefsStore.h"
#include "engine/ui/Canvas.h"
#include "game/flow/PlayRecorder.h"
#include "game/flow/PlayerStats.h"
#include "game/screens/FrontPage.h"
#include "game/screens/LevelCompleteController.h"
#include "game/screens/LevelListItem.h"
#include "game/ui/PopupManager.h"
#include "game/ui/RewardWindow.h"
#include "sdk/rewards/CommonRewardController.h"
#include "tests/flow/FlowScene.h"

namespace lumo::test {
namespace {

constexpr const char* kPacks = "Screens/bundles/PackList/Packs/";
constexpr const char* kContinue = "Screens/bundles/FrontPage/ContinueButton";

class ScreenFlowTest : public LoadedFlowTest {
  protected:
    void home() {
        ScreenManager::instance->BackTo("bundles");
        frames(30);
    }
    void open(const std::string& packId) {
        click(std::string(kPacks) + "Pack_" + packId);
        ASSERT_EQ(screen(), "pack_levels");
    }
    // The visible cell of level `number` (1-based) on the level list, or null.
    LevelListItem* cell(int number) {
        engine::GameObject* levels = find("Screens/pack_levels/LevelList/Levels");
        engine::GameObject* object =
            levels ? levels->findDeep("Level" + std::to_string(number)) : nullptr;
        return object && object->activeInHierarchy() ? object->getComponent<LevelListItem>()
                                                     : nullptr;
    }
    bool completeShown() {
        return LevelCompleteController::instance && LevelCompleteController::instance->IsShown();
    }
    void back() {
        engine().input().injectKey(engine::Key::Escape);
        frames(2);
    }
};

TEST_F(ScreenFlowTest, TheListShownAgainAfterALevelWonFromContinueShowsTheProgress) {
    // Levels 1 and 2 of p0 won; the list of p0 seen, then home.
    flow().progress.SetLevelComplete(level(0, 0, 0), Progress::STATUS_STAR);
    flow().progress.SetLevelComplete(level(0, 0, 1), Progress::STATUS_STAR);
    open("p0");
    ASSERT_EQ(cell(3)->CurrentState(), LevelListItem::State::Playable);
    ASSERT_EQ(cell(4)->CurrentState(), LevelListItem::State::Locked);
    home();
    click(kContinue);
    ASSERT_EQ(flow().ActiveLevelData, &level(0, 0, 2));
    complete(2);
    home();
    open("p0");
    ASSERT_NE(cell(3), nullptr);
    EXPECT_EQ(cell(3)->CurrentState(), LevelListItem::State::EarnedStar);
    EXPECT_EQ(cell(4)->CurrentState(), LevelListItem::State::Playable);
}

TEST_F(ScreenFlowTest, TheLevelListButtonLeadsToThePacksListWhereverTheLevelStarted) {
    struct Case {
        const char* from;  // "list": from the pack's list; "continue": from the home screen
        int won;           // the index of the level won in p0
    };
    for (const Case c : {Case{"list", 0}, Case{"continue", 0}, Case{"continue", 5}}) {
        SCOPED_TRACE(std::string(c.from) + " " + std::to_string(c.won));
        flow().progress.Reset();
        for (int i = 0; i < c.won; ++i)
            flow().progress.SetLevelComplete(level(0, 0, i), Progress::STATUS_STAR);
        home();
        if (std::string(c.from) == "list") {
            open("p0");
            click(std::string("Screens/pack_levels/LevelList/Levels/Row/Level") +
                  std::to_string(c.won + 1));
            click("LevelConfirm/Panel/PlayButton");
        } else {
            click(kContinue);
        }
        ASSERT_EQ(flow().ActiveLevelData, &level(0, 0, c.won));
        complete(2);
        ASSERT_TRUE(completeShown());
        click(visible("LevelComplete/Panel/Normal/BackButton")
                  ? "LevelComplete/Panel/Normal/BackButton"
                  : "LevelComplete/Panel/LastOne/BackButton");
        EXPECT_EQ(screen(), "pack_levels");
        EXPECT_EQ(text("Screens/pack_levels/PackName"), "Pack p0");
        ASSERT_NE(cell(c.won + 1), nullptr);
        EXPECT_EQ(cell(c.won + 1)->CurrentState(), LevelListItem::State::EarnedStar);
        // Below the list lies the home screen.
        EXPECT_EQ(ScreenManager::instance->BackStack(), std::vector<std::string>{"bundles"});
    }
}

// The back key acts on the topmost window only, from the frame that window starts to open.
TEST_F(ScreenFlowTest, TheBackKeyUnderARewardWindowLeavesTheCompletePopupBelowIt) {
    RegisterRewardWindows(engine().templates());
    LumoAppEnvironment::isFake = false;
    // The reward window opens after the complete popup (frames later), or while the page is
    // still to come (it then opens over the window).
    for (int opening : {0, 1, 5, 40, -1}) {
        SCOPED_TRACE(opening);
        start(0, 0, 0);
        if (opening >= 0) {
            complete(2);
            ASSERT_TRUE(completeShown());
            CommonRewardController::OnShow(500, false, false);
            frames(opening);
        } else {
            SendGameEvent(GameEventManager::ActiveLevelCompleted, {GameEventItem{2}});
            frames(30);
            CommonRewardController::OnShow(500, false, false);
            seconds(0.6);
            ASSERT_TRUE(completeShown());
        }
        // The reward window is drawn above the popup.
        ASSERT_TRUE(engine::Canvas::DrawnAbove(RewardWindow::Find("CommonReward")->gameObject(),
                                               LevelCompleteController::instance->gameObject(),
                                               engine().persistentRoot()));
        back();
        EXPECT_TRUE(completeShown());
        EXPECT_EQ(RewardWindow::OpenWindowNames(), std::vector<std::string>{"CommonReward"});
        EXPECT_EQ(screen(), "game");
        if (RewardWindow* window = RewardWindow::Find("CommonReward")) window->HideWindow();
        frames(2);
    }
}

TEST_F(ScreenFlowTest, AFinishedBoardWhosePopupWentWithTheBackKeyOffersNextAgain) {
    start(0, 0, 0);
    complete(2);
    ASSERT_TRUE(completeShown());
    back();
    ASSERT_FALSE(completeShown());
    EXPECT_EQ(screen(), "game");
    // The finished board takes no gesture; it offers the popup's way on.
    ASSERT_TRUE(visible("Screens/game/ReopenCompleteButton"));
    click("Screens/game/ReopenCompleteButton");
    ASSERT_TRUE(completeShown());
    click("LevelComplete/Panel/Normal/NextButton");
    EXPECT_EQ(flow().ActiveLevelData, &level(0, 0, 1));
    EXPECT_FALSE(visible("Screens/game/ReopenCompleteButton"));
}

TEST_F(ScreenFlowTest, AResetForgetsTheLastPackAndTheRecordOfTheLevels) {
    engine().prefs().setInt("p2", 0);
    start(0, 2, 0);
    complete(2);  // as few moves as lines, no hint: perfect
    const std::string id = level(0, 2, 0).Id();
    {
        PlayerStats stats(engine().prefs());
        ASSERT_EQ(stats.PerfectSolves(), 1);
        ASSERT_TRUE(stats.BestOf(id));
    }
    ASSERT_EQ(engine().prefs().getString(FrontPage::kLastPackKey, ""), "p2");
    home();
    PopupManager::instance->Show("reset_progress");
    frames(20);
    click("Popups/reset_progress/Panel/ConfirmButton");
    frames(5);
    PlayerStats stats(engine().prefs());
    EXPECT_FALSE(engine().prefs().hasKey(FrontPage::kLastPackKey));
    EXPECT_EQ(stats.PerfectSolves(), 0);
    EXPECT_FALSE(stats.BestOf(id));
    EXPECT_EQ(text("Screens/bundles/FrontPage/ContinueButton/Detail"), "Pack p0 \u00B7 Level 1");
}

TEST_F(ScreenFlowTest, TheGuideRecordsNoBestAndItsPopupShowsNone) {
    PackInfo& guide = GameManagerController::instance->guidePackInfo;
    flow().StartLevel(guide, guide.LevelDatas().front());
    frames(20);
    complete(4);
    ASSERT_TRUE(completeShown());
    EXPECT_FALSE(PlayerStats(engine().prefs()).BestOf(guide.LevelDatas().front().Id()));
    EXPECT_EQ(PlayerStats(engine().prefs()).PerfectSolves(), 0);
    EXPECT_FALSE(visible("LevelComplete/Panel/Normal/Best"));
    EXPECT_FALSE(PlayRecorder::instance->LastCompletion());
}

}  // namespace
}  // namespace lumo::test
