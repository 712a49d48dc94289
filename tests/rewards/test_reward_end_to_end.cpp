// End to end: the real game, driven by the automation driver, against a real lumo-sandbox that
// the test starts on loopback with a ledger file the test reads back.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/formats/Json.h"
#include "engine/storage/PrefsStore.h"
#include "flow/GameRun.h"
#include "sdk/rewards/PendingReward.h"
#include "support/HostedGame.h"
#include "support/SandboxProcess.h"
#include "ui/TempDir.h"

namespace lumo::test {
namespace {

namespace fs = std::filesystem;

// Each test here plays scripted launches of the game and then compares three records of the same
// reward: the script's answers, the game's log and the credits in the ledger. A script is a list
// of driver steps, and the checks address an answer by the step's position, counted from 1, so
// adding or removing a step shifts the numbers used further down. Launches within one test share a
// data directory and a sandbox, which is how the tests cover quitting and coming back. The ledger
// and the stored preferences are read after a launch has ended.
const std::string kFixtureAssets = LUMO_TEST_FIXTURES "/flow/assets";

// One credit as read back from the sandbox's database.
struct LedgerEntry {
    std::string reason;
    // Names what was paid for: "newbie" for the newbie box, or "level:" and a zero-based index, so
    // level 3 appears as "level:2". It is empty where the database holds NULL.
    std::string claim;
    // In ZED, the unit the popup log line uses.
    long long amount = 0;
};

// GoogleTest builds a new fixture object per test, so the data directory and the sandbox start
// fresh in each one and no credit carries over between tests. Within a test both live on across
// the launches.
class RewardEndToEnd : public ::testing::Test {
  protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so a sandbox that did not
    // start is reported once instead of as a string of reward failures.
    void SetUp() override { ASSERT_TRUE(sandbox.running()) << "lumo-sandbox did not start"; }
    fs::path ledgerPath() const { return sandbox.dbPath(); }

    // Every credit of the ledger, oldest first.
    std::vector<LedgerEntry> ledger() const {
        // Each call opens its own connection and reads the table again, so a test that needs
        // several checks on the same entries keeps the returned list.
        std::vector<LedgerEntry> out;
        sqlite3* db = nullptr;
        // Opened read-only and without the create flag: the test cannot alter what the sandbox
        // wrote, and a missing file is an error rather than a new, empty database.
        if (sqlite3_open_v2(ledgerPath().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) !=
            SQLITE_OK) {
            ADD_FAILURE() << "cannot open the ledger";
            // SQLite usually hands back a handle even when opening fails, and that handle still
            // has to be closed.
            sqlite3_close(db);
            return out;
        }
        sqlite3_stmt* statement = nullptr;
        // The ids give the order the tests rely on when they call entries[0] the first credit.
        // IFNULL matters because a NULL column comes back as a null pointer, which must not be
        // assigned to a std::string.
        sqlite3_prepare_v2(db, "SELECT reason, IFNULL(claim, ''), amount FROM entries ORDER BY id",
                           -1, &statement, nullptr);
        // The statement stays null if it could not be prepared; the loop is then skipped and the
        // list comes back empty.
        while (statement && sqlite3_step(statement) == SQLITE_ROW) {
            LedgerEntry e;
            // SQLite owns the returned text and may drop it at the next step, so it is copied into
            // the entry straight away.
            e.reason = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
            e.claim = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
            e.amount = sqlite3_column_int64(statement, 2);
            out.push_back(e);
        }
        // The statement goes before the connection, since sqlite3_close refuses to close while a
        // statement is still open.
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return out;
    }
    // Reduces the ledger to its claims, in the same order. Comparing this whole list checks what
    // was paid and how often at once, because a second payment would add another element.
    std::vector<std::string> claims() const {
        std::vector<std::string> out;
        for (const auto& e : ledger()) out.push_back(e.claim);
        return out;
    }

