// End to end: the real game, driven by the automation driver on the injectable clock, against a
// real lumo-sandbox the test starts: the check-in calendar across days and the wallet.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/formats/Json.h"
#include "flow/GameRun.h"
#include "support/HostedGame.h"
#include "support/SandboxProcess.h"
#include "ui/TempDir.h"

namespace lumo::test {
namespace {

namespace fs = std::filesystem;

const std::string kFixtureAssets = LUMO_TEST_FIXTURES "/flow/assets";
const std::string kCalendar = "DailyCanvasOversea";

bool HasWindow(const engine::Json& state, const std::string& name) {
    const auto windows = state.find("windows");
    if (windows == state.end() || !windows->is_array()) return false;
    for (const auto& w : *windows)
        if (w == name) return true;
    return false;
}

class CheckInEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(sandbox.running()) << "lumo-sandbox did not start"; }

    // The amounts credited so far, oldest first (every device: each run logs in anew).
    std::vector<long long> credits() const {
        std::vector<long long> out;
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(sandbox.dbPath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) !=
            SQLITE_OK) {
            ADD_FAILURE() << "cannot open the ledger";
            sqlite3_close(db);
            return out;
        }
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "SELECT amount FROM entries ORDER BY id", -1, &statement, nullptr);
        while (statement && sqlite3_step(statement) == SQLITE_ROW)
            out.push_back(sqlite3_column_int64(statement, 0));
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return out;
    }

    // One run of the game on the same data folder, at local time `now`.
    GameRun run(const std::vector<std::string>& script, const std::string& now) {
        const std::vector<std::string> extra = {
            "--deployment", sandbox.deploymentPath(), "--assets", kFixtureAssets, "--now", now};
        GameRun result = RunGame(dir.path() / "data", script, extra);
        EXPECT_EQ(result.exitCode, 0) << result.log;
        return result;
    }

    SandboxProcess sandbox;
    TempDir dir;
};

// Country "in" (development mode): day d pays table[d] x 5 hundredths x 10 ZED.
constexpr long long kDay1ZED = 50 * 5 * 10;
constexpr long long kDay2ZED = 100 * 5 * 10;
constexpr long long kDay3ZED = 200 * 5 * 10;

TEST_F(CheckInEndToEnd, TheCalendarFollowsTheDaysAndPaysEachDayOnce) {
    // First launch: no reward popup has closed yet, so no calendar.
    GameRun r = run({"frames 3", "wait 0.6", "state"}, "2026-03-01T10:00:00");
    EXPECT_FALSE(HasWindow(r.state(3), kCalendar)) << r.state(3);

    // The next start that day checks in: day 1 pending; the button collects it once.
    r = run({"frames 3", "wait 0.6", "state", "dump", "tap " + kCalendar + "/main/btnNormal",
             "tap " + kCalendar + "/main/btnNormal", "settle", "wait 1", "dump"},
            "2026-03-01T12:00:00");
    ASSERT_TRUE(HasWindow(r.state(3), kCalendar)) << r.log;
    EXPECT_TRUE(GameRun::visible(r.answer(4), "day1/cashNum"));
    EXPECT_TRUE(GameRun::visible(r.answer(4), "btnNormal/Label"));
    EXPECT_TRUE(GameRun::visible(r.answer(9), "day1/gotSymbol"));
    EXPECT_TRUE(GameRun::visible(r.answer(9), "btnGray"));
    EXPECT_EQ(credits(), std::vector<long long>{kDay1ZED});

    // A day later: day 2.
    r = run({"frames 3", "wait 0.6", "state", "dump", "tap " + kCalendar + "/main/btnNormal",
             "wait 1", "settle"},
            "2026-03-02T09:00:00");
    ASSERT_TRUE(HasWindow(r.state(3), kCalendar));
    EXPECT_TRUE(GameRun::visible(r.answer(4), "day2/cashNum"));
    EXPECT_TRUE(GameRun::visible(r.answer(4), "day1/gotSymbol"));
    EXPECT_EQ(credits(), (std::vector<long long>{kDay1ZED, kDay2ZED}));

    // Two runs on one day open it once.
    r = run({"frames 3", "wait 0.6", "state"}, "2026-03-02T20:00:00");
    EXPECT_FALSE(HasWindow(r.state(3), kCalendar));

    // Three days on: days 3 to 5 pending; the button collects day 3 by video.
    r = run({"frames 3", "wait 0.6", "state", "dump", "tap " + kCalendar + "/main/btnNormal",
             "settle", "wait 1", "dump"},
            "2026-03-05T09:00:00");
    ASSERT_TRUE(HasWindow(r.state(3), kCalendar));
    for (const char* day : {"day3", "day4", "day5"})
        EXPECT_TRUE(GameRun::visible(r.answer(4), std::string(day) + "/cashNum")) << day;
    EXPECT_TRUE(GameRun::visible(r.answer(4), "btnNormal/videoIcon"));
    EXPECT_NE(r.log.find("vodeo_daily_recheck_in"), std::string::npos);
    EXPECT_TRUE(GameRun::visible(r.answer(8), "day3/gotSymbol"));
    EXPECT_TRUE(GameRun::visible(r.answer(8), "day4/cashNum"));
    EXPECT_EQ(credits(), (std::vector<long long>{kDay1ZED, kDay2ZED, kDay3ZED}));

    // Past day 7 the cycle starts again at day 1, with nothing collected.
    run({"frames 3", "wait 0.6"}, "2026-03-07T09:00:00");
    r = run({"frames 3", "wait 0.6", "state", "dump"}, "2026-03-08T09:00:00");
    ASSERT_TRUE(HasWindow(r.state(3), kCalendar));
    EXPECT_TRUE(GameRun::visible(r.answer(4), "day1/cashNum"));
    EXPECT_FALSE(GameRun::visible(r.answer(4), "day1/gotSymbol"));
    EXPECT_TRUE(GameRun::visible(r.answer(4), "btnNormal/Label"));
}

