// The board's calls out: hints to the newbie task, reset's interstitial rule, undo and reset
// analytics, the guide level, the broken-line sound bookkeeping and the game events.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/Button.h"
#include "sdk/base/LumoAppInteraction.h"
#include "sdk/base/RecordingHostTransport.h"
#include "sdk/base/RemoteConfigController.h"
#include "sdk/newbwithdraw/NewbWithdrawLocalPrefsManager.h"
#include "sdk/rewards/LumoController.h"
#include "tests/game/BoardView.h"

using namespace lumo;

namespace {

// The tests drive the board of the base fixture and check what it sends out, not only its own
// state. Calls to the host end in a recording transport as JSON lines, sounds in the silent audio
// back end, and completed levels in the fixture's list. Many checks compare whole lists or counts,
// so an extra call fails them as surely as a missing one. The configuration, the last ad time and
// the host connection are static and outlive a test, so SetUp puts them in a known state and
// TearDown disconnects the host.
class BoardCallsTest : public test::BoardViewFixture {
  protected:
    void SetUp() override {
        BoardViewFixture::SetUp();
        // One test sets the ad interval to 0; restoring the defaults keeps that from changing the
        // tests that run after it.
        RemoteConfigController::RestoreDefaults();
        LumoController::ClearLastInterDateTime();
        host = std::make_shared<RecordingHostTransport>();
        LumoAppInteraction::Configure(RunMode::Hosted, HostPlatform::Android, host);
    }
    void TearDown() override {
        // A null transport replaces the recording one, so that later tests do not send their calls
        // to this test's host.
        LumoAppInteraction::Configure(RunMode::Development, HostPlatform::Editor, nullptr);
        BoardViewFixture::TearDown();
    }
    std::shared_ptr<RecordingHostTransport> host;
};

TEST_F(BoardCallsTest, EveryHintCountsTowardsTheNewbieHintTask) {
    ASSERT_TRUE(Load(test::Crossing4x8()));
    grid->ShowHint();
    grid->ShowHint();
    EXPECT_EQ(NewbWithdrawLocalPrefsManager::GetIntData("TASK_TYPE_COUNT_3"), 2);
    // Hints count as moves, and the reset below clears the undo state but leaves this count at 2.
    EXPECT_EQ(grid->MovesText(), "2");
    EXPECT_TRUE(grid->IsUndoEnabled());
    // The hinted line is not fixed, so the test reads its index from the record, which the grid
    // fills in as hints are given.
    const int hinted = record->hintLineIndices.at(0);
    const auto& line = grid->placedLines()[hinted];
    EXPECT_TRUE(View(line.EndCell1().cellPos.row, line.EndCell1().cellPos.col).IsHintShown());
    EXPECT_TRUE(View(line.EndCell2().cellPos.row, line.EndCell2().cellPos.col).IsHintShown());
    EXPECT_TRUE(View(line.EndCell2().cellPos.row, line.EndCell2().cellPos.col).IsLightShown());

    grid->ResetBoard();
    EXPECT_EQ(grid->MovesText(), "2");
    EXPECT_FALSE(grid->IsUndoEnabled());
    EXPECT_FALSE(View(line.EndCell1().cellPos.row, line.EndCell1().cellPos.col).IsHintShown());
    EXPECT_FALSE(View(line.EndCell1().cellPos.row, line.EndCell1().cellPos.col).IsLightShown());
    EXPECT_EQ(host->lines().back(),
              R"({"call":"gameLogEvent","args":["custom_click_replaybtn",""]})");
}

TEST_F(BoardCallsTest, HintMarksComeBackWithTheRecord) {
    ASSERT_TRUE(Load(test::Crossing4x8()));
    // Indices count from 0, so 2 means the line from (1,5) to (0,7). The level is set up a second
    // time because the first set-up ran with an empty record.
    record->hintLineIndices = {2};
    ASSERT_TRUE(grid->SetupLevel(*level, *record));
    EXPECT_TRUE(View(1, 5).IsHintShown());
    EXPECT_TRUE(View(0, 7).IsHintShown());
    EXPECT_FALSE(View(2, 0).IsHintShown());
}

TEST_F(BoardCallsTest, ResetAsksForAnInterstitialOnlyAfterThirtyWholeSeconds) {
    ASSERT_TRUE(Load(test::OneLine3x3()));
    timer->StartGame();
    seconds(29.5);
    grid->ResetBoard();
    // 29.5 s count as 29 whole seconds, so only the analytics event goes out. With the next 0.6 s
    // the timer stands at 30.1 s, and that reset sends the ad before its event, making three
    // calls.
    EXPECT_EQ(host->methods(), std::vector<std::string>{"gameLogEvent"});
    seconds(0.6);
    grid->ResetBoard();
    ASSERT_EQ(host->lines().size(), 3u);
    EXPECT_EQ(
        host->lines()[1],
        R"({"call":"gameShowInterstitialAd","args":["{\"channel\":\"click_replaybtn_ad_playcount\"}"]})");
    // The level timer restarted with the interstitial: the next one needs 30 s again, even with
    // the ad interval out of the way.
    RemoteConfigController::remote_interstitial_ad_interval = 0;
    seconds(29.5);
    grid->ResetBoard();
    // Three earlier calls plus this reset's event make four, so no ad was asked for at 29.5 s. One
    // second later the timer is at 30.5 s and the ad and its event bring the total to six.
    EXPECT_EQ(host->methods().size(), 4u);
    seconds(1.0);
    grid->ResetBoard();
    EXPECT_EQ(host->methods(),
              (std::vector<std::string>{"gameLogEvent", "gameShowInterstitialAd", "gameLogEvent",
                                        "gameLogEvent", "gameShowInterstitialAd", "gameLogEvent"}));
}

