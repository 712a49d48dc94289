// What the sandbox pays and refuses: level rewards from the settings' table, once per progress
// index and device; the newbie reward once per device; ad grants within a per-request and a
// per-device daily cap on the server's UTC date. And the report of a device's ledger.

#include "sandbox/SandboxFixture.h"
#include "tools/lumo-sandbox/LedgerReport.h"
#include "tools/lumo-sandbox/SandboxEconomy.h"

#include <gtest/gtest.h>

namespace {

using namespace lumo::test;
using lumo::sandbox::Ledger;
using lumo::sandbox::LedgerReport;
using lumo::sandbox::SandboxEconomy;

// Most of these tests run a sandbox server with small rewards and caps, post reward requests as a
// logged-in device, and compare each grant with the balance. They share the fixture's clock now_,
// which lets a test cross midnight without waiting, and its deviceId_, which is followed by
// Login() whenever it changes. The remaining tests need no server: they read settings through
// SandboxEconomy::Read, or fill a Ledger and check what LedgerReport makes of it.
const Pairs cash(std::int64_t amount) {
    return {{"reward_type", "cash"}, {"reward_amount", std::to_string(amount)}};
}
const Pairs level(std::int64_t index) {
    return {{"progress_index", std::to_string(index)}};
}

// 2026-05-01 23:59:00 UTC: a minute before the server's date changes.
constexpr std::int64_t kLateOnMayDay = 1777679940;

class SandboxEconomyTest : public SandboxFixture {
  protected:
    // Large enough for index 250000 to be valid in the table test. The last index that pays is
    // 299999.
    static constexpr std::int64_t kLevels = 300000;

    // The clock is set before the server starts and the device logs in, so both happen at a known
    // time. The options must be complete before they are moved into StartServer.
    void SetUp() override {
        now_ = kLateOnMayDay;
        auto options = Options(":memory:");
        // A row holds from its index up to the next row's: 0 to 2 pay 1000, 3 to 9 pay 500, and 10
        // onwards pays 100.
        options.economy.levelRewards = {{0, 1000}, {3, 500}, {10, 100}};
        options.economy.newbieReward = 4000;
        // One grant of 3000 leaves 2000 of the day's 5000, so a second full grant no longer fits
        // and the two caps can be told apart.
        options.economy.adRewardMax = 3000;
        options.economy.adDailyMax = 5000;
        options.economy.levelCount = kLevels;
        StartServer(std::move(options));
        Login();
    }

    // The reward_amount of a granted request (status 200), else -1.
    std::int64_t Granted(const std::string& path, const Pairs& own) {
        const Reply reply = Send("POST", path, own);
        EXPECT_EQ(reply.status, 200) << reply.body.dump();
        // A claim already paid answers 200 with an amount of 0, so a refusal needs the distinct
        // value -1.
        return reply.status == 200 ? reply.body.value("reward_amount", std::int64_t{-1}) : -1;
    }
};

TEST_F(SandboxEconomyTest, LevelRewardsFollowTheTableOncePerIndexAndDevice) {
    // The indexes sit on both sides of each step in the table, 2 and 3, then 9 and 10. Together
    // they pay 3200.
    const struct {
        std::int64_t index;
        std::int64_t reward;
    } rows[] = {{0, 1000}, {2, 1000}, {3, 500}, {9, 500}, {10, 100}, {250000, 100}};
    std::int64_t total = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.index);
        EXPECT_EQ(Granted(kLevelPath, level(row.index)), row.reward);
        // A repeated claim is answered as a success that grants 0, not as an error, and the total
        // below counts the index once.
        EXPECT_EQ(Granted(kLevelPath, level(row.index)), 0) << "paid once";
        total += row.reward;
    }
    EXPECT_EQ(Balance(), total);

    deviceId_ = "device-2";
    Login();
    // Index 0 was already paid to the first device. The new one is paid again and holds 1000, not
    // 4200, so claims and balances are both kept per device.
    EXPECT_EQ(Granted(kLevelPath, level(0)), 1000) << "another device is paid on its own";
    EXPECT_EQ(Balance(), 1000);
}