TEST_F(CheckInEndToEnd, AClockMovedBackOpensNothingAndTheDriverMovesTheClock) {
    run({"frames 3", "wait 0.6"}, "2026-03-10T10:00:00");
    GameRun r = run({"frames 3", "wait 0.6", "state", "clock +1d"}, "2026-03-10T11:00:00");
    ASSERT_TRUE(HasWindow(r.state(3), kCalendar));
    EXPECT_EQ(r.answer(4)["now"], "2026-03-11T11:00:00");
    r = run({"frames 3", "wait 0.6", "state"}, "2026-03-08T10:00:00");
    EXPECT_FALSE(HasWindow(r.state(3), kCalendar));
    EXPECT_NE(r.log.find("before the last check-in on 2026-03-10"), std::string::npos);
}

TEST_F(CheckInEndToEnd, TheWalletShowsTheLedgerAsMoneyAndItsSwitchesSurviveARestart) {
    run({"frames 3", "wait 0.6"}, "2026-04-01T10:00:00");
    // Day 1 collected; its reward popup, opened when the server's credit is in, closed by its
    // close button (revealed after 3 s). Frames take no time to speak of, so the script waits
    // for the answer rather than counting on it to come within some frames.
    GameRun r = run({"frames 3", "wait 0.6", "tap " + kCalendar + "/main/btnNormal", "settle",
                     "wait 3.5", "tap closeBtn", "wait 0.5", "tap " + kCalendar + "/main/Hide",
                     "wait 0.4", "tap Header/cashBalance", "wait 1", "state", "dump",
                     "tap switchMusic", "tap switchSound", "frames 2", "dump"},
                    "2026-04-01T11:00:00");
    ASSERT_TRUE(HasWindow(r.state(12), "WalletCanvas")) << r.log;
    // Day 1 credited 2500 ZED: ₹2.5 in the wallet, as the ledger holds it.
    EXPECT_EQ(credits(), std::vector<long long>{kDay1ZED});
    // The money text of the ledger's 2500 ZED in India (after the label of text 26).
    const std::string shown = GameRun::text(r.answer(13), "textCashBalance");
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.substr(shown.size() - 3), "2.5") << shown;
    EXPECT_EQ(r.state(12)["balance"], kDay1ZED);
    // Off host the remote speed-up switch reads 0: no speed-up button.
    EXPECT_FALSE(GameRun::visible(r.answer(13), "speedBtn/SpeedWithdraw"));
    EXPECT_TRUE(GameRun::visible(r.answer(17), "switchMusic/off"));
    EXPECT_TRUE(GameRun::visible(r.answer(17), "switchSound/off"));

    // The save file keeps the choice; the next start plays silently and the wallet says so.
    const std::string save = TempDir::read(dir.path() / "data" / "save.json");
    EXPECT_NE(save.find(R"("is_music_on":false)"), std::string::npos) << save;
    EXPECT_NE(save.find(R"("is_sound_effects_on":false)"), std::string::npos) << save;
    r = run({"frames 3", "wait 0.6", "tap Header/cashBalance", "wait 1", "dump"},
            "2026-04-01T12:00:00");
    EXPECT_TRUE(GameRun::visible(r.answer(5), "switchMusic/off"));
    EXPECT_TRUE(GameRun::visible(r.answer(5), "switchSound/off"));
}