TEST_F(BoardCallsTest, UndoSendsItsEventAndDisablesTheButton) {
    auto* button = engine().sceneRoot().addChild("Undo")->addComponent<engine::Button>();
    grid->undoButton = button;
    ASSERT_TRUE(Load(test::OneLine3x3()));
    EXPECT_FALSE(button->interactable);
    // One step away from the dot is enough to allow an undo; the line does not have to be joined.
    Run("d0,0 m0,1 u");
    EXPECT_TRUE(button->interactable);
    grid->UndoLastMove();
    EXPECT_FALSE(button->interactable);
    EXPECT_EQ(host->lines(), std::vector<std::string>{
                                 R"({"call":"gameLogEvent","args":["custom_click_undobtn",""]})"});
    EXPECT_TRUE(engine::logContains("GameLogEvent:custom_click_undobtn:"));
    grid->UndoLastMove();  // nothing left to undo
    EXPECT_EQ(host->lines().size(), 1u);
}

// The level has a single line, so the hint must mark (0,0) and (2,2). Undo takes the hint's move
// back as well, unlike a reset, which keeps the count.
TEST_F(BoardCallsTest, UndoOfAHintHidesItsMarks) {
    ASSERT_TRUE(Load(test::OneLine3x3()));
    grid->ShowHint();
    ASSERT_TRUE(View(0, 0).IsHintShown());
    grid->UndoLastMove();
    EXPECT_FALSE(View(0, 0).IsHintShown());
    EXPECT_FALSE(View(2, 2).IsLightShown());
    EXPECT_EQ(grid->MovesText(), "0");
}

TEST_F(BoardCallsTest, GuideLevelFollowsOnlyItsStartCellAndRow) {
    LumoGameUtils::SetLevelPlayingOverride(0);
    grid->hooks.guideStartCell = [] { return CellPos(0, 0); };
    int glowHidden = 0;
    grid->hooks.hideHintGlow = [&] { ++glowHidden; };
    ASSERT_TRUE(Load(test::OneLine3x3()));
    // (2,2) is a dot of the line but not the guide's start cell, so the whole gesture is ignored
    // and the glow stays.
    Run("d2,2 m2,1 u");
    EXPECT_EQ(grid->MovesText(), "0");
    EXPECT_EQ(glowHidden, 0);
    // The move to (1,0) leaves the start row and is skipped, while (0,1) and (0,2) are followed.
    // The line still lists (2,2) last because a placed line keeps its far dot before it is joined.
    Run("d0,0 m1,0 m0,1 m0,2 u");
    EXPECT_EQ(grid->placedLines()[0].Positions(), test::Cells("0,0 0,1 0,2 2,2"));
    EXPECT_EQ(glowHidden, 1);
}

TEST_F(BoardCallsTest, BrokenSoundBookkeeping) {
    audio->PlayLineBroken(2);
    audio->AddBrokenIndex(2);
    audio->PlayLineBroken(2);  // still cut: announced already
    audio->RemoveBrokenIndex(2);
    audio->PlayLineBroken(2);  // whole again: plays
    audio->AddBrokenIndex(2);
    audio->ClearBrokenIndex();
    audio->PlayLineBroken(2);
    EXPECT_EQ(Sounds(), std::vector<std::string>(3, "line_broken"));
    engine().audio().setSoundOn(false);
    audio->PlayLineBroken(3);
    audio->OnCompleteAll();
    EXPECT_EQ(Sounds().size(), 3u);
    engine().audio().setSoundOn(true);
    audio->OnCompleteAll();
    audio->OnBoxReward();
    EXPECT_EQ(Sounds().back(), "box_reward");
    // The two calls made with sound off were not recorded, so the completion sound is the fourth
    // entry, right after the three line_broken ones.
    EXPECT_EQ(Sounds()[3], "level_complete");
}

TEST_F(BoardCallsTest, NoConnectSoundWithoutConnectedLines) {
    ASSERT_TRUE(Load(test::OneLine3x3()));
    audio->OnConnect(grid->GetConnectedLinesNum());
    EXPECT_TRUE(Sounds().empty());
}

