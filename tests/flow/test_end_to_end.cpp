// End-to-end: the real game executable driven by the automation driver. Most runs use a small
// content folder (tests/fixtures/flow/assets):
//
//   bundle "Alpha": a1 (None, 2 levels), a2 (Complete, 2), a3 (None, 1), a4 (Stars 5, 1)
//   bundle "Beta":  b1 (Complete, 1)

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "flow/GameRun.h"
#include "game/levels/LevelData.h"
#include "ui/TempDir.h"

namespace lumo::test {
namespace {

const std::string kAssets = LUMO_TEST_FIXTURES "/flow/assets";

// A script whose commands remember their line numbers.
struct Script {
    // The driver may read its first line before the game scene exists: every script waits for
    // it first.
    // The daily check-in's calendar opens on a new day over the screens; these scripts are about
    // the puzzle, so they close it (a tap on a closed calendar only answers an error).
    std::vector<std::string> lines{"frames 3", "wait 0.5", "tap DailyCanvasOversea/main/Hide",
                                   "frames 2"};
    int add(const std::string& command) {
        lines.push_back(command);
        return static_cast<int>(lines.size());
    }
    // From the bundle screen to level `number` of pack `packId` on the board.
    void openLevel(const std::string& packId, int number) {
        add("tap Pack_" + packId);
        add("wait 0.4");
        add("tap Level" + std::to_string(number));
        add("frames 2");
        add("tap LevelConfirm/Panel/PlayButton");
        add("wait 0.4");
    }
};

// The solution paths of a fixture level.
std::vector<std::vector<CellPos>> Solution(const std::string& file) {
    std::ifstream in(kAssets + "/levels/packs/" + file);
    std::stringstream text;
    text << in.rdbuf();
    return LevelData(engine::TextAsset::fromText(text.str()), "x", 0).LinePositions();
}

class EndToEnd : public ::testing::Test {
  protected:
    std::filesystem::path data() const { return dir / "data"; }
    GameRun run(const Script& script, bool fixture = true) {
        std::vector<std::string> extra;
        if (fixture) extra = {"--assets", kAssets};
        // The pictures and texts this suite checks are the English ones.
        extra.insert(extra.end(), {"--country", "us"});
        GameRun result = RunGame(data(), script.lines, extra);
        EXPECT_EQ(result.exitCode, 0) << result.log;
        return result;
    }
    // A first run that only records the launch, so the next one is no first launch.
    void launchOnce() { run(Script{}); }
    void writeSave(const std::string& json) { TempDir::write(data() / "save.json", json); }
    std::string save() const { return TempDir::read(data() / "save.json"); }

