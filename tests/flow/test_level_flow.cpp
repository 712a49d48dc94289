// The level flow in the real game scene: starts, completion with stars, the complete page and
// the next-pack rule, hints with the video fallback, the guide and the idle glow.

#include <gtest/gtest.h>

#include "flow/FlowScene.h"
#include "game/board/GameGrid.h"
#include "game/board/LumoAudio.h"
#include "game/flow/Progress.h"
#include "game/screens/HintButtonController.h"
#include "game/screens/LevelCompleteController.h"
#include "game/screens/LevelConfirmController.h"
#include "game/ui/SoundManager.h"
#include "sdk/rewards/PendingReward.h"

namespace lumo::test {
namespace {

// Drives a loaded scene through start(), completion events and clicks on named objects, then reads
// the outcome back from the progress data, the complete popup, on-screen labels and the captured
// log. Indices passed to start() and level() count from zero, while labels and log lines count
// from one, so index 1 reads as level 2. Where the wait before the complete page matters, a case
// sends the completion event itself and steps the clock; elsewhere complete() carries the flow on
// to the shown popup.
class LevelFlowTest : public LoadedFlowTest {
  protected:
    LevelCompleteController& popup() { return *LevelCompleteController::instance; }
    // Read as text rather than as a number, because the badge shows "+" instead of 0 when no hint
    // is left.
    std::string hintText() { return text("Screens/game/Buttons/HintButton/Badge/HintAmount"); }
};

// Leftovers are planted first, a record with 9 moves and no hints, so the zero moves and single
// hint seen afterwards can only come from the start itself.
TEST_F(LevelFlowTest, AStartShowsTheGameWithAnEmptyRecordAndOneHint) {
    flow().progress.levelSaveDatas["p0l1"] = std::make_shared<LevelSaveData>();
    flow().progress.levelSaveDatas["p0l1"]->numMoves = 9;
    flow().progress.HintAmount = 0;
    start(0, 0, 1);
    EXPECT_EQ(screen(), "game");
    EXPECT_EQ(flow().progress.HintAmount, 1);
    EXPECT_EQ(hintText(), "1");
    EXPECT_EQ(flow().progress.levelSaveDatas.at("p0l1")->numMoves, 0);
    EXPECT_EQ(text("TopBar/Header"), "LEVEL 2");
    EXPECT_TRUE(visible("Screens/game/Buttons"));
    EXPECT_FALSE(GameManager::isComplete);
    EXPECT_TRUE(engine::logContains("OnLevelEnter: level 2"));
}

TEST_F(LevelFlowTest, StarsComeWithMovesUpToTheLineCountAndStatusesRise) {
    struct Step {
        int moves;
        int stars;
        bool star;
    };
    // Every level has two lines.
    const Step steps[] = {{3, 0, false}, {2, 1, true}, {3, 1, true}, {1, 1, true}};
    // The rounds share one progress, so their order matters: 3 moves on two lines earn nothing, 2
    // earn the star, a worse replay with 3 keeps it, and a better one with 1 does not add a
    // second.
    for (const Step& s : steps) {
        start(0, 0, 0);
        complete(s.moves);
        EXPECT_EQ(flow().progress.StarAmount, s.stars) << s.moves;
        EXPECT_EQ(flow().progress.HasEarnedStar(level(0, 0, 0)), s.star) << s.moves;
        EXPECT_TRUE(flow().progress.IsLevelCompleted(level(0, 0, 0)));
        // Winning drops the record of the unfinished board, so the count is zero even though
        // start() had just made one.
        EXPECT_EQ(flow().progress.levelSaveDatas.count("p0l0"), 0u);
    }
    EXPECT_EQ(text("TopBar/Stars/StarCount"), "1");
}

TEST_F(LevelFlowTest, TheCompletePageComesOneSecondLaterWithTheNextLevel) {
    start(0, 0, 2);
    // Sent directly instead of through complete(), so that the wait for the page can be cut in
    // two: hidden at 0.9 seconds, shown by 1.1.
    SendGameEvent(GameEventManager::ActiveLevelCompleted, {GameEventItem{2}});
    EXPECT_TRUE(GameManager::isComplete);
    seconds(0.9);
    EXPECT_FALSE(popup().IsShown());
    seconds(0.2);
    ASSERT_TRUE(popup().IsShown());
    EXPECT_TRUE(visible("LevelComplete/Panel/Normal"));
    EXPECT_FALSE(visible("LevelComplete/Panel/Week"));  // the daily puzzle's alone
    // Compared by address: the popup has to point at the content's own level object, and an equal
    // copy would fail.
    EXPECT_EQ(popup()._levelData, &level(0, 0, 3));
    EXPECT_TRUE(engine::logContains("OnLevelWin: level 3"));

    // A second completion while the page is due changes nothing.
    SendGameEvent(GameEventManager::ActiveLevelCompleted, {GameEventItem{2}});
    EXPECT_EQ(flow().progress.NumLevelsTillAd, -1);

    click("LevelComplete/Panel/Normal/NextButton");
    EXPECT_FALSE(popup().IsShown());
    EXPECT_EQ(flow().ActiveLevelData, &level(0, 0, 3));
    EXPECT_FALSE(GameManager::isComplete);
}

// The win is pending from the completed board; another level started before the page takes
// the board, and the win step still runs (once) for the level won.
TEST_F(LevelFlowTest, AWinIsToldWhenAnotherLevelStartsBeforeItsPage) {
    start(0, 0, 1);
    SendGameEvent(GameEventManager::ActiveLevelCompleted, {GameEventItem{2}});
    // The pending win is keyed by the level number counted from one, so index 1 is looked up as 2.
    EXPECT_TRUE(PendingReward::Has(PendingReward::Kind::LevelWin, 2));
    seconds(0.5);
    start(0, 0, 3);
    // Together with the 0.5 seconds before the second start this makes at least 1.2, past the
    // moment the page was due. The skipped page and the win step are both checked after that
    // moment.
    seconds(0.7);
    EXPECT_FALSE(popup().IsShown());
    EXPECT_TRUE(engine::logContains("complete page skipped: another level has started"));
    EXPECT_TRUE(engine::logContains("OnLevelWin: level 2"));
    EXPECT_FALSE(PendingReward::Has(PendingReward::Kind::LevelWin, 2));
}

TEST_F(LevelFlowTest, TheLastLevelOfAPackOpensTheNextPackOfTheSelectedBundle) {
    EXPECT_EQ(flag("p1"), -1);  // never written
    start(0, 0, 5);
    complete(2);
    // Winning the last level writes 0 over the unwritten -1, and this is what marks the next pack
    // as opened.
    EXPECT_EQ(flag("p1"), 0);
    EXPECT_EQ(popup()._packInfo, &pack(0, 1));
    EXPECT_EQ(popup()._levelData, &level(0, 1, 0));
    // The active pack has already moved on while the popup is still up, before any button is
    // pressed. Code that needs the won pack after this point cannot take it from here.
    EXPECT_EQ(flow().ActivePackInfo, &pack(0, 1));
    // The win is still told with the number of the level that was won.
    EXPECT_TRUE(engine::logContains("OnLevelWin: level 6"));
}

TEST_F(LevelFlowTest, APackHandsOverWithinItsOwnBundleAndOnlyToAnOpenPack) {
    struct Case {
        int bundleSelected;
        int bundle, packIndex, index;
        int stars;        // held before the level
        bool lastOne;     // the last-level view, no next level
        const char* why;  // its message, when it is not the bundle's end
    };
    // All rows run in one scene, so stars earned in earlier rows stay with their levels. In the
    // fourth row the win adds a star to the 1 held, hence "You have 2". The fifth replays that
    // same level, whose star is already counted, so exactly 5 are held and that is enough.
    const Case cases[] = {
        {0, 0, 3, 1, 0, true, nullptr},  // last pack of Alpha
        {1, 1, 0, 1, 0, true, nullptr},  // the only pack of Beta
        // A pack of Alpha while Beta is chosen still hands over to Alpha's next pack.
        {1, 0, 1, 2, 0, false, nullptr},
        // Alpha's third pack: the fourth asks for 5 stars.
        {0, 0, 2, 1, 1, true, "Collect 5 stars to open Pack p3. You have 2."},
        {0, 0, 2, 1, 5, false, nullptr},  // with enough stars it is offered
    };
    for (const Case& c : cases) {
        // Set apart from the bundle of the level being played, so a hand-over that followed the
        // selection instead of the pack's own bundle would show up in the third row.
        GameManagerController::instance->bundleSelected = c.bundleSelected;
        flow().progress.StarAmount = c.stars;
        start(c.bundle, c.packIndex, c.index);
        complete(2);
        const std::string where = std::to_string(c.bundle) + "/" + std::to_string(c.packIndex);
        EXPECT_TRUE(popup().IsShown());
        EXPECT_EQ(visible("LevelComplete/Panel/LastOne"), c.lastOne) << where;
        EXPECT_EQ(visible("LevelComplete/Panel/Normal"), !c.lastOne) << where;
        if (c.why) {
            EXPECT_EQ(text("LevelComplete/Panel/LastOne/Title"), "Pack complete!") << where;
            EXPECT_EQ(text("LevelComplete/Panel/LastOne/Message"), c.why) << where;
            // A pack that is still closed must not become the active one, so the flow stays on the
            // pack just won.
            EXPECT_EQ(flow().ActivePackInfo, &pack(c.bundle, c.packIndex)) << where;
        }
        if (!c.lastOne) {
            EXPECT_EQ(popup()._packInfo, &pack(c.bundle, c.packIndex + 1)) << where;
        }
    }
}

TEST_F(LevelFlowTest, TheLastPackOfABundleSaysTheBundleIsCompleteOnlyWhenItIs) {
    // Alpha's last pack while its other packs are unfinished.
    start(0, 3, 1);
    // Only the level at index 1 of the fourth pack has been won here, and the expected message
    // already counts that pack as finished: 1 of 4.
    complete(2);
    ASSERT_TRUE(visible("LevelComplete/Panel/LastOne"));
    EXPECT_EQ(text("LevelComplete/Panel/LastOne/Title"), "Pack complete!");
    EXPECT_EQ(text("LevelComplete/Panel/LastOne/Message"),
              "This is the last pack of Alpha. 1 of its 4 packs are finished.");

    // Every pack of Alpha finished: now it is.
    for (int p = 0; p < 4; ++p)
        for (int l = 0; l < static_cast<int>(pack(0, p).levelFiles.size()); ++l)
            flow().progress.SetLevelComplete(level(0, p, l), Progress::STATUS_COMPLETED);
    start(0, 3, 1);
    complete(2);
    ASSERT_TRUE(visible("LevelComplete/Panel/LastOne"));
    EXPECT_EQ(text("LevelComplete/Panel/LastOne/Title"), "Bundle complete!");
    EXPECT_EQ(text("LevelComplete/Panel/LastOne/Message"),
              "You have finished every pack of this bundle. Well done!");
}

TEST_F(LevelFlowTest, ThePopupActionsStartOrLeave) {
    ScreenManager::instance->Show("pack_levels");
    frames(20);
    start(0, 0, 0);
    complete(2);
    click("LevelComplete/Panel/Normal/BackButton");
    EXPECT_EQ(screen(), "pack_levels");
    EXPECT_FALSE(popup().IsShown());

    start(0, 0, 0);
    // The popup's close callback is called directly with its action word. An unknown word or an
    // empty list must leave the active level alone, which is why the level is compared again after
    // both.
    flow().OnLevelCompletePopupClosed(false, {"replay"});
    EXPECT_EQ(flow().ActiveLevelData, &level(0, 0, 0));
    flow().OnLevelCompletePopupClosed(false, {"next_level"});
    EXPECT_EQ(flow().ActiveLevelData, &level(0, 0, 1));
    flow().OnLevelCompletePopupClosed(false, {"whatever"});
    flow().OnLevelCompletePopupClosed(false, {});
    EXPECT_EQ(flow().ActiveLevelData, &level(0, 0, 1));
    flow().OnLevelCompletePopupClosed(false, {"back_to_bundle_list"});
    frames(20);
    EXPECT_EQ(screen(), "bundles");
}

TEST_F(LevelFlowTest, AHintWithNoneLeftAsksForAVideoThatGrantsTwo) {
    start(0, 0, 0);
    GameGrid* grid = GameGrid::instance;
    click("Screens/game/Buttons/HintButton");
    EXPECT_EQ(hintText(), "+");
    // The single starting hint is spent by this click and joins one of the two lines.
    EXPECT_EQ(grid->LinesText(), "1/2");

    // Clearing the log ties the reward channel found below to the second click.
    engine::clearCapturedLog();
    click("Screens/game/Buttons/HintButton");  // development mode: the video succeeds at once
    EXPECT_TRUE(engine::logContains("custom_hint_ad_reward"));
    EXPECT_EQ(hintText(), "2");
    // The revealed line counted as one move, so a count still at 1 shows that the video only added
    // hints and did not spend one.
    EXPECT_EQ(grid->MovesText(), "1");  // no line revealed

    // A start after the grants begins with one hint again.
    start(0, 0, 1);
    EXPECT_EQ(hintText(), "1");
}

TEST_F(LevelFlowTest, AFailedOrCancelledVideoChangesNothing) {
    start(0, 0, 0);
    // Uses up the only hint, so that the next request has to ask for a video.
    flow().ShowHint();
    // In hosted mode the video does not succeed on the spot. The request stays open until an
    // answer naming its channel arrives through NativeShowRewardVideoAd, which lets each answer be
    // chosen and timed here.
    LumoAppInteraction::Configure(RunMode::Hosted, HostPlatform::Android, nullptr);
    flow().ShowHint();
    LumoSystem::instance->NativeShowRewardVideoAd(
        R"({"isSuccess":0,"channel":"custom_hint_ad_reward"})");
    EXPECT_EQ(hintText(), "+");
    // The failure settled the request: a success after it grants nothing.
    LumoSystem::instance->NativeShowRewardVideoAd(
        R"({"isSuccess":1,"channel":"custom_hint_ad_reward"})");
    EXPECT_EQ(hintText(), "+");
    // Asked again, the answer grants once, however often it is repeated.
    flow().ShowHint();
    flow().ShowHint();  // while the video plays: refused, the first request keeps its answer
    for (int i = 0; i < 2; ++i)
        LumoSystem::instance->NativeShowRewardVideoAd(
            R"({"isSuccess":1,"channel":"custom_hint_ad_reward"})");
    // Two requests and two successes still give 2 hints, not 4: one request is open, and its first
    // answer settles it.
    EXPECT_EQ(hintText(), "2");
    // A video answered after its level ended grants the next level nothing.
    start(0, 0, 0);
    flow().ShowHint();  // one hint: taken at once
    flow().ShowHint();  // none left: a video is asked for
    start(0, 0, 1);
    LumoSystem::instance->NativeShowRewardVideoAd(
        R"({"isSuccess":1,"channel":"custom_hint_ad_reward"})");
    // The 1 is the new level's own starting hint; had the late answer been accepted, the badge
    // would read 3.
    EXPECT_EQ(hintText(), "1");
}

TEST_F(LevelFlowTest, FreeHintsNeverAskForAVideo) {
    flow().freeHints = true;
    start(0, 0, 0);
    flow().ShowHint();
    flow().ShowHint();
    EXPECT_EQ(hintText(), "+");
    // Both lines are revealed although only one hint was held, so the second came free, and the
    // badge stays at "+" instead of gaining a video's 2.
    EXPECT_EQ(GameGrid::instance->LinesText(), "2/2");
}

TEST_F(LevelFlowTest, TheDoubleHintVideoStartsTheLevelWithThree) {
    click("Screens/bundles/PackList/Packs/Pack_p0");
    click("Screens/pack_levels/LevelList/Levels/Row/Level1");
    ASSERT_TRUE(LevelConfirmController::instance->IsShown());
    EXPECT_EQ(text("LevelConfirm/Panel/Title"), "Level 1");
    click("LevelConfirm/Panel/TipsButton");
    EXPECT_EQ(screen(), "game");
    // One starting hint plus the two from the video make three.
    EXPECT_EQ(hintText(), "3");
    // The request for extra hints serves one start only and must be cleared once used.
    EXPECT_FALSE(LevelConfirmController::instance->hintDouble);

    complete(2);
    click("LevelComplete/Panel/Normal/TipsButton");
    EXPECT_EQ(flow().ActiveLevelData, &level(0, 0, 1));
    EXPECT_EQ(hintText(), "3");
}

TEST_F(LevelFlowTest, HintsResetAndUndoWaitWhileACompletedLevelWaitsForItsPage) {
    start(0, 0, 0);
    // Marks the level complete without waiting for the page, which leaves the flow in the gap
    // where the hint must be refused. An accepted hint would lower the amount to 0 and count a
    // move.
    SendGameEvent(GameEventManager::ActiveLevelCompleted, {GameEventItem{2}});
    flow().ShowHint();
    EXPECT_EQ(flow().progress.HintAmount, 1);
    EXPECT_EQ(GameGrid::instance->MovesText(), "0");
}

TEST_F(LevelFlowTest, TheIdleGlowShowsAfterTenIdleSecondsAndGoesOnATouch) {
    start(0, 0, 0);
    HintButtonController* hints = HintButtonController::instance;
    seconds(9.0);
    EXPECT_FALSE(hints->_playingAni);
    // Brings the idle time to 10.2 seconds, just over the limit that 9.0 stayed under.
    seconds(1.2);
    EXPECT_TRUE(hints->_playingAni);
    EXPECT_TRUE(visible("Screens/game/Buttons/TipGlow"));
    hints->HideAni();
    EXPECT_FALSE(visible("Screens/game/Buttons/TipGlow"));
    // Never between completion and the next start.
    complete(2);
    // Longer than the ten-second limit, so a glow that still counted idle time after the win would
    // have appeared.
    seconds(12.0);
    EXPECT_FALSE(hints->_playingAni);
}

TEST_F(LevelFlowTest, TheConnectSoundsClimbAndEveryEffectFollowsTheSoundSwitch) {
    std::vector<std::string> played;
    // The callback keeps a reference to the local list, so it must not be called after this body
    // returns.
    LumoAudio::instance->onSoundPlayed = [&](LumoAudio::Sound sound, int index) {
        played.push_back(sound == LumoAudio::Sound::Connect ? "connect" + std::to_string(index)
                         : sound == LumoAudio::Sound::CompleteAll ? "complete"
                                                                  : "other");
    };
    // Joins a straight three-cell line in the given row. A frame follows each pointer event so the
    // grid handles the press, each cell and the release one after another.
    auto draw = [this](int row) {
        GameGrid* grid = GameGrid::instance;
        engine().input().injectPointer(engine::PointerPhase::Down, 0,
                                       grid->CellCenter(CellPos(row, 0)));
        frames(1);
        for (int col : {1, 2}) {
            engine().input().injectPointer(engine::PointerPhase::Move, 0,
                                           grid->CellCenter(CellPos(row, col)));
            frames(1);
        }
        engine().input().injectPointer(engine::PointerPhase::Up, 0,
                                       grid->CellCenter(CellPos(row, 2)));
        frames(1);
    };
    start(0, 0, 0);
    draw(0);
    draw(1);
    // The index climbs from 0 with each line joined, and the last line plays its own connect sound
    // before the completion sound.
    EXPECT_EQ(played, (std::vector<std::string>{"connect0", "connect1", "complete"}));

    played.clear();
    SoundManager::instance->SetSoundEffectsOn(false);
    start(0, 0, 1);
    draw(0);
    draw(1);
    EXPECT_TRUE(played.empty());
    // Proves that the lines really were joined, so the empty list means silence and not a board
    // that ignored the strokes.
    EXPECT_TRUE(GameManager::isComplete);
}

class GuideTest : public FlowTest {
  protected:
    void SetUp() override {
        FlowTest::SetUp();
        // Has to be set before Load(), because the guide is chosen while the scene starts up.
        LoadingController::isFirstLogin = true;
        Load();
    }
};

TEST_F(GuideTest, TheFirstLaunchPlaysTheGuideWithTheFingerAndThenOffersLevelOne) {
    seconds(0.2);
    GameManagerController* helpers = GameManagerController::instance;
    ASSERT_EQ(flow().ActivePackInfo, &helpers->guidePackInfo);
    EXPECT_EQ(screen(), "game");
    EXPECT_EQ(LumoGameUtils::GetLevelPlaying(), 0);
    EXPECT_TRUE(visible("Screens/game/Finger"));
    EXPECT_FALSE(visible("Screens/game/Buttons"));
    EXPECT_EQ(GameManagerController::startCellPos, CellPos(0, 0));

    // The first line joined, the finger moves on to the second once it arrives.
    GameGrid* grid = GameGrid::instance;
    for (const auto& [phase, col] :
         std::vector<std::pair<engine::PointerPhase, int>>{{engine::PointerPhase::Down, 0},
                                                           {engine::PointerPhase::Move, 1},
                                                           {engine::PointerPhase::Move, 2},
                                                           {engine::PointerPhase::Up, 2}}) {
        engine().input().injectPointer(phase, 0, grid->CellCenter(CellPos(0, col)));
        frames(1);
    }
    EXPECT_EQ(grid->LinesText(), "1/2");
    // Gives the finger time to reach the second line; its start cell is only compared after that.
    seconds(1.1);
    EXPECT_EQ(GameManagerController::startCellPos, CellPos(1, 0));

    complete(2);
    // The guide belongs to no bundle of the content, so its popup leads to the very first level
    // instead of a following one.
    EXPECT_EQ(LevelCompleteController::instance->_levelData, &level(0, 0, 0));
    click("LevelComplete/Panel/Normal/NextButton");
    EXPECT_EQ(LumoGameUtils::GetLevelPlaying(), 1);
    EXPECT_FALSE(visible("Screens/game/Finger"));
    EXPECT_TRUE(visible("Screens/game/Buttons"));
}

// A 3 x 3 level whose second line may also be joined the short way, leaving two cells empty:
// (1,0) (1,1) (1,2) (2,2) instead of its solution through the bottom row.
class FillTipTest : public FlowTest {
  protected:
    // Replaces the first two levels in the content before the scene loads it. The solution lines
    // cover 3 and 6 cells, all 9 of the board; the short way covers 3 and 4 and leaves (2,0) and
    // (2,1) empty.
    void SetUp() override {
        FlowTest::SetUp();
        PuzzleSceneOptions options;
        options.content = MakeContent();
        auto& levels = options.content->bundles[0].PackInfos()[0].levelFiles;
        for (int i = 0; i < 2; ++i)
            levels[static_cast<size_t>(i)] = engine::TextAsset::fromText(
                "fill" + std::to_string(i) + "\n" +
                R"({"rows":3,"cols":3,"cells":[[0,0,0],[0,0,0],[0,0,0]],)"
                R"("line_coords":[[0,0,0,1,0,2],[1,0,2,0,2,1,1,1,1,2,2,2]]})");
        Load(options);
    }
    // The path needs at least one cell, since its first and last are read unchecked, and
    // neighbouring entries should be adjacent cells.
    void draw(const std::vector<CellPos>& path) {
        GameGrid* grid = GameGrid::instance;
        engine().input().injectPointer(engine::PointerPhase::Down, 0, grid->CellCenter(path[0]));
        frames(1);
        for (size_t i = 1; i < path.size(); ++i) {
            engine().input().injectPointer(engine::PointerPhase::Move, 0,
                                           grid->CellCenter(path[i]));
            frames(1);
        }
        engine().input().injectPointer(engine::PointerPhase::Up, 0, grid->CellCenter(path.back()));
        frames(1);
    }
    void joinBothTheShortWay() {
        draw({{0, 0}, {0, 1}, {0, 2}});
        draw({{1, 0}, {1, 1}, {1, 2}, {2, 2}});
    }
    static constexpr const char* kTip = "Screens/game/FillTip";
};

TEST_F(FillTipTest, TheFillTipGoesAtResetAndAtTheNextStart) {
    flow().StartLevel(pack(0, 0), level(0, 0, 0));
    frames(20);
    EXPECT_FALSE(visible(kTip));
    joinBothTheShortWay();
    ASSERT_TRUE(visible(kTip));
    // Joining every line is not enough to win: with 7 of 9 cells filled the tip appears and the
    // level stays open.
    ASSERT_FALSE(GameManager::isComplete);

    GameGrid::instance->ResetBoard();
    EXPECT_FALSE(visible(kTip));

    // The tip is brought back after the reset, so that its going away next can only be the work of
    // the new start.
    joinBothTheShortWay();
    ASSERT_TRUE(visible(kTip));
    flow().StartLevel(pack(0, 0), level(0, 0, 1));
    frames(20);
    EXPECT_FALSE(visible(kTip));
}

}  // namespace
}  // namespace lumo::test
