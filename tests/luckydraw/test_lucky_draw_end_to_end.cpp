// End to end: the real game as a hosted app whose remote configuration turns the lucky draw on,
// driven by the automation driver on its injectable clock, against a real lumo-sandbox.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/formats/Json.h"
#include "flow/GameRun.h"
#include "sdk/base/LumoAppEnvironment.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivityConstant.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivityUtility.h"
#include "support/HostedGame.h"
#include "support/SandboxProcess.h"
#include "ui/TempDir.h"

namespace lumo::test {
namespace {

const std::string kActivity = "LumoAppLuckyDrawActivity/main";
const std::string kItem1 = kActivity + "/items/item1/card";
const std::string kItem2 = kActivity + "/items/item2/card";
const std::string kList = "LumoAppLuckyDrawActivityList/main/panel";

// Opens the activity from the header (after the day's calendar, when it opened, is closed).
const std::vector<std::string> kOpen = {
    "frames 3", "wait 2",           "tap DailyCanvasOversea/main/Hide",
    "wait 0.5", "tap LotteryEntry", "wait 1"};

std::vector<std::string> Then(std::vector<std::string> script,
                              const std::vector<std::string>& more) {
    script.insert(script.end(), more.begin(), more.end());
    return script;
}

class LuckyDrawEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(sandbox.running()) << "lumo-sandbox did not start";
        // A first start in development mode plays the guide; the hosted runs come after it.
        const GameRun first =
            RunGame(dir.path() / "data", {"frames 3", "settle"},
                    {"--deployment", sandbox.deploymentPath(), "--now", "2027-01-01T09:00:00"});
        ASSERT_EQ(first.exitCode, 0) << first.log;
    }

    GameRun run(const std::vector<std::string>& script, const std::string& now) {
        // Tokens are the environment's own: log in where the game will send its requests.
        const auto session = LoginThroughApi(sandbox.deploymentPath(), kDevice, env);
        sandbox.environment = env;
        EXPECT_TRUE(session) << "lumo-api login failed";
        HostedGame host;
        host.dataDir = dir.path() / "data";
        host.deploymentPath = sandbox.deploymentPath();
        host.extraArgs = {"--now", now};
        host.userInfo = HostedGame::UserInfo(
            "us", kDevice, session.value_or(std::pair<std::string, std::string>{}), fake, env);
        host.remoteConfig = {{"remote_activity_lottery_entry_on", lotteryOn}};
        GameRun result = host.Run(script);
        EXPECT_EQ(result.exitCode, 0) << result.log;
        return result;
    }
    std::string ledger() const {
        const auto report = sandbox.Report(kDevice);
        return report ? report->dump() : "";
    }

    static inline const std::string kDevice = "lucky-device";
    SandboxProcess sandbox;
    TempDir dir;
    bool fake = false;
    std::string env = "production";
    std::string lotteryOn = "1";
};

const std::string kResultRow0 = "LumoAppLuckyDrawActivityResult/main/panel/items/0/card";

// The names of the prize of PRIZE_CONFIG index `index`, as the English window shows it.
std::string PrizeName(int index) {
    return LumoAppLuckyDrawActivityConstant::PRIZE_CONFIG[static_cast<size_t>(index)]["name_en"]
        .get<std::string>();
}

// Offer by the day of the year (odd days the second pair), results by the day of the month (even
// days the second pair); the winners of a prize are drawn from the date.
TEST_F(LuckyDrawEndToEnd, OnEachDateTheOfferTheResultsAndTheWinnersFollowTheDate) {
    struct Case {
        const char* now;
        engine::LocalDateTime date;
        int offered, results;
    };
    const Case cases[] = {
        {"2027-01-01T10:00:00", {2027, 1, 1, 10, 0, 0}, 2, 0},  // day 1
        {"2027-02-01T10:00:00", {2027, 2, 1, 10, 0, 0}, 0, 0},  // day 32
        {"2027-03-02T10:00:00", {2027, 3, 2, 10, 0, 0}, 2, 2},  // day 61
    };
    LumoAppEnvironment::isOversea = true;
    LumoAppEnvironment::environment = "production";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now);
        const GameRun r =
            run(Then(kOpen, {"dump",  // line 7
                             "tap " + kActivity + "/OnShowResult", "wait 1",
                             "dump",                                                    // line 10
                             "tap " + kResultRow0 + "/OnShowList", "wait 1", "dump"}),  // line 13
                c.now);
        EXPECT_EQ(GameRun::text(r.answer(7), "item1/card/textPrizeName"), PrizeName(c.offered));
        EXPECT_EQ(GameRun::text(r.answer(7), "item2/card/textPrizeName"), PrizeName(c.offered + 1));
        EXPECT_EQ(GameRun::text(r.answer(10), "items/0/card/textPrizeName"), PrizeName(c.results));
        EXPECT_EQ(GameRun::text(r.answer(10), "items/1/card/textPrizeName"),
                  PrizeName(c.results + 1));
        const engine::Json& prize =
            LumoAppLuckyDrawActivityConstant::PRIZE_CONFIG[static_cast<size_t>(c.results)];
        const int limit = prize["limit"].get<int>();
        const auto winners = LumoAppLuckyDrawActivityUtility::WinnerNames(prize, c.date, limit);
        ASSERT_EQ(static_cast<int>(winners.size()), limit);
        for (int i = 0; i < 8; ++i) {
            const std::string row = "textNames/" + std::to_string(i) + "/text";
            if (i < limit)
                EXPECT_EQ(GameRun::text(r.answer(13), row), winners[static_cast<size_t>(i)]) << i;
            else
                EXPECT_FALSE(GameRun::visible(r.answer(13), row)) << i;
        }
    }
}

