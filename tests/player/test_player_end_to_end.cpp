// End to end: the real game, driven by the automation driver, on fresh data directories and the
// injectable clock (--now, the driver's clock command); the reward layer against a real
// lumo-sandbox on loopback whose ledger the test reads back.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/formats/Json.h"
#include "engine/storage/PrefsStore.h"
#include "flow/GameRun.h"
#include "support/SandboxProcess.h"
#include "ui/TempDir.h"

namespace lumo::test {
namespace {

namespace fs = std::filesystem;

const std::string kFixtureAssets = LUMO_TEST_FIXTURES "/flow/assets";
constexpr const char* kThursday = "2026-12-24T10:00:00";

std::string TextOf(const GameRun& run, int line) {
    const auto answer = run.answer(line);
    return answer.value("text", std::string());
}

// The claims of the sandbox's ledger, oldest first.
std::vector<std::string> Claims(const std::string& dbPath) {
    std::vector<std::string> out;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return out;
    }
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT IFNULL(claim, '') FROM entries ORDER BY id", -1, &statement,
                       nullptr);
    while (statement && sqlite3_step(statement) == SQLITE_ROW)
        out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return out;
}

// The newbie task count of hints used (task 3), as the game stored it.
int HintsTaskCount(const fs::path& data) {
    std::string error;
    auto prefs = engine::PrefsStore::open((data / "prefs.sqlite").string(), error);
    return prefs ? prefs->getInt("TASK_TYPE_COUNT_3", 0) : -1;
}

// A data folder on Thursday against a sandbox of its own, past its first launch (the guide), so
// the next launch is an ordinary one.
struct SandboxedPlayer {
    SandboxProcess sandbox;
    TempDir dir;
    fs::path data = dir.path() / "data";
    std::vector<std::string> extra = {"--now",        kThursday,      "--assets",
                                      kFixtureAssets, "--deployment", sandbox.deploymentPath()};

    bool FirstLaunch() const { return RunGame(data, {"frames 3", "settle"}, extra).exitCode == 0; }
};

TEST(PlayerEndToEnd, HintsInTheDailyPuzzleCountForNoNewbieTask) {
    SandboxedPlayer player;
    ASSERT_TRUE(player.sandbox.running()) << "lumo-sandbox did not start";
    ASSERT_TRUE(player.FirstLaunch());
    const fs::path& data = player.data;
    const std::vector<std::string>& extra = player.extra;
    const int before = HintsTaskCount(data);
    ASSERT_GE(before, 0);
    const GameRun r =
        RunGame(data,
                {"frames 3", "settle", "wait 0.5", "tap DailyCanvasOversea/main/Hide", "daily play",
                 "wait 0.5", "tap HintButton", "frames 2", "tap HintButton", "frames 2", "player"},
                extra);
    ASSERT_EQ(r.exitCode, 0) << r.log;
    ASSERT_EQ(r.answer(11)["player"]["daily"]["playing"], true) << r.answer(11);
    EXPECT_EQ(HintsTaskCount(data), before) << r.log;
}

TEST(PlayerEndToEnd, TheDailyLevelIsTheSameInTwoFreshDataDirectoriesAndAnotherTheNextDay) {
    TempDir dir;
    const std::vector<std::string> script = {"frames 3", "daily level", "clock +1d", "daily level",
                                             "player"};
    const std::vector<std::string> extra = {"--now", kThursday, "--assets", kFixtureAssets};
    const GameRun a = RunGame(dir.path() / "a", script, extra);
    const GameRun b = RunGame(dir.path() / "b", script, extra);
    ASSERT_EQ(a.exitCode, 0) << a.log;
    ASSERT_EQ(b.exitCode, 0) << b.log;
    EXPECT_EQ(a.answer(2).value("date", ""), "2026-12-24") << a.answer(2);
    EXPECT_EQ(a.answer(4).value("date", ""), "2026-12-25") << a.answer(4);
    ASSERT_FALSE(TextOf(a, 2).empty());
    EXPECT_EQ(TextOf(a, 2), TextOf(b, 2));
    EXPECT_EQ(TextOf(a, 4), TextOf(b, 4));
    EXPECT_NE(TextOf(a, 2), TextOf(a, 4));
    // Thursday's board is 8 x 8, Friday's 9 x 9.
    EXPECT_EQ(a.answer(5)["player"]["daily"]["rows"], 9);
    EXPECT_EQ(a.answer(5)["player"]["daily"]["level"], "daily-2026-12-25");

    // Its file passes the level tool's check, as a shipped level does.
    for (int line : {2, 4}) {
        const fs::path file = dir.path() / ("daily" + std::to_string(line) + ".txt");
        std::ofstream(file, std::ios::binary) << TextOf(a, line);
        const std::string command = std::string(LUMO_BINARY_DIR "/tools/lumo-levels check ") +
                                    file.string() + " > /dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
    }
}