    TempDir dir;
};

TEST_F(EndToEnd, AFirstLaunchPlaysTheGuideLevelAndLandsOnTheFirstLevel) {
    Script s;
    s.add("wait 0.5");
    const int guide = s.add("state");
    s.add("board solve");
    s.add("wait 1.2");
    const int done = s.add("state");
    const int popup = s.add("dump");
    // The guide win offers the newbie box over the complete page; opening it (no server here)
    // grants nothing and uncovers the page.
    const int box = s.add("state");
    s.add("tap BoxReward/main/OnAccept");
    s.add("wait 0.3");
    s.add("tap NextButton");
    s.add("wait 0.5");
    const int first = s.add("state");
    const GameRun r = run(s, false);
    EXPECT_EQ(r.state(box)["windows"], engine::Json::parse(R"(["BoxReward"])"));

    EXPECT_EQ(
        r.state(guide),
        engine::Json::parse(
            R"({"screen":"game","windows":[],"balance":0,"level":0,"playing":0,"stars":0,"hints":1,"complete":false})"));
    EXPECT_EQ(r.state(done)["complete"], true);
    EXPECT_TRUE(GameRun::visible(r.answer(popup), "LevelComplete/Panel/Normal/NextButton"));
    EXPECT_EQ(r.state(first)["screen"], "game");
    EXPECT_EQ(r.state(first)["level"], 1);
    EXPECT_EQ(r.state(first)["playing"], 1);
    EXPECT_EQ(r.state(first)["complete"], false);
}

TEST_F(EndToEnd, CompletingLevelsWithAndWithoutAStarUpdatesTheListAndTheStars) {
    launchOnce();
    Script s;
    s.openLevel("a1", 1);
    s.add("board solve");
    s.add("wait 1.2");
    const int afterStar = s.add("state");
    s.add("tap Normal/BackButton");
    s.add("wait 0.4");
    const int list1 = s.add("dump");
    s.add("tap Level2");
    s.add("frames 2");
    s.add("tap LevelConfirm/Panel/PlayButton");
    s.add("wait 0.4");
    // Two lines started and left before the solution: one move more than lines.
    const auto lines = Solution("a1_2.txt");
    for (int line : {1, 0}) {
        const CellPos a = lines[static_cast<size_t>(line)][0],
                      b = lines[static_cast<size_t>(line)][1];
        s.add("board down " + std::to_string(a.row) + " " + std::to_string(a.col));
        s.add("board drag " + std::to_string(b.row) + " " + std::to_string(b.col));
        s.add("board up " + std::to_string(b.row) + " " + std::to_string(b.col));
    }
    s.add("board solve");
    s.add("wait 1.2");
    const int afterPlain = s.add("state");
    const int moves = s.add("dump");
    s.add("tap Normal/BackButton");
    s.add("wait 0.4");
    const int list2 = s.add("dump");
    const GameRun r = run(s);

    EXPECT_EQ(r.state(afterStar)["stars"], 1);
    EXPECT_TRUE(GameRun::visible(r.answer(list1), "Level1/Star"));
    EXPECT_TRUE(GameRun::visible(r.answer(list1), "Level2/Number"));
    EXPECT_FALSE(GameRun::visible(r.answer(list1), "Level2/Lock"));

    EXPECT_EQ(r.state(afterPlain)["complete"], true);
    EXPECT_EQ(r.state(afterPlain)["stars"], 1);
    EXPECT_EQ(GameRun::text(r.answer(moves), "Moves/Value"), std::to_string(lines.size() + 1));
    EXPECT_TRUE(GameRun::visible(r.answer(list2), "Level2/Passed"));
    EXPECT_FALSE(GameRun::visible(r.answer(list2), "Level2/Star"));
    EXPECT_TRUE(GameRun::visible(r.answer(list2), "Level1/Star"));
    EXPECT_EQ(GameRun::text(r.answer(list2), "TopBar/Stars/StarCount"), "1");
}

TEST_F(EndToEnd, FinishingTheLastLevelOfAPackOpensTheNextPack) {
    launchOnce();
    writeSave(R"({"game":{"last_completed":[{"pack_id":"a1","last_completed_level":0}],)"
              R"("level_statuses":[{"pack_id":"a1","level_statuses":"0_1"}],"star_amount":1}})");
    Script s;
    const int before = s.add("dump");
    s.openLevel("a1", 2);
    s.add("board solve");
    s.add("wait 1.2");
    const int offer = s.add("dump");
    s.add("tap NextButton");
    s.add("wait 0.4");
    const int next = s.add("state");
    s.add("key back");
    s.add("wait 0.4");
    const int list = s.add("dump");
    s.add("key back");
    s.add("wait 0.4");
    const int home = s.add("dump");
    const GameRun r = run(s);

    EXPECT_TRUE(GameRun::visible(r.answer(before), "Pack_a2/UnlockButton"));
    EXPECT_TRUE(GameRun::visible(r.answer(offer), "LevelComplete/Panel/Normal/NextButton"));
    EXPECT_EQ(r.state(next)["level"], 3);  // a2's first level
    EXPECT_EQ(r.state(next)["screen"], "game");
    // Back from a2's first level: its list.
    EXPECT_EQ(GameRun::text(r.answer(list), "pack_levels/PackName"), "Alpha Two");
    EXPECT_FALSE(GameRun::visible(r.answer(home), "Pack_a2/UnlockButton"));
    EXPECT_FALSE(GameRun::visible(r.answer(home), "Pack_a2/LockIcon"));
    EXPECT_EQ(GameRun::text(r.answer(home), "Pack_a2/Progress/ProgressText"), "0 / 2");
    EXPECT_EQ(GameRun::text(r.answer(home), "Pack_a1/Progress/ProgressText"), "2 / 2");
}

TEST_F(EndToEnd, QuittingAndRestartingKeepsAllProgress) {
    launchOnce();
    Script first;
    first.add("tap MusicButton");
    first.openLevel("a1", 1);
    first.add("board solve");
    first.add("wait 1.2");
    first.add("tap Normal/NextButton");
    first.add("wait 0.4");
    const auto lines = Solution("a1_2.txt");
    const CellPos a = lines[0][0], b = lines[0][1];
    first.add("board down " + std::to_string(a.row) + " " + std::to_string(a.col));
    first.add("board drag " + std::to_string(b.row) + " " + std::to_string(b.col));
    first.add("board up " + std::to_string(b.row) + " " + std::to_string(b.col));
    first.add("quit");
    run(first);
    const std::string saved = save();
    EXPECT_NE(saved.find(R"("is_music_on":false)"), std::string::npos) << saved;
    EXPECT_NE(saved.find(R"("star_amount":1)"), std::string::npos) << saved;
    EXPECT_NE(saved.find(R"("id":"a1l2")"), std::string::npos) << saved;  // the unfinished level

    Script second;
    const int state = second.add("state");
    const int home = second.add("dump");
    second.add("tap Pack_a1");
    second.add("wait 0.4");
    const int list = second.add("dump");
    const GameRun r = run(second);
    EXPECT_EQ(r.state(state)["stars"], 1);
    EXPECT_EQ(r.state(state)["screen"], "bundles");  // no guide on a later launch
    EXPECT_EQ(GameRun::text(r.answer(home), "MusicButton/Label"), "Music off");
    EXPECT_EQ(GameRun::text(r.answer(home), "Pack_a1/Progress/ProgressText"), "1 / 2");
    EXPECT_TRUE(GameRun::visible(r.answer(list), "Level1/Star"));
    EXPECT_FALSE(GameRun::visible(r.answer(list), "Level2/Lock"));
}

TEST_F(EndToEnd, AHintWithNoneLeftAsksForAVideoAndItsSuccessShowsTwo) {
    launchOnce();
    Script s;
    s.openLevel("a1", 1);
    s.add("tap HintButton");
    s.add("frames 2");
    const int used = s.add("dump");
    s.add("tap HintButton");
    s.add("frames 2");
    const int granted = s.add("dump");
    const int state = s.add("state");
    const GameRun r = run(s);

    EXPECT_EQ(GameRun::text(r.answer(used), "HintAmount"), "+");
    EXPECT_EQ(GameRun::text(r.answer(granted), "HintAmount"), "2");
    EXPECT_EQ(r.state(state)["hints"], 2);
    // The second press revealed no line.
    EXPECT_EQ(GameRun::text(r.answer(granted), "Lines/Value"),
              GameRun::text(r.answer(used), "Lines/Value"));
    EXPECT_EQ(GameRun::text(r.answer(granted), "Moves/Value"), "1");
    EXPECT_NE(r.log.find(R"({"isSuccess":1,"channel":"custom_hint_ad_reward"})"),
              std::string::npos);
}

TEST_F(EndToEnd, ThePackUnlockVideoOpensAShutPack) {
    launchOnce();
    Script s;
    const int shut = s.add("dump");
    s.add("tap Pack_a3");
    s.add("wait 0.4");
    const int ignored = s.add("state");
    s.add("tap Pack_a3/UnlockButton");
    s.add("frames 2");
    const int popup = s.add("dump");
    s.add("tap WatchButton");
    s.add("frames 2");
    const int open = s.add("dump");
    s.add("tap Pack_a3");
    s.add("wait 0.4");
    const int list = s.add("state");
    const GameRun r = run(s);

    EXPECT_TRUE(GameRun::visible(r.answer(shut), "Pack_a3/LockIcon"));
    EXPECT_EQ(r.state(ignored)["screen"], "bundles");
    EXPECT_TRUE(GameRun::visible(r.answer(popup), "UnlockPopup/Panel/WatchButton"));
    EXPECT_FALSE(GameRun::visible(r.answer(open), "UnlockPopup/Panel"));
    EXPECT_FALSE(GameRun::visible(r.answer(open), "Pack_a3/LockIcon"));
    EXPECT_EQ(GameRun::text(r.answer(open), "Pack_a3/Progress/ProgressText"), "0 / 1");
    EXPECT_EQ(r.state(list)["screen"], "pack_levels");
    EXPECT_NE(r.log.find("custom_unlock_ad_reward"), std::string::npos);
}

TEST_F(EndToEnd, TheBackKeyWalksTheBackStackAndClosesPackLocked) {
    launchOnce();
    Script s;
    // Open a4's flag by video; with too few stars its kind still holds it shut.
    s.add("tap Pack_a4/UnlockButton");
    s.add("frames 2");
    s.add("tap WatchButton");
    s.add("frames 2");
    s.add("tap Pack_a4");
    s.add("wait 0.4");
    const int locked = s.add("dump");
    s.add("key back");
    s.add("wait 0.4");
    const int closed = s.add("dump");
    const int home = s.add("state");
    // A double tap on a row during its transition opens the list once.
    s.add("tap Pack_a1");
    s.add("tap Pack_a1");
    s.add("wait 0.4");
    s.add("tap Level1");
    s.add("frames 2");
    s.add("tap LevelConfirm/Panel/PlayButton");
    s.add("wait 0.4");
    const int game = s.add("state");
    s.add("key back");
    s.add("wait 0.4");
    const int list = s.add("state");
    s.add("key back");
    s.add("wait 0.4");
    const int bundles = s.add("state");
    s.add("key back");
    s.add("wait 0.4");
    const int never = s.add("state");
    const GameRun r = run(s);

    EXPECT_TRUE(GameRun::visible(r.answer(locked), "pack_locked/Panel"));
    EXPECT_FALSE(GameRun::visible(r.answer(closed), "pack_locked/Panel"));
    EXPECT_EQ(r.state(home)["screen"], "bundles");
    EXPECT_EQ(r.state(game)["screen"], "game");
    EXPECT_EQ(r.state(list)["screen"], "pack_levels");
    EXPECT_EQ(r.state(bundles)["screen"], "bundles");
    // The back key on the home screen quits the game.
    EXPECT_TRUE(r.answer(never).empty());
}

// The bundle arrows choose the bundle as its tab does, so a finished pack hands over within the
// bundle on screen.
TEST_F(EndToEnd, TheArrowsMoveTheTabAndTheHandOverFollowsThem) {
    launchOnce();
    writeSave(R"({"game":{"last_completed":[{"pack_id":"a1","last_completed_level":0}],)"
              R"("level_statuses":[{"pack_id":"a1","level_statuses":"0_1"}],"star_amount":1}})");
    Script s;
    s.add("tap Tab1");
    s.add("wait 0.6");
    s.add("tap LeftArrow");
    s.add("wait 0.6");
    const int tabs = s.add("dump");
    s.openLevel("a1", 2);
    s.add("board solve");
    s.add("wait 1.2");
    const int offer = s.add("dump");
    s.add("tap NextButton");
    s.add("wait 0.4");
    const int next = s.add("state");
    const GameRun r = run(s);

    EXPECT_TRUE(GameRun::visible(r.answer(tabs), "Tab0/GlowLine"));
    EXPECT_FALSE(GameRun::visible(r.answer(tabs), "Tab1/GlowLine"));
    EXPECT_TRUE(GameRun::visible(r.answer(offer), "LevelComplete/Panel/Normal/NextButton"));
    EXPECT_EQ(r.state(next)["level"], 3);  // a2's first level
}

// A finished pack offers the next one only when its own rule lets it through: a4 asks for five
// stars, so finishing a3 offers the level list and says why.
TEST_F(EndToEnd, TheCompletePageOffersTheNextPackOnlyWhenItIsOpen) {
    launchOnce();
    writeSave(R"({"game":{"star_amount":1}})");
    Script s;
    s.add("tap Pack_a3/UnlockButton");
    s.add("frames 2");
    s.add("tap WatchButton");
    s.add("frames 2");
    s.openLevel("a3", 1);
    s.add("board solve");
    s.add("wait 1.2");
    const int page = s.add("dump");
    s.add("tap LastOne/BackButton");
    s.add("wait 0.4");
    const int list = s.add("dump");
    const int state = s.add("state");
    const GameRun r = run(s);

    EXPECT_FALSE(GameRun::visible(r.answer(page), "NextButton"));
    EXPECT_TRUE(GameRun::visible(r.answer(page), "LastOne/BackButton"));
    EXPECT_EQ(GameRun::text(r.answer(page), "LastOne/Title"), "Pack complete!");
    EXPECT_EQ(GameRun::text(r.answer(page), "LastOne/Message"),
              "Collect 5 stars to open Alpha Four. You have 2.");
    EXPECT_EQ(r.state(state)["screen"], "pack_levels");
    EXPECT_EQ(GameRun::text(r.answer(list), "pack_levels/PackName"), "Alpha Three");
}

// The shipped content: the second pack of a bundle opens by its video, the third says that it
// waits for the second and the fourth how many stars it needs.
TEST_F(EndToEnd, TheShippedPacksOpenAsTheirCardsSay) {
    launchOnce();
    Script s;
    const int home = s.add("dump");
    s.add("tap Pack_b1p03");
    s.add("frames 2");
    const int toast = s.add("dump");
    s.add("tap Pack_b1p02");
    s.add("frames 2");
    const int popup = s.add("dump");
    s.add("tap WatchButton");
    s.add("frames 2");
    s.add("tap Pack_b1p02");
    s.add("wait 0.4");
    const int list = s.add("state");
    const GameRun r = run(s, false);

    EXPECT_EQ(GameRun::text(r.answer(home), "Pack_b1p04/Need"), "Needs 120 stars");
    EXPECT_EQ(GameRun::text(r.answer(home), "Pack_b1p03/Need"), "Finish Warm Up first");
    EXPECT_TRUE(GameRun::visible(r.answer(home), "Pack_b1p02/UnlockButton"));
    EXPECT_EQ(GameRun::text(r.answer(toast), "Toast/Bar/Text"),
              "Finish Warm Up to open Stepping Stones.");
    EXPECT_EQ(GameRun::text(r.answer(popup), "UnlockPopup/Panel/Message"),
              "Watch a short video to open Warm Up now, or finish First Steps.");
    EXPECT_EQ(r.state(list)["screen"], "pack_levels");
}

// The next pack's flag is written with the completion: quitting before the complete page keeps
// it open.
TEST_F(EndToEnd, QuittingRightAfterFinishingAPackKeepsTheNextPackOpen) {
    launchOnce();
    writeSave(R"({"game":{"last_completed":[{"pack_id":"a1","last_completed_level":0}],)"
              R"("level_statuses":[{"pack_id":"a1","level_statuses":"0_1"}],"star_amount":1}})");
    Script first;
    first.openLevel("a1", 2);
    first.add("board solve");
    first.add("wait 0.3");
    first.add("quit");
    run(first);

    Script second;
    const int home = second.add("dump");
    const GameRun r = run(second);
    EXPECT_FALSE(GameRun::visible(r.answer(home), "Pack_a2/UnlockButton"));
    EXPECT_EQ(GameRun::text(r.answer(home), "Pack_a2/Progress/ProgressText"), "0 / 2");
}

// How often the log tells that a level was left.
int ExitReports(const std::string& log) {
    int count = 0;
    for (size_t at = log.find("OnLevelExit: level"); at != std::string::npos;
         at = log.find("OnLevelExit: level", at + 1))
        ++count;
    return count;
}

// The back button, the back key and the complete popup's level list each report the exit once.
TEST_F(EndToEnd, LeavingALevelReportsTheExitOnceByEveryWayOut) {
    launchOnce();
    struct Case {
        const char* way;
        std::vector<std::string> leave;
    };
    const Case cases[] = {
        {"back key", {"key back"}},
        {"back button", {"tap TopBar/BackButton"}},
        {"level list after a win", {"board solve", "wait 1.2", "tap Normal/BackButton"}},
    };
    for (const Case& c : cases) {
        Script s;
        s.openLevel("a1", 1);
        for (const auto& line : c.leave) s.add(line);
        s.add("wait 0.4");
        const int state = s.add("state");
        const GameRun r = run(s);
        EXPECT_EQ(r.state(state)["screen"], "pack_levels") << c.way;
        EXPECT_EQ(ExitReports(r.log), 1) << c.way;
    }
}

// The back key closes the topmost popup, plain or framework, and does nothing else.
TEST_F(EndToEnd, TheBackKeyClosesOnlyTheTopmostPopup) {
    launchOnce();
    Script s;
    s.add("tap Pack_a3/UnlockButton");
    s.add("frames 2");
    s.add("key back");
    s.add("wait 0.4");
    const int home = s.add("state");
    const int closed = s.add("dump");
    s.add("tap Pack_a1");
    s.add("wait 0.4");
    s.add("tap Level1");
    s.add("frames 2");
    s.add("key back");
    s.add("wait 0.4");
    const int list = s.add("state");
    const int confirm = s.add("dump");
    const GameRun r = run(s);

    EXPECT_EQ(r.state(home)["screen"], "bundles");  // the game did not quit
    EXPECT_FALSE(GameRun::visible(r.answer(closed), "UnlockPopup/Panel"));
    EXPECT_EQ(r.state(list)["screen"], "pack_levels");  // the list was not left
    EXPECT_FALSE(GameRun::visible(r.answer(confirm), "LevelConfirm/Panel"));
}

// Leaving within the second after a win: no complete page over the list, and the state no
// longer tells of the level.
TEST_F(EndToEnd, AQuickExitAfterAWinOpensNoCompletePage) {
    launchOnce();
    Script s;
    s.openLevel("a1", 1);
    s.add("board solve");
    const int won = s.add("state");
    s.add("key back");
    s.add("wait 1.5");
    const int list = s.add("dump");
    const int state = s.add("state");
    const GameRun r = run(s);

    EXPECT_EQ(r.state(won)["complete"], true);
    EXPECT_FALSE(GameRun::visible(r.answer(list), "LevelComplete/Panel"));
    EXPECT_EQ(r.state(state)["screen"], "pack_levels");
    EXPECT_EQ(r.state(state)["complete"], false);
    EXPECT_TRUE(r.state(state)["level"].is_null());
    EXPECT_EQ(r.state(state)["stars"], 1);
    EXPECT_NE(r.log.find("OnLevelWin: level 1"), std::string::npos);  // the win is still told
}

// "Reset progress" during the first launch: the guide does not come again, the sound switches
// stay and a pack opened by its video is shut again.
TEST_F(EndToEnd, ResetProgressKeepsTheSoundSwitchesAndShutsThePacksAgain) {
    Script s;
    s.add("wait 0.5");
    const int guide = s.add("state");
    s.add("key back");
    s.add("wait 0.5");
    s.add("tap MusicButton");
    s.add("tap Pack_a3/UnlockButton");
    s.add("frames 2");
    s.add("tap WatchButton");
    s.add("frames 2");
    const int opened = s.add("dump");
    s.add("tap ResetProgressButton");
    s.add("wait 0.4");
    s.add("tap reset_progress/Panel/ConfirmButton");
    s.add("wait 1");
    const int after = s.add("state");
    const int home = s.add("dump");
    const GameRun r = run(s);

    EXPECT_EQ(r.state(guide)["playing"], 0);
    EXPECT_FALSE(GameRun::visible(r.answer(opened), "Pack_a3/UnlockButton"));
    EXPECT_EQ(r.state(after)["screen"], "bundles");
    EXPECT_EQ(GameRun::text(r.answer(home), "MusicButton/Label"), "Music off");
    EXPECT_EQ(GameRun::text(r.answer(home), "SoundButton/Label"), "Sound on");
    EXPECT_TRUE(GameRun::visible(r.answer(home), "Pack_a3/UnlockButton"));
}

TEST_F(EndToEnd, ABrokenSaveFileIsKeptAsideAndTheGameStartsWithoutIt) {
    launchOnce();
    struct Case {
        const char* save;
        bool keptAside;
        int stars;
    };
    const Case cases[] = {
        {"{not json", true, 0},
        {R"({"game":{"star_amount":"x","last_completed":[{"pack_id":"gone","last_completed_level":3},)"
         R"({"pack_id":"a1","last_completed_level":99}],"level_statuses":[{"pack_id":"a1","level_statuses":"0_1_9"}]},)"
         R"("sound_manager":{"is_music_on":7}})",
         false, 0},
        {R"({"game":{"star_amount":4,"level_save_datas":[{"id":"a1l1","placed_line_segments":[[99,99,1]],"num_moves":3}]}})",
         false, 4},
        {R"({"game":{"star_amount":-1000000}})", false, 0},
    };
    for (const Case& c : cases) {
        writeSave(c.save);
        Script s;
        const int state = s.add("state");
        s.openLevel("a1", 1);
        const int play = s.add("state");
        const GameRun r = run(s);
        EXPECT_EQ(r.state(state)["stars"], c.stars) << c.save;
        EXPECT_EQ(r.state(play)["screen"], "game") << c.save;
        bool aside = false;
        for (const auto& e : std::filesystem::directory_iterator(data()))
            if (e.path().filename().string().rfind("save.json.broken-", 0) == 0) {
                aside = true;
                std::filesystem::remove(e.path());
            }
        EXPECT_EQ(aside, c.keptAside) << c.save;
    }
}

}  // namespace
}  // namespace lumo::test