// A ticket earned by a video is kept across a restart and gone the next day; the consolation is
// credited once a day, through the reward popup.
TEST_F(LuckyDrawEndToEnd, TicketsLastTheDayAndTheConsolationIsPaidOncePerDay) {
    GameRun r = run(Then(kOpen, {"tap " + kItem1 + "/IncrTicket", "wait 1", "dump",  // line 9
                                 "tap " + kActivity + "/closeBtn", "wait 1", "state"}),
                    "2027-01-01T10:00:00");
    EXPECT_EQ(GameRun::text(r.answer(9), "item1/card/textTicketCount"), "My tickets: 1") << r.log;
    EXPECT_TRUE(r.state(12)["windows"].empty()) << r.state(12);

    const std::vector<std::string> toTheList = {"tap " + kActivity + "/OnShowResult", "wait 1",
                                                "tap " + kResultRow0 + "/OnShowList", "wait 1"};
    // Later that day: the ticket is still there; the consolation's popup credits it once.
    r = run(Then(Then(kOpen, {"dump"}),  // line 7
                 Then(toTheList, {"tap " + kList + "/buttonObtain", "wait 3.5",
                                  "tap CommonReward/main/closeBtn", "wait 1", "settle", "wait 0.5",
                                  "state", "dump"})),  // lines 18, 19
            "2027-01-01T12:00:00");
    EXPECT_EQ(GameRun::text(r.answer(7), "item1/card/textTicketCount"), "My tickets: 1") << r.log;
    EXPECT_EQ(GameRun::text(r.answer(7), "item2/card/textTicketCount"), "My tickets: 0");
    EXPECT_EQ(sandbox.CountEntries(kDevice, "cash"), 1) << ledger();
    EXPECT_EQ(sandbox.Balance(kDevice), 200);  // one rate of "us"
    EXPECT_EQ(r.state(18)["balance"], 200) << r.state(18);
    EXPECT_FALSE(GameRun::visible(r.answer(19), "panel/buttonObtain"));

    // Again that day, although the game was quit with the activity open: nothing more to take.
    r = run(Then(Then(kOpen, toTheList), {"dump"}), "2027-01-01T18:00:00");
    EXPECT_TRUE(GameRun::visible(r.answer(11), "textNames/0/text")) << r.log;
    EXPECT_FALSE(GameRun::visible(r.answer(11), "panel/buttonObtain"));
    EXPECT_EQ(sandbox.CountEntries(kDevice, "cash"), 1) << ledger();

    // The next day both counts read 0 and the consolation is open again.
    r = run(Then(Then(kOpen, {"dump"}), Then(toTheList, {"dump"})), "2027-01-02T10:00:00");
    EXPECT_EQ(GameRun::text(r.answer(7), "item1/card/textTicketCount"), "My tickets: 0") << r.log;
    EXPECT_EQ(GameRun::text(r.answer(7), "item2/card/textTicketCount"), "My tickets: 0");
    EXPECT_TRUE(GameRun::visible(r.answer(12), "panel/buttonObtain"));
}

// On the "debug" server the draw's day is an hour long.
TEST_F(LuckyDrawEndToEnd, OnTheDebugServerTheDrawStartsAgainEachHour) {
    env = "debug";
    GameRun r = run(Then(kOpen, {"tap " + kItem1 + "/IncrTicket", "wait 1",
                                 "tap " + kActivity + "/closeBtn", "wait 1"}),
                    "2027-01-01T10:05:00");
    ASSERT_EQ(r.exitCode, 0);
    r = run(Then(kOpen, {"dump"}), "2027-01-01T10:50:00");
    EXPECT_EQ(GameRun::text(r.answer(7), "item1/card/textTicketCount"), "My tickets: 1") << r.log;
    r = run(Then(kOpen, {"dump"}), "2027-01-01T11:05:00");
    EXPECT_EQ(GameRun::text(r.answer(7), "item1/card/textTicketCount"), "My tickets: 0") << r.log;
}

TEST_F(LuckyDrawEndToEnd, TheEntryIsHiddenInFakeModeAndWhenTheRemoteSwitchIsOff) {
    struct Case {
        bool fake;
        const char* remote;
    };
    for (const Case c : {Case{false, "0"}, Case{true, "1"}}) {
        SCOPED_TRACE(c.fake ? "fake" : "remote off");
        fake = c.fake;
        lotteryOn = c.remote;
        const GameRun r = run(Then(kOpen, {"dump", "state"}), "2027-01-01T10:00:00");
        EXPECT_FALSE(GameRun::visible(r.answer(7), "LotteryEntry")) << r.log;
        EXPECT_FALSE(r.answer(5).value("ok", true)) << r.answer(5);  // the tap found nothing
        EXPECT_TRUE(r.state(8)["windows"].empty()) << r.state(8);
        // The rest of the header shows outside fake mode only.
        EXPECT_EQ(GameRun::visible(r.answer(7), "Header/cashBalance"), !c.fake);
    }
}

}  // namespace
}  // namespace lumo::test
