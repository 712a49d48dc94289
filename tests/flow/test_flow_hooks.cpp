// The flow reaches the world only through its hooks: each moment of a level is told once and in
// order, the win is told the level its completion kept, a side level tells the reward layer
// nothing, a hint's video is withdrawn when its level ends, and the puzzle built without the
// game's wiring plays a level to its complete page on its own.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "flow/FlowScene.h"
#include "game/flow/FlowHooks.h"
#include "game/screens/LevelCompleteController.h"
#include "sdk/rewards/LumoTimer.h"

namespace lumo::test {
namespace {

class FlowHooksTest : public LoadedFlowTest {
  protected:
    // Replaces the wired hooks with ones that write down what they are told.
    void Record() {
        FlowHooks& hooks = flow().hooks;
        hooks.levelTimerStarted = [this] { calls.push_back("timer"); };
        hooks.levelEntered = [this] { calls.push_back("entered"); };
        hooks.levelCompleted = [this] {
            calls.push_back("completed");
            return 42;  // the playing level the win must be told
        };
        hooks.levelWon = [this](int level) { calls.push_back("won " + std::to_string(level)); };
        hooks.rewardedVideo = [this](VideoFor what, std::function<void(bool)> done) {
            calls.push_back(what == VideoFor::Hint ? "video hint" : "video other");
            videoDone = std::move(done);
            return PendingVideo([this] { return !videoCancelled; },
                                [this] { videoCancelled = true; });
        };
    }

    std::vector<std::string> calls;
    std::function<void(bool)> videoDone;
    bool videoCancelled = false;
};

TEST_F(FlowHooksTest, ALevelTellsItsMomentsOnceAndTheWinTheLevelItsCompletionKept) {
    Record();
    start(0, 0, 1);
    complete(2);
    ASSERT_TRUE(LevelCompleteController::instance->IsShown());
    // A second report while the page is up is no second win.
    complete(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"timer", "entered", "completed", "won 42"}));
}

TEST_F(FlowHooksTest, ASideLevelTellsTheRewardLayerNothing) {
    Record();
    flow().StartSideLevel(pack(0, 0), level(0, 0, 1));
    frames(20);
    complete(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"timer"}));
}

TEST_F(FlowHooksTest, AHintVideoGivesTwoHintsAndIsWithdrawnWhenItsLevelEnds) {
    Record();
    start(0, 0, 1);
    flow().progress.HintAmount = 0;
    flow().ShowHint();
    ASSERT_TRUE(videoDone);
    // Asked once while it plays.
    flow().ShowHint();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "video hint"), 1);
    videoDone(true);
    EXPECT_EQ(flow().progress.HintAmount, 2);

    flow().progress.HintAmount = 0;
    flow().ShowHint();
    EXPECT_FALSE(videoCancelled);
    start(0, 0, 2);
    EXPECT_TRUE(videoCancelled);
}

// The puzzle alone, without the game's wiring: no reward-layer timer, no analytics event, and a
// level still plays to its complete page.
TEST_F(FlowTest, ThePuzzleWithoutTheGamesWiringPlaysALevelOnItsOwn) {
    engine().scenes().registerScene(1, "Game", [](engine::Scene& scene) {
        PuzzleSceneOptions options;
        options.content = MakeContent();
        ASSERT_TRUE(BuildPuzzleScene(scene.root(), std::move(options)));
    });
    engine().scenes().loadSceneNow(1);
    frames(2);
    EXPECT_EQ(LumoTimer::instance, nullptr);
    flow().StartLevel(pack(0, 0), level(0, 0, 1));
    frames(20);
    complete(2);
    ASSERT_NE(LevelCompleteController::instance, nullptr);
    EXPECT_TRUE(LevelCompleteController::instance->IsShown());
    EXPECT_FALSE(engine::logContains("GameLogEvent"));
    EXPECT_FALSE(engine::logContains("OnLevelWin"));
}

// The handle of a video: dropping it withdraws the request once, a moved handle withdraws it
// in its new place only, and an empty one is never open.
TEST(PendingVideoHandle, DroppingItWithdrawsTheRequestOnce) {
    int cancels = 0;
    {
        PendingVideo first([] { return true; }, [&cancels] { ++cancels; });
        EXPECT_TRUE(first.IsOpen());
        PendingVideo second = std::move(first);
        EXPECT_FALSE(first.IsOpen());
        EXPECT_EQ(cancels, 0);
    }
    EXPECT_EQ(cancels, 1);
    PendingVideo none;
    EXPECT_FALSE(none.IsOpen());
    none.Cancel();
}

}  // namespace
}  // namespace lumo::test