TEST_F(SandboxEconomyTest, TheNewbieRewardIsPaidOncePerDevice) {
    EXPECT_EQ(Granted(kNewbiePath, {}), 4000);
    // Sent directly, since Granted would hide the balance: the repeat still has to report the 4000
    // held.
    const Reply again = Send("POST", kNewbiePath);
    EXPECT_EQ(again.status, 200);
    EXPECT_EQ(again.body.value("reward_amount", -1), 0);
    EXPECT_EQ(again.body.value("cash_balance", -1), 4000);
    deviceId_ = "device-2";
    Login();
    EXPECT_EQ(Granted(kNewbiePath, {}), 4000);
}

// Each case starts a device on 3000 ZED of ad grants today. A refused grant answers a JSON
// error, keeps (and tells) the balance, and leaves its random_str unused.
TEST_F(SandboxEconomyTest, AdGrantsBeyondEitherCapAreRefusedAndChangeNothing) {
    struct Case {
        const char* name;
        std::int64_t amount;
        int status;
        const char* error;
    };
    // Each amount is one above its limit: 3000 + 1, and 5000 - 3000 + 1. The first also exceeds
    // the 2000 left of the day, so its 400 shows that the per-request cap decides before the daily
    // one.
    const Case cases[] = {
        {"above the per-request cap", 3001, 400, "bad_request"},
        {"above what is left of the day", 2001, 429, "daily_limit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own device. On a shared one the second case would start with 3001
        // already granted, and its opening 3000 would go past the daily 5000.
        deviceId_ = std::string("device-") + c.error;
        Login();
        ASSERT_EQ(Granted("ad/receive_screen_reward", cash(3000)), 3000) << "the cap itself";

        Tweak tweak;
        // Chosen here so that the refused request and the accepted one below carry the same value.
        tweak.randomStr = engine::newUuidV4();
        const Reply refused = Send("POST", "ad/receive_screen_reward", cash(c.amount), tweak);
        EXPECT_EQ(refused.status, c.status);
        ASSERT_TRUE(refused.body.is_object());
        EXPECT_EQ(refused.body.value("error", ""), c.error);
        EXPECT_NE(refused.body.value("message", ""), "");
        EXPECT_EQ(refused.body.value("reward_amount", -1), 0);
        EXPECT_EQ(refused.body.value("cash_balance", -1), 3000);
        EXPECT_EQ(Balance(), 3000);

        // One more ZED fits both caps, 3001 of 5000, so a refusal here could only come from the
        // reused random_str or from the refused amount having been counted.
        const Reply accepted = Send("POST", "ad/receive_screen_reward", cash(1), tweak);
        EXPECT_EQ(accepted.status, 200) << accepted.body.dump();
        EXPECT_EQ(Balance(), 3001);
    }
}

TEST_F(SandboxEconomyTest, TheDailyCapFollowsTheServersUtcDate) {
    EXPECT_EQ(Granted("ad/receive_screen_reward", cash(3000)), 3000);
    // This brings the day to exactly 5000, which is still allowed. The next single ZED is refused.
    EXPECT_EQ(Granted("ad/receive_screen_reward", cash(2000)), 2000);
    EXPECT_EQ(Send("POST", "ad/receive_screen_reward", cash(1)).status, 429);
    // Level and newbie rewards do not count against the ad cap.
    EXPECT_EQ(Granted(kLevelPath, level(0)), 1000);
    EXPECT_EQ(Granted(kNewbiePath, {}), 4000);

    now_ = kLateOnMayDay + 59;  // 23:59:59, still the same date
    EXPECT_EQ(Send("POST", "ad/receive_screen_reward", cash(1)).status, 429);
    now_ = kLateOnMayDay + 60;  // 00:00:00 of 2026-05-02
    // The whole 5000 is open again a minute after it was used up, so the cap goes by calendar date
    // and not by a rolling 24 hours.
    EXPECT_EQ(Granted("ad/receive_screen_reward", cash(3000)), 3000);
    EXPECT_EQ(Granted("ad/receive_screen_reward", cash(2000)), 2000);
    EXPECT_EQ(Send("POST", "ad/receive_screen_reward", cash(1)).status, 429);
    // Two full days of ad grants plus 5000 from the level and newbie rewards make 15000; the
    // refused requests added nothing.
    EXPECT_EQ(Balance(), 3000 + 2000 + 1000 + 4000 + 3000 + 2000);
}

// Without a bound, one device could claim every index there is.
TEST_F(SandboxEconomyTest, ALevelIndexPastTheLevelCountIsRefusedAndPaysNothing) {
    // The count is an exclusive bound: 299999 is the last valid index and falls under the table's
    // final row.
    EXPECT_EQ(Granted(kLevelPath, level(kLevels - 1)), 100);
    // The first index out of range, the one after it, and the largest 32-bit signed value.
    for (const std::int64_t index : {kLevels, kLevels + 1, std::int64_t{2147483647}}) {
        SCOPED_TRACE(index);
        const Reply reply = Send("POST", kLevelPath, level(index));
        EXPECT_EQ(reply.status, 400);
        EXPECT_EQ(reply.body.value("reward_amount", -1), 0);
    }
    EXPECT_EQ(Balance(), 100);
}

TEST(SandboxEconomySettings, TheLevelCountIsASettingThatDefaultsToTheShippedContent) {
    EXPECT_GT(SandboxEconomy::ShippedLevelCount(), 100);
    EXPECT_EQ(SandboxEconomy{}.levelCount, SandboxEconomy::ShippedLevelCount());
    std::string error;
    engine::Json settings = engine::Json::object();
    settings["SANDBOX_LEVEL_COUNT"] = 40;
    const auto economy = SandboxEconomy::Read(settings, error);
    ASSERT_TRUE(economy) << error;
    EXPECT_EQ(economy->levelCount, 40);
    // Zero would leave no level to pay, so it is refused, and the message has to name the setting.
    settings["SANDBOX_LEVEL_COUNT"] = 0;
    EXPECT_FALSE(SandboxEconomy::Read(settings, error));
    EXPECT_NE(error.find("SANDBOX_LEVEL_COUNT"), std::string::npos) << error;
}

TEST(SandboxLedgerReport, ListsEveryEntryOnceWithItsClaimAndTodaysAdGrants) {
    const lumo::sandbox::Account kD{"debug", "d"};
    Ledger ledger(":memory:");
    ledger.AddCredit(kD, 4000, "newbie", "newbie", kLateOnMayDay);
    ledger.AddCredit(kD, 500, "level", "level:3", kLateOnMayDay + 1);
    ledger.AddCredit(kD, 300, "cash", std::nullopt, kLateOnMayDay + 2);
    // Exactly one day earlier, on 2026-04-30: it counts towards the balance of 5500 but not
    // towards today's ad grants, which stay at 300.
    ledger.AddCredit(kD, 700, "cash", std::nullopt, kLateOnMayDay - 86400);
    ledger.AddCredit({"debug", "other"}, 99, "cash");
    SandboxEconomy economy;
    economy.adDailyMax = 5000;
    // The time passed in decides which date is today. Thirty seconds after the first credit is
    // still 2026-05-01.
    LedgerReport report(ledger, economy, kLateOnMayDay + 30);

    const engine::Json json = report.DeviceJson(kD);
    EXPECT_EQ(json.value("device_id", ""), "d");
    EXPECT_EQ(json.value("balance", -1), 5500);
    EXPECT_EQ(json["ad_grants_today"].value("date", ""), "2026-05-01");
    EXPECT_EQ(json["ad_grants_today"].value("granted", -1), 300);
    EXPECT_EQ(json["ad_grants_today"].value("limit", -1), 5000);
    ASSERT_EQ(json["entries"].size(), 4u);
    // The newbie credit comes first although the last one added is dated a day earlier, so entries
    // follow the order of adding and not their time.
    EXPECT_EQ(json["entries"][0].value("reason", ""), "newbie");
    EXPECT_EQ(json["entries"][0].value("claim", ""), "newbie");
    EXPECT_EQ(json["entries"][0].value("at", ""), "2026-05-01T23:59:00Z");
    EXPECT_EQ(json["entries"][1].value("claim", ""), "level:3");
    EXPECT_EQ(json["entries"][1].value("amount", -1), 500);
    // A credit without a claim shows null, not an empty string.
    EXPECT_TRUE(json["entries"][2]["claim"].is_null());

    const std::string text = report.DeviceText(kD);
    EXPECT_NE(text.find("balance 5500 ZED"), std::string::npos) << text;
    EXPECT_NE(text.find("level:3"), std::string::npos) << text;
    EXPECT_NE(report.DeviceText({"debug", "nobody"}).find("no entries"), std::string::npos);

    const engine::Json devices = report.DevicesJson();
    // Asking for the unknown device above must not add it to the list.
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0].value("device_id", ""), "d");
    EXPECT_EQ(devices[0].value("entries", -1), 4);
    EXPECT_EQ(devices[1].value("balance", -1), 99);
}