TEST_F(BoardCallsTest, EveryOutwardCallGoesThroughTheHooks) {
    // A board with recording hooks only: nothing reaches the sounds, the events or the host.
    std::vector<std::string> calls;
    // Empty hooks drop the wiring to the audio and the timer made by the fixture, so what the test
    // sees can only come from the hooks set below.
    grid->hooks = BoardHooks{};
    // Here record is this lambda and hides the fixture's save record. The hooks copy it, but the
    // copies still write to the local calls list.
    auto record = [&calls](std::string what) { calls.push_back(std::move(what)); };
    grid->hooks.lineBroken = [=](int i) { record("broken " + std::to_string(i)); };
    grid->hooks.lineCut = [=](int i) { record("cut " + std::to_string(i)); };
    grid->hooks.lineRestored = [=](int i) { record("restored " + std::to_string(i)); };
    grid->hooks.gestureEnded = [=] { record("end"); };
    grid->hooks.lineConnected = [=](int n) { record("connected " + std::to_string(n)); };
    grid->hooks.completed = [=](int moves) { record("completed " + std::to_string(moves)); };
    grid->hooks.hintUsed = [=] { record("hint"); };
    grid->hooks.undone = [=] { record("undone"); };
    grid->hooks.resetting = [=] { record("resetting"); };
    grid->hooks.reset = [=] { record("reset"); };
    // Looks for a call anywhere in the list; order is checked separately through the first and
    // last entries.
    auto has = [&calls](const std::string& what) {
        return std::find(calls.begin(), calls.end(), what) != calls.end();
    };
    ASSERT_TRUE(Load(test::TwoLines3x3()));

    Run("d0,2 m1,2 m2,2 m2,1 u");  // line 1 along its solution
    EXPECT_TRUE(has("connected 1"));
    EXPECT_EQ(calls.back(), "end");
    calls.clear();
    Run("d0,0 m0,1 m1,1 m1,2 m1,1 u");  // line 0 crosses line 1 and steps back
    EXPECT_TRUE(has("broken 1"));
    EXPECT_TRUE(has("cut 1"));
    EXPECT_TRUE(has("restored 1"));
    calls.clear();
    grid->UndoLastMove();
    grid->ShowHint();
    grid->ResetBoard();
    EXPECT_EQ(calls.front(), "undone");
    EXPECT_TRUE(has("hint"));
    EXPECT_EQ(std::vector<std::string>(calls.end() - 2, calls.end()),
              (std::vector<std::string>{"resetting", "reset"}));
    calls.clear();
    // The two solutions cover 5 + 4 = 9 cells, the whole 3x3 board, so the level completes. The
    // expected move count is read from the model because earlier gestures count too.
    Run("d0,0 m0,1 m1,1 m1,0 m2,0 u d0,2 m1,2 m2,2 m2,1 u");
    EXPECT_TRUE(has("completed " + std::to_string(grid->model().NumMoves())));
    EXPECT_TRUE(completed.empty());  // no game event: the hook was the only way out
    EXPECT_TRUE(Sounds().empty());
    EXPECT_TRUE(host->lines().empty());
}

// --- game events -----------------------------------------------------------------------------

TEST_F(BoardCallsTest, EventsGoToHandlersInOrderAndAreTypeChecked) {
    std::vector<std::string> got;
    events->AddListener(GameEventManager::LevelStarted,
                        [&](const GameEventData&) { got.push_back("a"); });
    const auto second = events->AddListener(GameEventManager::LevelStarted,
                                            [&](const GameEventData&) { got.push_back("b"); });
    engine::GameObject* owner = engine().sceneRoot().addChild("Owner");
    events->AddListener(
        GameEventManager::LevelStarted, [&](const GameEventData&) { got.push_back("c"); }, owner);
    events->SendEvent(GameEventManager::LevelStarted);
    EXPECT_EQ(got, (std::vector<std::string>{"a", "b", "c"}));

    events->RemoveListener(second);
    owner->destroy();
    // Runs a frame after destroy() before sending again. With "b" removed and "c" gone with its
    // owner, only "a" answers, taking the list from 3 to 4.
    frames(1);
    events->SendEvent(GameEventManager::LevelStarted);
    EXPECT_EQ(got.size(), 4u);

    const PackInfo* pack = nullptr;
    // The event carries an int, so a pack pointer must be stopped before the handlers: the
    // fixture's listener reads it with std::get<int>, which would throw.
    events->SendEvent(GameEventManager::ActiveLevelCompleted, {GameEventItem{pack}});
    EXPECT_TRUE(engine::logContains("do not match"));
    events->SendEvent("NoSuchEvent");
    EXPECT_TRUE(engine::logContains("unknown event"));
    EXPECT_TRUE(completed.empty());
}

TEST_F(BoardCallsTest, EventsBeforeTheFirstFrameWaitForIt) {
    // A new manager is needed because the fixture's own has already been through a frame in SetUp.
    auto* late = engine().sceneRoot().addChild("LateEvents")->addComponent<GameEventManager>();
    int moves = -1;
    late->AddListener(GameEventManager::ActiveLevelCompleted,
                      [&](const GameEventData& data) { moves = std::get<int>(data.at(0)); });
    late->SendEvent(GameEventManager::ActiveLevelCompleted, {GameEventItem{5}});
    // Still the starting value, so the event is held back; the frame below delivers it with its 5
    // intact.
    EXPECT_EQ(moves, -1);
    frames(1);
    EXPECT_EQ(moves, 5);
}

}  // namespace
