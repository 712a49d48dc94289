// The daily puzzle, the solution view, the bests and the time played in the real game scene
// (headless, on the made-up content): what they change and, as much, what they leave alone.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/ui/Input.h"
#include "flow/FlowScene.h"
#include "game/board/GameGrid.h"
#include "game/board/SolutionPlayer.h"
#include "game/flow/DailyPuzzleController.h"
#include "game/flow/PlayRecorder.h"
#include "game/flow/PlayerStats.h"
#include "game/flow/SolutionController.h"
#include "game/screens/LevelCompleteController.h"
#include "game/screens/SettingsSheet.h"
#include "game/ui/SaveManager.h"
#include "sdk/base/RecordingHostTransport.h"
#include "ui/TempDir.h"

namespace lumo::test {
namespace {

namespace fs = std::filesystem;

class PlayerFeaturesTest : public FlowTest {
  protected:
    void SetUp() override {
        FlowTest::SetUp();
        engine().setDataDir(dir_.path());
    }

    GameGrid& grid() { return *GameGrid::instance; }
    DailyPuzzleController& daily() { return *DailyPuzzleController::instance; }
    SolutionController& solution() { return *SolutionController::instance; }
    PlayerStats stats() { return PlayerStats(engine().prefs()); }

    /// Frames until today's daily level has been made on its thread (a few seconds at most).
    void AwaitDaily() {
        for (int i = 0;
             i < 3000 && daily().CurrentStatus() == DailyPuzzleController::Status::Making; ++i) {
            engine().step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_EQ(daily().CurrentStatus(), DailyPuzzleController::Status::Ready);
    }

    /// One gesture of the player (pointer 0) along `path`, a cell a frame.
    void Draw(const std::vector<CellPos>& path) {
        auto at = [this](const CellPos& c) {
            engine::PointerEvent e;
            e.position = grid().CellCenter(c);
            return e;
        };
        grid().OnPointerDown(at(path.front()));
        for (size_t i = 1; i < path.size(); ++i) {
            grid().OnDrag(at(path[i]));
            frames(1);
        }
        grid().OnPointerUp(at(path.back()));
        frames(1);
    }
    /// Draws every solution line of the level on the board, in line order.
    void Solve() {
        const LevelData* level = grid().model().currentLevelData();
        ASSERT_NE(level, nullptr);
        for (const auto& line : level->LinePositions()) Draw(line);
    }
    bool BoardComplete() {
        return grid().model().HasLevel() &&
               grid().model().CheckLevelComplete() == LineModel::Completion::Complete;
    }
    std::string SaveFileBytes() {
        if (SaveManager* saves = SaveManager::instance) saves->Save();
        std::ifstream in(dir_.path() / "save.json", std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    /// Frames until the solution has been drawn (about a minute of game time at most).
    void AwaitSolution() {
        for (int i = 0; i < 3600 && !solution().IsFinished(); ++i) engine().step();
        ASSERT_TRUE(solution().IsFinished());
    }
    LevelCompleteController& popup() { return *LevelCompleteController::instance; }
    std::string popupTitle() { return text("LevelComplete/Panel/LastOne/Title"); }

    TempDir dir_;
};

TEST_F(PlayerFeaturesTest, TheDailyPuzzleIsPlayedApartAndRaisesTheStreakOncePerDay) {
    auto host = std::make_shared<RecordingHostTransport>();
    LumoAppInteraction::Configure(RunMode::Hosted, HostPlatform::Android, host);
    Load();
    AwaitDaily();
    const DailyPuzzle::Date today = daily().Today();
    EXPECT_EQ(today.Text(), "2026-03-01");
    const int tillAd = flow().progress.NumLevelsTillAd;
    host->clearCalls();

    daily().Play();
    frames(20);
    ASSERT_EQ(screen(), "game");
    EXPECT_TRUE(flow().IsSideLevel());
    EXPECT_EQ(LumoGameUtils::GetLevelPlaying(), 0);
    EXPECT_EQ(flow().ActiveLevelData->Id(), "daily-2026-03-01");
    // Played with the usual buttons, and no rule of the guide: every line may be drawn.
    EXPECT_TRUE(visible("Screens/game/Buttons"));
    EXPECT_FALSE(visible("Screens/game/Finger"));
    Solve();
    ASSERT_TRUE(BoardComplete());
    seconds(1.1);
    ASSERT_TRUE(popup().IsShown());
    EXPECT_EQ(popupTitle(), DailyPuzzleController::kSolvedTitle);
    EXPECT_EQ(text("LevelComplete/Panel/LastOne/BackButton/Label"), "Home");
    EXPECT_NE(text("LevelComplete/Panel/LastOne/Message").find("Streak 1 day in a row"),
              std::string::npos)
        << text("LevelComplete/Panel/LastOne/Message");
    EXPECT_EQ(stats().DailyStreak(today), 1);
    // The week in the star's place: today (Sunday, the last day) solved and ringed.
    EXPECT_TRUE(visible("LevelComplete/Panel/Week/Day6/Check"));
    EXPECT_TRUE(visible("LevelComplete/Panel/Week/Day6/Today"));
    EXPECT_FALSE(visible("LevelComplete/Panel/Week/Day5/Check"));
    EXPECT_EQ(text("LevelComplete/Panel/Week/Day6/Name"), "Sun");
    EXPECT_EQ(text("LevelComplete/Panel/Week/Day0/Name"), "Mon");

    // No progress, star, record or ad count, and nothing for the reward layer.
    EXPECT_EQ(flow().progress.StarAmount, 0);
    EXPECT_TRUE(flow().progress.packLevelStatuses.empty());
    EXPECT_EQ(flow().progress.levelSaveDatas.count("daily-2026-03-01"), 0u);
    EXPECT_EQ(flow().progress.NumLevelsTillAd, tillAd);
    for (const auto& method : host->methods())
        EXPECT_TRUE(method != "gameEnterLevel" && method != "gameCompleteLevel" &&
                    method != "gameExitLevel")
            << method;
    for (const auto& line : engine::capturedLog())
        EXPECT_EQ(line.find("OnLevelWin"), std::string::npos) << line;
    EXPECT_EQ(engine().requestsInFlight(), 0u);

    // Solving it again the same day changes nothing; the next day's puzzle raises the streak.
    popup().Back();
    daily().Play();
    frames(20);
    Solve();
    seconds(1.1);
    EXPECT_EQ(stats().DailyStreak(today), 1);
    EXPECT_EQ(stats().DailySolved(), 1);
    popup().Back();
    frames(20);
    engine().clock().shift(std::chrono::hours(24));
    daily().Play();
    AwaitDaily();
    frames(20);
    ASSERT_EQ(flow().ActiveLevelData->Id(), "daily-2026-03-02");
    Solve();
    seconds(1.1);
    EXPECT_EQ(stats().DailyStreak(today.Plus(1)), 2);
    EXPECT_EQ(stats().BestDailyStreak(), 2);
    EXPECT_EQ(flow().progress.StarAmount, 0);
    LumoAppInteraction::Configure(RunMode::Development, HostPlatform::Editor, nullptr);
}

TEST_F(PlayerFeaturesTest, TheSolutionAfterACompletionEndsOnACompleteBoardAndKeepsTheSaveFile) {
    Load();
    flow().StartLevel(pack(0, 0), level(0, 0, 0));
    frames(20);
    Solve();
    seconds(1.1);
    ASSERT_TRUE(popup().IsShown());
    const int stars = flow().progress.StarAmount;
    const int hints = flow().progress.HintAmount;
    const std::string before = SaveFileBytes();
    ASSERT_FALSE(before.empty());

    ASSERT_TRUE(solution().Show());
    EXPECT_FALSE(popup().IsShown());
    frames(5);
    EXPECT_FALSE(BoardComplete());  // drawn line by line, not at once
    EXPECT_FALSE(visible("Screens/game/Buttons"));
    // Presses of the player do nothing while it is drawn.
    engine::PointerEvent press;
    press.position = grid().CellCenter(CellPos(1, 0));
    grid().OnPointerDown(press);
    grid().OnPointerUp(press);
    AwaitSolution();
    EXPECT_TRUE(BoardComplete());
    EXPECT_TRUE(visible("Screens/game/SolutionBar"));
    EXPECT_EQ(flow().progress.StarAmount, stars);
    EXPECT_EQ(flow().progress.HintAmount, hints);
    EXPECT_EQ(SaveFileBytes(), before);
    // The hint button has nothing to help with meanwhile.
    flow().ShowHint();
    EXPECT_EQ(flow().progress.HintAmount, hints);

    click("Screens/game/SolutionBar/DoneButton");
    EXPECT_TRUE(popup().IsShown());
    EXPECT_EQ(SaveFileBytes(), before);
    // The next level takes the board back from the solution.
    popup().Play();
    frames(20);
    EXPECT_FALSE(solution().IsShown());
    EXPECT_EQ(flow().ActiveLevelData, &level(0, 0, 1));
    EXPECT_FALSE(BoardComplete());
}

TEST_F(PlayerFeaturesTest, TheHomeEntryPlaysTheDailyAndTheSettingsSheetShowsTheFigures) {
    Load();
    AwaitDaily();
    frames(70);
    const std::string entry = "Screens/bundles/FrontPage/Entries/DailyButton";
    EXPECT_EQ(text(entry + "/Detail"), "Today 12x10");  // 2026-03-01 is a Sunday
    click(entry);
    frames(10);
    ASSERT_EQ(screen(), "game");
    ASSERT_TRUE(flow().IsSideLevel());
    Solve();
    seconds(1.1);
    popup().Back();
    frames(90);
    ASSERT_EQ(screen(), "bundles");
    EXPECT_EQ(text(entry + "/Detail"), "Solved \u00B7 streak 1");

    flow().StartLevel(pack(0, 0), level(0, 0, 0));
    frames(20);
    flow().ShowHint();
    Solve();
    seconds(1.1);
    SettingsSheet::Open();
    frames(30);
    const std::string figures = "Popups/settings/Panel/Statistics/";
    EXPECT_EQ(text(figures + "StatsRow0/LevelsSolved/Value"), "1");
    EXPECT_EQ(text(figures + "StatsRow0/Stars/Value"), std::to_string(flow().progress.StarAmount));
    EXPECT_EQ(text(figures + "StatsRow0/PerfectSolves/Value"), "1");  // the daily, no hint
    EXPECT_EQ(text(figures + "StatsRow0/HintsUsed/Value"), "1");
    EXPECT_EQ(text(figures + "StatsRow1/DailyStreak/Value"), "1");
    EXPECT_EQ(text(figures + "StatsRow1/BestStreak/Value"), "1");
    EXPECT_EQ(text(figures + "StatsRow1/DailySolved/Value"), "1");
    EXPECT_EQ(text(figures + "StatsRow1/TimePlayed/Value"),
              PlayerStats::DurationText(stats().SecondsPlayed()));
}

TEST_F(PlayerFeaturesTest, TheBestShowsOnTheCompletePopupAndOnTheLevelListTile) {
    Load();
    flow().StartLevel(pack(0, 0), level(0, 0, 0));
    frames(20);
    seconds(3.0);
    Solve();
    seconds(1.1);
    ASSERT_TRUE(popup().IsShown());
    const auto best = stats().BestOf("p0l0");
    ASSERT_TRUE(best);
    EXPECT_EQ(text("LevelComplete/Panel/Normal/Extras/Best"), PlayerStats::BestText(*best));
    EXPECT_EQ(text("LevelComplete/Panel/Normal/Extras/Best"), "Best 2 moves, 0:03");
    // The popup's own button shows the solution.
    click("LevelComplete/Panel/Normal/Extras/SolutionButton");
    EXPECT_TRUE(solution().IsShown());
    EXPECT_FALSE(solution().IsFinished());
    // Closed while it is drawn: the rest is drawn at once under the popup.
    click("Screens/game/SolutionBar/DoneButton");
    ASSERT_TRUE(popup().IsShown());
    EXPECT_TRUE(BoardComplete());

    popup().Back();
    SendGameEvent(GameEventManager::PackSelected, {GameEventItem{&pack(0, 0)}});
    ScreenManager::instance->Show("pack_levels");
    frames(30);
    ASSERT_EQ(screen(), "pack_levels");
    engine::GameObject* tile = engine().find("Level1");
    ASSERT_NE(tile, nullptr);
    engine::GameObject* tileBest = tile->findChild("Best");
    ASSERT_NE(tileBest, nullptr);
    EXPECT_TRUE(tileBest->activeInHierarchy());
    EXPECT_EQ(tileBest->getComponent<engine::Text>()->text, "2 \u00B7 0:03");
    // A level not completed yet shows none.
    engine::GameObject* next = engine().find("Level2");
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->findChild("Best")->activeInHierarchy());
}

TEST_F(PlayerFeaturesTest, ThePopupShownAgainAfterTheSolutionStillTellsOfThePacksLastLevel) {
    Load();
    for (int i = 0; i < 5; ++i) flow().progress.SetLevelComplete(level(0, 0, i), 1);
    flow().StartLevel(pack(0, 0), level(0, 0, 5));
    frames(20);
    Solve();
    seconds(1.5);
    ASSERT_TRUE(popup().IsShown());
    const std::string name = text("LevelComplete/Panel/LevelName");
    EXPECT_EQ(name, "Pack p0 \u00B7 Level 6");
    ASSERT_EQ(flow().ActivePackInfo, &pack(0, 1));  // on to the next pack
    click("LevelComplete/Panel/Normal/Extras/SolutionButton");
    click("Screens/game/SolutionBar/DoneButton");
    ASSERT_TRUE(popup().IsShown());
    EXPECT_EQ(text("LevelComplete/Panel/LevelName"), name);
    EXPECT_EQ(text("LevelComplete/Panel/PackProgress/Count"), "6 / 6");
}

TEST_F(PlayerFeaturesTest, AnUnsolvedLevelOffersItsSolutionOnTheThirdOpenAndStartsAfreshAfter) {
    Load();
    for (int open = 1; open <= 3; ++open) {
        flow().StartLevel(pack(0, 0), level(0, 0, 0));
        frames(3);
        EXPECT_EQ(visible("Screens/game/ShowSolutionButton"), open >= 3) << open;
    }
    EXPECT_EQ(stats().Opens("p0l0"), 3);
    Draw({CellPos(0, 0), CellPos(0, 1)});  // half a line
    const std::string before = SaveFileBytes();
    ASSERT_NE(before.find("p0l0"), std::string::npos);

    click("Screens/game/ShowSolutionButton");
    ASSERT_TRUE(solution().IsShown());
    AwaitSolution();
    EXPECT_TRUE(BoardComplete());
    EXPECT_FALSE(flow().progress.IsLevelCompleted(level(0, 0, 0)));
    EXPECT_FALSE(GameManager::isComplete);
    seconds(1.5);  // no complete page comes
    EXPECT_FALSE(popup().IsShown());
    EXPECT_EQ(SaveFileBytes(), before);

    click("Screens/game/SolutionBar/DoneButton");
    EXPECT_FALSE(solution().IsShown());
    EXPECT_TRUE(visible("Screens/game/Buttons"));
    EXPECT_EQ(grid().model().GetConnectedLinesNum(), 0);
    EXPECT_EQ(grid().MovesText(), "0");
    // Playing on is the player's own again.
    Solve();
    EXPECT_TRUE(GameManager::isComplete);
}

TEST_F(PlayerFeaturesTest, TheGuidePlayedAsPracticeCountsForNothing) {
    Load();
    flow().StartLevel(pack(0, 0), level(0, 0, 0));
    frames(20);
    EXPECT_EQ(stats().Opens("p0l0"), 1);
    SettingsSheet::Open();
    frames(20);
    SettingsSheet::instance->HowToPlay();
    frames(20);
    ASSERT_TRUE(flow().IsReplayingGuide());
    // The guide's rule: each line from the cell its finger shows.
    for (auto path : grid().model().currentLevelData()->LinePositions()) {
        seconds(1.1);
        if (!(path.front() == GameManagerController::startCellPos))
            std::reverse(path.begin(), path.end());
        Draw(path);
    }
    seconds(2.0);
    ASSERT_FALSE(flow().IsReplayingGuide());
    EXPECT_EQ(stats().Opens("guidel0"), 0);
    EXPECT_FALSE(stats().BestOf("guidel0"));
    EXPECT_EQ(stats().PerfectSolves(), 0);
    // The level put back is the same play: no second open.
    EXPECT_EQ(flow().ActiveLevelData, &level(0, 0, 0));
    EXPECT_EQ(stats().Opens("p0l0"), 1);
}

TEST_F(PlayerFeaturesTest, ACompletionSetsTheBestsAndTimeAndHintsAreCounted) {
    Load();
    flow().StartLevel(pack(0, 0), level(0, 0, 0));
    frames(20);
    seconds(2.0);
    flow().ShowHint();  // lays one line: one move
    Solve();            // redraws both: the hinted line counts no move, the other one
    seconds(1.1);
    const auto best = stats().BestOf("p0l0");
    ASSERT_TRUE(best);
    EXPECT_EQ(best->moves, flow().LastMoves());
    EXPECT_GE(best->seconds, 2);
    EXPECT_LE(best->seconds, 4);
    EXPECT_EQ(stats().HintsUsed(), 1);
    EXPECT_EQ(stats().PerfectSolves(), 0);  // a hint was used
    EXPECT_GE(stats().SecondsPlayed(), 2);
    const auto& last = PlayRecorder::instance->LastCompletion();
    ASSERT_TRUE(last);
    EXPECT_TRUE(last->newBest);

    // Without a hint, in as many moves as lines: a perfect solve; the time played stops while
    // the page is shown.
    const int played = stats().SecondsPlayed();
    popup().Back();
    frames(20);
    flow().StartLevel(pack(0, 0), level(0, 0, 1));
    frames(20);
    Solve();
    seconds(5.0);
    EXPECT_EQ(stats().PerfectSolves(), 1);
    PlayRecorder::instance->onApplicationPause(true);
    EXPECT_LE(stats().SecondsPlayed(), played + 2);
}

}  // namespace
}  // namespace lumo::test