TEST(SandboxEconomySettings, AbsentKeysKeepTheDefaultsAndBadOnesAreNamed) {
    std::string error;
    const auto defaults = SandboxEconomy::Read(engine::Json::object(), error);
    ASSERT_TRUE(defaults) << error;
    EXPECT_EQ(defaults->adRewardMax, SandboxEconomy{}.adRewardMax);
    EXPECT_GT(defaults->LevelReward(0), 0);

    // A key that is not the sandbox's, here BASE_API_DEBUG, does not make the settings fail. Index
    // 1 lies below the second row's 2, so it still pays 7.
    const auto custom = SandboxEconomy::Read(
        engine::Json::parse(R"({"SANDBOX_LEVEL_REWARDS": [{"from_index": 0, "amount": 7},
                                                          {"from_index": 2, "amount": 3}],
                                "SANDBOX_NEWBIE_REWARD": 11, "SANDBOX_AD_REWARD_MAX": 12,
                                "SANDBOX_AD_DAILY_MAX": 13, "BASE_API_DEBUG": "x"})"),
        error);
    ASSERT_TRUE(custom) << error;
    EXPECT_EQ(custom->LevelReward(1), 7);
    EXPECT_EQ(custom->LevelReward(2), 3);
    EXPECT_EQ(custom->newbieReward, 11);
    EXPECT_EQ(custom->adRewardMax, 12);
    EXPECT_EQ(custom->adDailyMax, 13);

    // Each entry breaks one rule and gives the text the error must contain. The table must be
    // non-empty, start at index 0 and have growing indexes, and amounts may not be missing or
    // negative. 2147483648 is one more than a 32-bit signed integer holds.
    const struct {
        const char* settings;
        const char* named;
    } bad[] = {
        {R"({"SANDBOX_AD_REWARD_MAX": 0})", "SANDBOX_AD_REWARD_MAX"},
        {R"({"SANDBOX_AD_DAILY_MAX": "lots"})", "SANDBOX_AD_DAILY_MAX"},
        {R"({"SANDBOX_NEWBIE_REWARD": 2147483648})", "SANDBOX_NEWBIE_REWARD"},
        {R"({"SANDBOX_LEVEL_REWARDS": []})", "SANDBOX_LEVEL_REWARDS"},
        {R"({"SANDBOX_LEVEL_REWARDS": [{"from_index": 1, "amount": 5}]})", "from_index"},
        {R"({"SANDBOX_LEVEL_REWARDS": [{"from_index": 0, "amount": 5},
                                       {"from_index": 0, "amount": 4}]})",
         "grow"},
        {R"({"SANDBOX_LEVEL_REWARDS": [{"from_index": 0}]})", "amount"},
        {R"({"SANDBOX_LEVEL_REWARDS": [{"from_index": 0, "amount": -5}]})", "amount"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.settings);
        // Cleared so that the message of the previous case cannot satisfy the search below.
        error.clear();
        EXPECT_FALSE(SandboxEconomy::Read(engine::Json::parse(c.settings), error));
        EXPECT_NE(error.find(c.named), std::string::npos) << error;
    }
}

}  // namespace