    // Plays one launch to its end. With `fixture` the game gets the small test assets, otherwise
    // its shipped content. Leaving `data` empty selects the directory shared by the launches of
    // this test, so a second call continues from what the first one saved.
    GameRun run(const std::vector<std::string>& script, bool fixture, fs::path data = {}) {
        if (data.empty()) data = dir.path() / "data";
        std::vector<std::string> extra = {"--deployment", sandbox.deploymentPath()};
        if (fixture) extra.insert(extra.end(), {"--assets", kFixtureAssets});
        GameRun result = RunGame(data, script, extra);
        // The check does not stop the test, because a fatal GoogleTest assertion cannot be used in
        // a function that returns a value. The caller still gets the result and carries on.
        EXPECT_EQ(result.exitCode, 0) << result.log;
        return result;
    }
    // Hosted mode: the test is the host (support/HostedGame.h). `messages` are host messages
    // sent three seconds after the user info, once the game scene is up.
    GameRun runHosted(const std::string& userInfo, const std::vector<std::string>& script,
                      std::string& hostLines, const std::vector<std::string>& messages = {}) {
        // Uses the same data directory as run(), so a launch outside hosted mode can prepare the
        // data for a hosted one. Unlike run(), this leaves the exit code for the caller to check.
        HostedGame host;
        host.dataDir = dir.path() / "data";
        host.deploymentPath = sandbox.deploymentPath();
        host.extraArgs = {"--assets", kFixtureAssets};
        host.userInfo = userInfo;
        host.messages = messages;
        GameRun result = host.Run(script);
        // Replaces whatever the caller's string held, so it contains the host calls of this launch
        // alone.
        hostLines = host.hostLines;
        return result;
    }
    // Gives the token and the mac, in that order, for a device signed in to this test's sandbox.
    // The result is empty if the login fails, so callers assert on it before using it.
    std::optional<std::pair<std::string, std::string>> login(const std::string& device) const {
        return LoginThroughApi(sandbox.deploymentPath(), device);
    }
    static int lineOf(const std::vector<std::string>& script, const std::string& marker) {
        for (size_t i = 0; i < script.size(); ++i)
            if (script[i] == marker) return static_cast<int>(i) + 1;
        return 0;
    }
    // Counts plain substring matches, so a needle that is the start of a longer log message counts
    // the longer one too. The search resumes one character on, which means overlapping matches
    // count: "aa" occurs twice in "aaa".
    static size_t count(const std::string& text, const std::string& needle) {
        size_t n = 0;
        for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
            ++n;
        return n;
    }

    // A value the game left in its store (read after the run, with the game gone).
    int storedInt(const std::string& key) const {
        // A key that was not stored reads as 0. So does a store that cannot be opened, but that
        // case also records a failure.
        std::string error;
        auto prefs =
            engine::PrefsStore::open((dir.path() / "data" / "prefs.sqlite").string(), error);
        EXPECT_TRUE(prefs) << error;
        return prefs ? prefs->getInt(key, 0) : 0;
    }
    // Works like storedInt, with an empty string for a missing key.
    std::string storedText(const std::string& key) const {
        std::string error;
        auto prefs =
            engine::PrefsStore::open((dir.path() / "data" / "prefs.sqlite").string(), error);
        EXPECT_TRUE(prefs) << error;
        return prefs ? prefs->getString(key, "") : "";
    }
    // Returns the open windows as JSON text, so a test can look for one name without fixing which
    // other windows are open. Tests that need the exact list compare the JSON array instead.
    static std::string windows(const GameRun& r, int line) {
        return r.state(line)["windows"].dump();
    }