// Hosted, with the host's remote speed-up switch on: the wallet offers 50 speed-ups; one by
// video credits the ledger once and the count left, 49, survives a restart.
TEST_F(CheckInEndToEnd, TheSpeedUpByVideoCreditsTheLedgerAndCountsDownFromFifty) {
    // The shipped assets: the wallet's texts come from their tables. The first start is in
    // development mode.
    ASSERT_EQ(RunGame(dir.path() / "data", {"frames 3", "wait 0.6"},
                      {"--deployment", sandbox.deploymentPath(), "--now", "2026-04-01T10:00:00"})
                  .exitCode,
              0);
    const std::string device = "speed-device";
    const auto session = LoginThroughApi(sandbox.deploymentPath(), device);
    ASSERT_TRUE(session) << "lumo-api login failed";
    HostedGame host;
    host.dataDir = dir.path() / "data";
    host.deploymentPath = sandbox.deploymentPath();
    host.extraArgs = {"--now", "2026-04-01T11:00:00"};
    host.userInfo = HostedGame::UserInfo("us", device, *session);
    host.remoteConfig = {{"remote_speed_up_withdrawal", "1"}};
    const std::vector<std::string> open = {"frames 3",
                                           "wait 2",
                                           "tap " + kCalendar + "/main/Hide",
                                           "wait 0.5",
                                           "tap Header/cashBalance",
                                           "wait 1"};
    std::vector<std::string> script = open;
    script.insert(script.end(), {"dump",  // line 7
                                 "tap speedBtn/SpeedWithdraw", "wait 1", "settle", "wait 0.5",
                                 "dump"});  // line 12
    GameRun r = host.Run(script);
    ASSERT_EQ(r.exitCode, 0) << r.log;
    EXPECT_TRUE(GameRun::visible(r.answer(7), "speedBtn/SpeedWithdraw")) << r.log;
    EXPECT_EQ(GameRun::text(r.answer(7), "textSpeedTimes"), "Speed-ups left 50");
    EXPECT_EQ(GameRun::text(r.answer(12), "textSpeedTimes"), "Speed-ups left 49") << r.log;
    EXPECT_EQ(sandbox.CountEntries(device, "cash"), 1);
    const std::int64_t credited = sandbox.Balance(device);
    EXPECT_GT(credited, 0);
    // The wallet shows what the ledger holds: "$" and the credited ZED as dollars.
    const std::string shown = GameRun::text(r.answer(12), "textCashBalance");
    EXPECT_NE(shown.find('$'), std::string::npos) << shown;

    host.extraArgs = {"--now", "2026-04-01T12:00:00"};
    script = open;
    script.push_back("dump");
    r = host.Run(script);
    EXPECT_EQ(GameRun::text(r.answer(7), "textSpeedTimes"), "Speed-ups left 49") << r.log;
    EXPECT_EQ(sandbox.CountEntries(device, "cash"), 1);
}

// Fake mode: no header, no cash entry, and the wallet cannot be opened.
TEST_F(CheckInEndToEnd, FakeModeHidesTheHeaderAndOpensNoWallet) {
    run({"frames 3", "wait 0.6"}, "2026-04-01T10:00:00");
    const auto session = LoginThroughApi(sandbox.deploymentPath(), "fake-device");
    ASSERT_TRUE(session) << "lumo-api login failed";
    HostedGame host;
    host.dataDir = dir.path() / "data";
    host.deploymentPath = sandbox.deploymentPath();
    host.extraArgs = {"--assets", kFixtureAssets, "--now", "2026-04-02T10:00:00"};
    host.userInfo = HostedGame::UserInfo("us", "fake-device", *session, /*fake=*/true);
    host.remoteConfig = {{"remote_speed_up_withdrawal", "1"},
                         {"remote_activity_lottery_entry_on", "1"}};
    const GameRun r =
        host.Run({"frames 3", "wait 2", "dump", "tap Header/cashBalance", "wait 1", "state"});
    ASSERT_EQ(r.exitCode, 0) << r.log;
    for (const char* entry :
         {"Header/cashBalance", "DailyEntry", "LotteryEntry", "NewbieWithdrawEntry"})
        EXPECT_FALSE(GameRun::visible(r.answer(3), entry)) << entry;
    EXPECT_FALSE(r.answer(4).value("ok", true));
    // A new day, yet no calendar either.
    EXPECT_TRUE(r.state(6)["windows"].empty()) << r.state(6);
}

}  // namespace
}  // namespace lumo::test