TEST(PlayerEndToEnd, SolvingTheDailyRaisesTheStreakOnceSendsNoRewardAndSurvivesARestart) {
    SandboxedPlayer player;
    ASSERT_TRUE(player.sandbox.running()) << "lumo-sandbox did not start";
    // The first launch plays the guide; the next is an ordinary one.
    ASSERT_TRUE(player.FirstLaunch());
    const SandboxProcess& sandbox = player.sandbox;
    const fs::path& data = player.data;
    const std::vector<std::string>& extra = player.extra;
    const std::vector<std::string> script = {
        "frames 3",                          // 1
        "settle",                            // 2
        "wait 0.5",                          // 3
        "tap DailyCanvasOversea/main/Hide",  // 4: the check-in calendar of the new day
        "daily play",                        // 5
        "wait 0.5",                          // 6
        "state",                             // 7
        "player",                            // 8
        "board solve",                       // 9
        "wait 1.2",                          // 10
        "state",                             // 11
        "player",                            // 12
        "key back",                          // 13
        "daily play",                        // 14: the same day again
        "wait 0.5",                          // 15
        "board solve",                       // 16
        "wait 1.2",                          // 17
        "settle",                            // 18
        "player"};                           // 19
    const GameRun r = RunGame(data, script, extra);
    ASSERT_EQ(r.exitCode, 0) << r.log;
    EXPECT_EQ(r.answer(5)["ok"], true) << r.answer(5);
    EXPECT_EQ(r.state(7)["screen"], "game");
    EXPECT_EQ(r.state(7)["playing"], 0);
    const auto playing = r.answer(8)["player"];
    EXPECT_EQ(playing["daily"]["playing"], true) << playing;
    EXPECT_EQ(playing["daily"]["streak"], 0);
    EXPECT_EQ(r.state(11)["stars"], r.state(7)["stars"]);
    const auto solved = r.answer(12)["player"];
    EXPECT_EQ(solved["daily"]["streak"], 1) << solved;
    EXPECT_EQ(solved["daily"]["solvedToday"], true);
    EXPECT_EQ(solved["stats"]["levelsSolved"], playing["stats"]["levelsSolved"]);
    EXPECT_EQ(solved["best"]["moves"], r.answer(9)["lines"]) << solved;
    // Once a day.
    const auto again = r.answer(19)["player"];
    EXPECT_EQ(again["daily"]["streak"], 1) << r.answer(19);
    EXPECT_EQ(again["daily"]["solved"], 1);
    // No win reached the reward layer, no level reward was asked for.
    EXPECT_EQ(r.log.find("OnLevelWin"), std::string::npos) << r.log;
    for (const auto& claim : Claims(sandbox.dbPath()))
        EXPECT_EQ(claim.rfind("level:", 0), std::string::npos) << claim;

    // The record is kept across a restart, and the next day the streak still stands.
    const GameRun next = RunGame(data, {"frames 3", "clock +1d", "frames 70", "player"}, extra);
    ASSERT_EQ(next.exitCode, 0) << next.log;
    const auto state = next.answer(4)["player"];
    EXPECT_EQ(state["daily"]["streak"], 1) << state;
    EXPECT_EQ(state["daily"]["solvedToday"], false);
    EXPECT_EQ(state["daily"]["level"], "daily-2026-12-25");
    EXPECT_EQ(state["stats"]["dailySolved"], 1);
    EXPECT_EQ(state["stats"]["bestDailyStreak"], 1);
    EXPECT_GE(state["stats"]["secondsPlayed"].get<int>(), 1);
}

}  // namespace
}  // namespace lumo::test