    // Holds the data of the launches under "data"; tests also write a prepared save file there
    // between launches.
    TempDir dir;
    SandboxProcess sandbox;
};

// Solves the guide board on a first launch and tells the two win paths apart by their log lines:
// the box must have been offered once and the ordinary reward popup not at all.
TEST_F(RewardEndToEnd, GuideWinOpensTheNewbieBox) {
    // The shipped content: the first launch plays the guide level.
    const std::vector<std::string> script = {"frames 3", "settle", "wait 0.5", "board solve",
                                             "wait 1.2", "state",  "settle"};
    const GameRun r = run(script, false);
    EXPECT_EQ(r.state(6)["playing"], 0);
    EXPECT_EQ(count(r.log, "OnLevelWin: box reward (newbie guide)"), 1u) << r.log;
    // A win that took both paths would still satisfy the check above, so the absence of the popup
    // is checked as well.
    EXPECT_EQ(count(r.log, "OnLevelWin: reward popup"), 0u);
    // The guide sends no level reward.
    for (const auto& claim : claims()) EXPECT_EQ(claim.rfind("level:", 0), std::string::npos);
}

// Follows one ordinary win through the ledger, the window list and the log.
TEST_F(RewardEndToEnd, WinOfPlayingLevelOneSendsIndexZeroAndShowsThePopupASecondLater) {
    run({"frames 3", "settle"}, true);  // the first launch, so the next is none
    // The second run is a new check-in day: its calendar is closed first.
    const std::vector<std::string> script = {"frames 3",
                                             "settle",
                                             "wait 0.5",
                                             "tap DailyCanvasOversea/main/Hide",
                                             "tap Pack_a1",
                                             "wait 0.4",
                                             "tap Level1",
                                             "frames 2",
                                             "tap LevelConfirm/Panel/PlayButton",
                                             "wait 0.4",
                                             "state",
                                             "board solve",
                                             "wait 1.02",
                                             "settle",
                                             "state",
                                             "wait 1.1",
                                             "state"};
    const GameRun r = run(script, true);
    EXPECT_EQ(r.state(11)["playing"], 1);
    // Step 14 is the settle before the ledger matters, so a settle that failed shows up here and
    // not just as a missing credit.
    EXPECT_EQ(r.answer(14)["ok"], true) << r.answer(14);
    const auto entries = ledger();
    // Fatal because the lines below index the first entry; going on with an empty list would read
    // past its end.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].claim, "level:0");
    EXPECT_GT(entries[0].amount, 0);
    // Not open when the answer has just come, open one second later.
    EXPECT_EQ(r.state(15)["windows"], engine::Json::array()) << r.answer(15);
    EXPECT_EQ(r.state(17)["windows"], engine::Json::array({"CommonReward"})) << r.answer(17);
    // The expected text is built from the ledger's amount, so the test needs no fixed reward size
    // and proves that the popup announces what was really credited.
    const std::string shown =
        "OnLevelWin: reward popup for " + std::to_string(entries[0].amount) + " ZED";
    EXPECT_EQ(count(r.log, shown), 1u) << r.log;
}

// Accepts the newbie box and checks the single credit against both the money text in the popup and
// the balance in the game's state.
TEST_F(RewardEndToEnd, OpeningTheNewbieBoxShowsItsRewardAsMoneyForIndiaOnce) {
    // Development mode makes up a player in "in"; the guide win offers the newbie box.
    const std::vector<std::string> script = {"frames 3",
                                             "settle",
                                             "wait 0.5",
                                             "board solve",
                                             "wait 1.2",
                                             "settle",
                                             "state",  // line 7: the box is open
                                             "tap BoxReward/main/OnAccept",
                                             "settle",
                                             "frames 2",
                                             "state",  // line 11: the popup shows the reward
                                             "dump"};
    const GameRun r = run(script, false);
    EXPECT_EQ(r.state(7)["windows"], engine::Json::parse(R"(["BoxReward"])")) << r.log;
    EXPECT_EQ(r.state(11)["windows"], engine::Json::parse(R"(["CommonReward"])")) << r.log;
    const auto entries = ledger();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_GT(entries[0].amount, 0);
    // ZED to money at 10 a paisa: the amount / 1000 rupees, without trailing zeros.
    const long long paise = entries[0].amount / 10;
    std::string money = std::to_string(paise / 100);
    // Whole rupees get no decimal point at all: 12000 ZED show as "12".
    if (paise % 100 != 0) {
        char cents[4];
        // The padding to two digits keeps small fractions right: 1050 ZED are 105 paise, and the
        // remainder 5 has to become "05" to give "1.05". Trailing zeros are then cut, so 12300 ZED
        // give "12.3".
        std::snprintf(cents, sizeof cents, "%02lld", paise % 100);
        std::string c = cents;
        while (!c.empty() && c.back() == '0') c.pop_back();
        money += "." + c;
    }
    EXPECT_EQ(GameRun::text(r.answer(12), "CommonReward/main/cashAmount"), "₹" + money);
    // The box is the only credit in this ledger, so its amount has to be the whole balance.
    EXPECT_EQ(r.state(11)["balance"], entries[0].amount);
}

// Presses the obtain button twice in a row and expects one extra credit from it. The windows are
// checked before the press, while the cash flies and after everything has closed.
TEST_F(RewardEndToEnd, DoublingByVideoFliesTwiceAndTheLedgerGrowsByTheAmountOnceMore) {
    run({"frames 3", "settle"}, true);
    const std::vector<std::string> script = {"frames 3",
                                             "settle",
                                             "wait 0.5",
                                             "tap DailyCanvasOversea/main/Hide",
                                             "tap Pack_a1",
                                             "wait 0.4",
                                             "tap Level1",
                                             "frames 2",
                                             "tap LevelConfirm/Panel/PlayButton",
                                             "wait 0.4",
                                             "board solve",
                                             "wait 1.1",
                                             "settle",
                                             "wait 1.1",
                                             "state",  // line 13: the popup is open
                                             "tap CommonReward/main/OnObtain",
                                             "tap CommonReward/main/OnObtain",
                                             "settle",  // the fly waits for the doubling's credit
                                             "state",   // line 17: the fly runs
                                             "dump",
                                             "wait 2.2",
                                             "settle",
                                             "frames 2",
                                             "state"};  // line 22: closed and refreshed
    const GameRun r = run(script, true);
    EXPECT_EQ(r.state(15)["windows"], engine::Json::parse(R"(["CommonReward"])")) << r.log;
    // The popup is still open under the fly at this point; both are gone at step 24.
    EXPECT_EQ(r.state(19)["windows"], engine::Json::parse(R"(["CommonReward","CashIncreaseFly"])"));
    const auto entries = ledger();
    // One entry is the level reward and the other the doubling. A second press that was also paid
    // would make three.
    ASSERT_EQ(entries.size(), 2u) << r.log;
    EXPECT_EQ(entries[0].claim, "level:0");
    EXPECT_EQ(entries[1].amount, entries[0].amount);  // credited once more, not twice
    EXPECT_EQ(r.state(24)["windows"], engine::Json::array());
    // The balance has to include both credits: a reward of 500 doubled this way leaves 1000.
    EXPECT_EQ(r.state(24)["balance"], entries[0].amount + entries[1].amount);
}

// Compares the drawn rectangles in a dump taken while the fly is running. The last wait decides
// what is seen: 0.75 s is just past the 0.70 s the first icon needs to arrive.
TEST_F(RewardEndToEnd, TheCashFliesToTheBalanceWhereTheHeaderDrawsIt) {
    run({"frames 3", "settle"}, true);
    const GameRun r =
        run({"frames 3", "settle", "wait 0.5", "tap DailyCanvasOversea/main/Hide", "tap Pack_a1",
             "wait 0.4", "tap Level1", "frames 2", "tap LevelConfirm/Panel/PlayButton", "wait 0.4",
             "board solve", "wait 1.1", "settle", "wait 1.1", "tap CommonReward/main/OnObtain",
             "settle",     // the doubling's credit starts the fly
             "state",      // line 17
             "wait 0.75",  // the first icon has arrived (0.05 s + 0.65 s)
             "dump"},      // line 19
            true);
    // Fatal, because the fly's objects looked up below exist to be measured only if its window is
    // open.
    ASSERT_EQ(r.state(17)["windows"], engine::Json::parse(R"(["CommonReward","CashIncreaseFly"])"))
        << r.log;
    const engine::Json dump = r.answer(19);
    const engine::Json* balance = GameRun::object(dump, "cashBalance");
    const engine::Json* icon = GameRun::object(dump, "CashIncreaseFly/main/icon0");
    const engine::Json* counter = GameRun::object(dump, "CashIncreaseFly/main/cashAmountArea");
    // An object that was not found is a null pointer, so all three are checked before they are
    // dereferenced.
    ASSERT_TRUE(balance && icon && counter) << dump.dump();
    // The middle of a rectangle along one axis: x 100 and w 40 give 120. Centres are compared
    // because the icon and the balance need not be the same size. The tolerance of 2 absorbs small
    // layout differences.
    const auto centre = [](const engine::Json& o, const char* axis, const char* extent) {
        return o["rect"][axis].get<double>() + o["rect"][extent].get<double>() / 2;
    };
    EXPECT_NEAR(centre(*icon, "x", "w"), centre(*balance, "x", "w"), 2.0)
        << (*icon).dump() << (*balance).dump();
    EXPECT_NEAR(centre(*icon, "y", "h"), centre(*balance, "y", "h"), 2.0) << dump.dump();
    // The counter has landed below the balance, clear of it.
    EXPECT_NEAR(centre(*counter, "x", "w"), centre(*balance, "x", "w"), 2.0) << dump.dump();
    const double balanceTop = (*balance)["rect"]["y"].get<double>();
    const double counterTop = (*counter)["rect"]["y"].get<double>();
    const double balanceBottom = balanceTop + (*balance)["rect"]["h"].get<double>();
    const double counterBottom = counterTop + (*counter)["rect"]["h"].get<double>();
    // The two must not overlap vertically, and touching edges pass. With the balance from 10 to
    // 50, a counter starting at 50 is accepted, while one from 49 to 80 is not.
    EXPECT_TRUE(counterTop >= balanceBottom || counterBottom <= balanceTop) << dump.dump();
}

// Wins level 2 and then level 3 in one launch, so an ordinary reward and a box follow each other.
// The box is not accepted here, which is why level 3 leaves no claim.
TEST_F(RewardEndToEnd, WinOfPlayingLevelThreeOpensTheBoxAndSendsNoLevelReward) {
    run({"frames 3", "settle"}, true);
    // Level 1 won before: level 2 is next, and finishing it opens a2, whose first level is 3.
    TempDir::write(
        dir.path() / "data" / "save.json",
        R"({"game":{"last_completed":[{"pack_id":"a1","last_completed_level":0}],)"
        R"("level_statuses":[{"pack_id":"a1","level_statuses":"0_1"}],"star_amount":1}})");
    // The popup of level 2 has to be closed before NextButton can be reached, hence the long wait
    // and the tap on closeBtn ahead of it.
    const std::vector<std::string> script = {"frames 3",
                                             "settle",
                                             "wait 0.5",
                                             "tap DailyCanvasOversea/main/Hide",
                                             "tap Pack_a1",
                                             "wait 0.4",
                                             "tap Level2",
                                             "frames 2",
                                             "tap LevelConfirm/Panel/PlayButton",
                                             "wait 0.4",
                                             "board solve",
                                             "wait 1.2",
                                             "settle",
                                             "wait 4.5",  // the reward popup covers the page
                                             "tap CommonReward/main/closeBtn",
                                             "wait 0.4",
                                             "tap NextButton",
                                             "wait 0.4",
                                             "state",  // line 19
                                             "board solve",
                                             "wait 1.2",
                                             "settle",
                                             "wait 1.2",
                                             "settle"};
    const GameRun r = run(script, true);
    EXPECT_EQ(r.state(19)["playing"], 3) << r.log;
    EXPECT_EQ(count(r.log, "OnLevelWin: box reward"), 1u) << r.log;
    // The needle above also matches the guide's message, so this second count shows that the one
    // box was not the guide's.
    EXPECT_EQ(count(r.log, "OnLevelWin: box reward (newbie guide)"), 0u);
    // Level 2 was paid (index 1); level 3 asked for nothing.
    EXPECT_EQ(claims(), std::vector<std::string>{"level:1"});
}

// Hosted, signed in as a device the sandbox knows: fake mode grants nothing and opens nothing,
// the same run outside fake mode is paid (so the first half cannot pass by a refused request).
TEST_F(RewardEndToEnd, FakeModeSendsNoRewardRequestAndOpensNoWindow) {
    run({"frames 3", "settle"}, true);  // dev mode once: the next launch is none
    const auto session = login("hosted-device");
    ASSERT_TRUE(session) << "lumo-api login failed";
    // Fake mode has to come first. Both passes share one ledger, and a paid pass before it would
    // leave "level:0" there and break the check for no claims.
    for (const bool fake : {true, false}) {
        SCOPED_TRACE(fake);
        engine::Json info = engine::Json::object();
        info["fake"] = fake;
        // Both passes carry the same valid session, so the fake flag is the one thing that differs
        // between them.
        info["environment"] = {{"isOversea", true},
                               {"deviceCountry", "us"},
                               {"deviceId", "hosted-device"},
                               {"token", session->first},
                               {"mac", session->second}};
        std::string host;
        // Hosted runs are paced in real time: two seconds let the user info load the game scene
        // even on a loaded machine.
        const std::vector<std::string> script = {"frames 3",
                                                 "wait 2",
                                                 "tap Pack_a1",
                                                 "wait 0.4",
                                                 "tap Level1",
                                                 "frames 2",
                                                 "tap LevelConfirm/Panel/PlayButton",
                                                 "wait 0.4",
                                                 "state",  // line 9
                                                 "board solve",
                                                 "wait 1.2",
                                                 "settle",
                                                 "wait 1.5",
                                                 "settle",
                                                 "state"};  // line 15
        const GameRun r = runHosted(engine::toCompactJson(info), script, host);
        // The collected answers are attached to every failure reported in the rest of this pass,
        // through the trace below.
        std::string answers;
        for (const auto& a : r.answers) answers += a.dump() + "\n";
        SCOPED_TRACE(answers);
        EXPECT_EQ(r.exitCode, 0) << r.log;
        // Shows that the taps did reach level 1, so missing rewards in the fake pass cannot come
        // from a level that was never played.
        EXPECT_EQ(r.state(9)["playing"], 1) << r.log;
        EXPECT_EQ(r.state(15)["complete"], true);
        // The win is reported to the host either way.
        EXPECT_NE(host.find(R"({"call":"gameCompleteLevel","args":[1]})"), std::string::npos);
        if (fake) {
            EXPECT_EQ(r.state(15)["windows"], engine::Json::array());
            EXPECT_EQ(count(r.log, "OnLevelWin: reward popup"), 0u);
            EXPECT_EQ(claims(), std::vector<std::string>{});
        } else {
            // The level was already completed in the fake pass, and winning it now is still paid:
            // that earlier win did not use up the claim.
            EXPECT_EQ(count(r.log, "OnLevelWin: reward popup"), 1u) << r.log;
            EXPECT_EQ(claims(), std::vector<std::string>{"level:0"});
        }
    }
}

// Hosted: the host's "NativeShowRewardWindow" with 500 opens the reward popup for 500 ZED and
// asks the host for the medium rectangle on "common-reward".
TEST_F(RewardEndToEnd, TheHostsRewardWindowOpensThePopupAndItsMediumRectangle) {
    run({"frames 3", "settle"}, true);  // dev mode once: the next launch is none
    const auto session = login("hosted-window");
    ASSERT_TRUE(session) << "lumo-api login failed";
    engine::Json info = engine::Json::object();
    info["fake"] = false;
    info["environment"] = {{"isOversea", true},
                           {"deviceCountry", "us"},
                           {"deviceId", "hosted-window"},
                           {"token", session->first},
                           {"mac", session->second}};
    engine::Json message = engine::Json::object();
    message["object"] = "LumoSystem";
    message["method"] = "NativeShowRewardWindow";
    // The text is a JSON document carried as a string inside the message, so it is encoded a
    // second time when the message is written out.
    message["text"] = R"({"rewardCashAmount":500,"rewardCashFormat":"$0.02"})";
    std::string host;
    // The message goes out three seconds after the user info. The two waits add up to six seconds,
    // which leaves the popup time to open before the last state.
    const std::vector<std::string> script = {"frames 3", "wait 2", "state",   // line 3
                                             "wait 4",   "settle", "state"};  // line 6
    const GameRun r =
        runHosted(engine::toCompactJson(info), script, host, {engine::toCompactJson(message)});
    std::string answers;
    for (const auto& a : r.answers) answers += a.dump() + "\n";
    SCOPED_TRACE(answers);
    EXPECT_EQ(r.exitCode, 0) << r.log;
    // The new day's calendar may open first; the popup is on top of it.
    const engine::Json windows = r.state(6)["windows"];
    // An empty list has no last element, so this has to stop the test before back() is called.
    ASSERT_FALSE(windows.empty()) << r.log;
    EXPECT_EQ(windows.back(), "CommonReward") << r.log;
    // Ties the popup to the host's amount; the window list alone would not tell whose reward it
    // shows.
    EXPECT_EQ(count(r.log, "NativeShowRewardWindow: reward popup for 500 ZED"), 1u) << r.log;
    EXPECT_NE(
        host.find(
            R"({"call":"gameToggleMrec","args":["{\"status\":1,\"channel\":\"common-reward\"}"]})"),
        std::string::npos)
        << host;
}

// Each run below ends its script where a player would quit; the game saves and exits, and the
// next run is the next launch on the same data.

TEST_F(RewardEndToEnd, TheNewbieBoxShownAtAQuitIsOfferedAgainAndPaysOnce) {
    // Three launches on the same data: the first quits with the box open, the second accepts it,
    // and the third shows that the offer is gone.
    const GameRun shown = run(
        {"frames 3", "settle", "wait 0.5", "board solve", "wait 1.2", "settle", "state"}, false);
    EXPECT_NE(windows(shown, 7).find("BoxReward"), std::string::npos) << shown.log;
    // Showing the box credits nothing; the credit comes after the tap on OnAccept in the next
    // launch.
    EXPECT_TRUE(ledger().empty());

    const GameRun again = run({"frames 3", "settle", "wait 0.5", "state",
                               "tap BoxReward/main/OnAccept", "settle", "frames 2", "state"},
                              false);
    EXPECT_NE(windows(again, 4).find("BoxReward"), std::string::npos) << again.log;
    // Checks that the tap itself found its button, so a failed tap is not mistaken for a refused
    // payment.
    EXPECT_EQ(again.answer(5)["ok"], true) << again.answer(5);
    EXPECT_NE(windows(again, 8).find("CommonReward"), std::string::npos) << again.log;
    ASSERT_EQ(claims(), std::vector<std::string>{"newbie"});

    const GameRun later = run({"frames 3", "settle", "wait 0.5", "state"}, false);
    EXPECT_EQ(windows(later, 4).find("BoxReward"), std::string::npos) << later.log;
    // The list is unchanged after another launch, so the box was not paid again.
    EXPECT_EQ(claims(), std::vector<std::string>{"newbie"});
}

// Quits half a second after the solve, when the level is complete but its win has not been
// handled. The following launch must catch up on it, and the one after must find nothing left to
// do.
TEST_F(RewardEndToEnd, AWinLeftInTheSecondBeforeTheCompletePageIsPaidOnceAtTheNextLaunch) {
    run({"frames 3", "settle"}, true);
    const std::vector<std::string> win = {
        "frames 3",    "settle",     "wait 0.5", "tap DailyCanvasOversea/main/Hide",  "tap Pack_a1",
        "wait 0.4",    "tap Level1", "frames 2", "tap LevelConfirm/Panel/PlayButton", "wait 0.4",
        "board solve", "wait 0.5",   "state"};
    // The state shows the level as complete while the log has no OnLevelWin, which pins the quit
    // to the gap between the two.
    const GameRun left = run(win, true);
    EXPECT_EQ(left.state(13)["complete"], true) << left.log;
    EXPECT_EQ(count(left.log, "OnLevelWin"), 0u) << left.log;
    EXPECT_TRUE(ledger().empty());

    const GameRun next = run({"frames 3", "settle", "wait 1.2", "settle", "state"}, true);
    // The log line proves the reward came from the stored win, since this launch plays no level.
    EXPECT_EQ(count(next.log, "pending: the win of level 1 runs now"), 1u) << next.log;
    EXPECT_EQ(claims(), std::vector<std::string>{"level:0"});
    EXPECT_NE(windows(next, 5).find("CommonReward"), std::string::npos) << next.log;
    // The count of won levels is part of the catch-up too. It must be 1 after this launch and
    // still 1 after the next, so a win handled twice would show here even if the ledger paid once.
    EXPECT_EQ(storedInt("TASK_TYPE_COUNT_0"), 1);  // one level won, counted once

    const GameRun later = run({"frames 3", "settle", "wait 1.2", "settle"}, true);
    EXPECT_EQ(count(later.log, "pending:"), 0u) << later.log;
    EXPECT_EQ(claims(), std::vector<std::string>{"level:0"});
    EXPECT_EQ(storedInt("TASK_TYPE_COUNT_0"), 1);
    // Both kinds of pending record must be gone by now; one left behind would be picked up again
    // at a later launch.
    EXPECT_EQ(storedText(PendingReward::Key(PendingReward::Kind::LevelWin)), "");
    EXPECT_EQ(storedText(PendingReward::Key(PendingReward::Kind::LevelReward)), "");
}

// Level 1 won before: level 2 is next, and finishing it opens a2, whose first level is 3.
constexpr const char* kLevelOneWon =
    R"({"game":{"last_completed":[{"pack_id":"a1","last_completed_level":0}],)"
    R"("level_statuses":[{"pack_id":"a1","level_statuses":"0_1"}],"star_amount":1}})";

// Plays levels 2 and 3; the box of level 3 is due one second after its complete page.
const std::vector<std::string> kToTheLevelThreePage = {"frames 3",
                                                       "settle",
                                                       "wait 0.5",
                                                       "tap DailyCanvasOversea/main/Hide",
                                                       "tap Pack_a1",
                                                       "wait 0.4",
                                                       "tap Level2",
                                                       "frames 2",
                                                       "tap LevelConfirm/Panel/PlayButton",
                                                       "wait 0.4",
                                                       "board solve",
                                                       "wait 1.2",
                                                       "settle",
                                                       "wait 4.5",
                                                       "tap CommonReward/main/closeBtn",
                                                       "wait 0.4",
                                                       "tap NextButton",
                                                       "wait 0.4",
                                                       "board solve",
                                                       "wait 1.1"};

// The player moves on to level 4 before the box of level 3 opens. The claim must still be the one
// of the level that was won, not of the level on screen.
TEST_F(RewardEndToEnd, TheBoxPaysTheLevelWonWhenNextIsPressedBeforeItOpens) {
    run({"frames 3", "settle"}, true);
    TempDir::write(dir.path() / "data" / "save.json", kLevelOneWon);
    // Copied because the shared steps are constant and used by another test as well.
    std::vector<std::string> script = kToTheLevelThreePage;
    script.insert(script.end(), {"tap NextButton", "wait 1.2", "state",
                                 "tap BoxReward/main/OnAccept", "settle", "frames 2", "state"});
    const GameRun r = run(script, true);
    // Steps added here are addressed relative to the shared part. It has 20 steps, so base + 3 is
    // step 23, the first state after the tap on NextButton, and base + 7 is step 27, the last one.
    const int base = static_cast<int>(kToTheLevelThreePage.size());
    // Level 4 is being played while the box is open; the ledger below must nevertheless name index
    // 2, which is level 3.
    EXPECT_EQ(r.state(base + 3)["playing"], 4) << r.log;
    EXPECT_NE(windows(r, base + 3).find("BoxReward"), std::string::npos) << r.log;
    EXPECT_NE(windows(r, base + 7).find("CommonReward"), std::string::npos) << r.log;
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(claims(), (std::vector<std::string>{"level:1", "level:2"}));
}

// The same quit as with the newbie box, but for the box of an ordinary level, where the ledger
// already holds the reward of level 2.
TEST_F(RewardEndToEnd, ABoxShownAtAQuitIsOfferedAgainAtTheNextLaunchAndPaysOnce) {
    run({"frames 3", "settle"}, true);
    TempDir::write(dir.path() / "data" / "save.json", kLevelOneWon);
    std::vector<std::string> script = kToTheLevelThreePage;
    script.insert(script.end(), {"wait 1.2", "state"});
    const GameRun shown = run(script, true);
    // The state is the last step added, so its position equals the length of the script.
    EXPECT_NE(windows(shown, static_cast<int>(script.size())).find("BoxReward"), std::string::npos)
        << shown.log;
    // Level 3 has no entry yet, because its box was open but not accepted when the game quit.
    EXPECT_EQ(claims(), std::vector<std::string>{"level:1"});

    // No level is played in this launch, so the box at step 4 comes from what the previous one
    // stored.
    const GameRun again = run({"frames 3", "settle", "wait 0.5", "state",
                               "tap BoxReward/main/OnAccept", "settle", "frames 2", "state"},
                              true);
    EXPECT_NE(windows(again, 4).find("BoxReward"), std::string::npos) << again.log;
    EXPECT_NE(windows(again, 8).find("CommonReward"), std::string::npos) << again.log;
    EXPECT_EQ(claims(), (std::vector<std::string>{"level:1", "level:2"}));

    // A third launch without the box, and with the same two claims, shows that accepting it
    // cleared the offer for good.
    const GameRun later = run({"frames 3", "settle", "wait 0.5", "state"}, true);
    EXPECT_EQ(windows(later, 4).find("BoxReward"), std::string::npos) << later.log;
    EXPECT_EQ(claims(), (std::vector<std::string>{"level:1", "level:2"}));
}

}  // namespace
}  // namespace lumo::test
