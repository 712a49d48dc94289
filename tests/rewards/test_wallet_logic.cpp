// The wallet's speed-up without its window: the stored count, the amounts, and the credit
// request against a loopback server.

#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"
#include "rewards/LoopbackRewardsFixture.h"

namespace lumo::test {
namespace {

// These tests check the speed-up count and the amounts by direct calls, then the credit request
// through a loopback server. Each request test sets the server's answer, calls
// Wallet::RequestSpeedCredit and steps the engine until the callback has run or the log names the
// outcome. The callback carries the server's balance, so an answer without a usable one must leave
// it uncalled.
TEST(WalletCount, SpeedUpsLeftCountDownFromFiftyAndStopAtZero) {
    const std::pair<int, int> cases[] = {{0, 50}, {1, 49}, {49, 1}, {50, 0}, {51, 0}, {500, 0}};
    for (const auto& [used, left] : cases) EXPECT_EQ(Wallet::SpeedTimesLeft(used), left) << used;
}

TEST(WalletCount, TheFirstTwentySpeedUpsGrantTenToFifteenAndLaterOnesOne) {
    // The fixed seed makes the draws repeat from run to run, so the check for all six amounts
    // cannot fail by chance.
    engine::Random random(7);
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) {
        // The count cycles through 1 to 20: i = 19 gives 20 and i = 20 gives 1 again, so no draw
        // here reaches the flat amount that starts at 21.
        const int cash = Wallet::SpeedCashAmount(1 + i % 20, random);
        EXPECT_GE(cash, 10);
        EXPECT_LE(cash, 15);
        seen.insert(cash);
    }
    EXPECT_EQ(seen.size(), 6u);  // every amount from 10 to 15 occurs
    EXPECT_EQ(Wallet::SpeedCashAmount(21, random), 1);
    EXPECT_EQ(Wallet::SpeedCashAmount(400, random), 1);
}

using WalletCredit = LoopbackRewardsFixture;

TEST_F(WalletCredit, TheCountIsStoredAndSurvivesTheProcess) {
    EXPECT_EQ(Wallet::CountSpeedUp(), 1);
    EXPECT_EQ(Wallet::CountSpeedUp(), 2);
    EXPECT_EQ(LumoArchiveController::GetSpeedTimes(), 2);
    // The store opened anew on the same directory reads it back.
    engine().setDataDir(dir_.path());
    EXPECT_EQ(LumoArchiveController::GetSpeedTimes(), 2);
}

TEST_F(WalletCredit, ACreditSendsTheAmountAndHandsOnTheBalance) {
    // The balance comes as a quoted string and must still arrive as the number 12400. It differs
    // from the 2400 asked for, so handing on the amount would fail.
    server_.answer(200, R"({"cash_balance":"12400"})");
    int balance = -1;
    bool done = false;
    Wallet::RequestSpeedCredit(3, 2400, [&](int b) {
        balance = b;
        done = true;
    });
    runUntil(done);
    EXPECT_EQ(balance, 12400);
    ASSERT_EQ(server_.seen().size(), 1u);
    const auto pairs = decodePairs(server_.seen()[0].body);
    EXPECT_EQ(valueOf(pairs, "reward_type"), "cash");
    EXPECT_EQ(valueOf(pairs, "reward_amount"), "2400");
    EXPECT_NE(server_.seen()[0].path.find("ad/receive_screen_reward"), std::string::npos);
}

TEST_F(WalletCredit, AnEmptyAnswerIsLoggedWithTheSpeedUpAndAmountButNeverTheToken) {
    server_.answer(502, "");
    bool called = false;
    Wallet::RequestSpeedCredit(21, 200, [&](int) { called = true; });
    // The callback must not run here, so the log line is what ends the wait. The bound of 3000
    // rounds keeps a missing line from hanging the test.
    for (int i = 0; i < 3000 && !engine::logContains("not credited"); ++i) {
        engine().step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(called);
    EXPECT_TRUE(engine::logContains("speed-up 21 (200 ZED) not credited: no answer (status 502)"));
    for (const auto& line : engine::capturedLog()) {
        EXPECT_EQ(line.find("secret-token-1"), std::string::npos) << line;
        EXPECT_EQ(line.find("secret-key-1"), std::string::npos) << line;
    }
}

TEST_F(WalletCredit, ABodyThatIsNoObjectOrAnAbsurdBalanceCreditsNothing) {
    // The third field to fail is subtler than bad JSON: 99999999999 is a number in quotes, but
    // larger than the int the callback takes.
    for (const char* body : {"[1,2]", R"({"cash_balance":"99999999999"})", "not json",
                             R"({"reward_amount":2000})", R"({"cash_balance":null})"}) {
        server_.answer(200, body);
        bool called = false;
        // Every round waits for the same text, so a line left from the previous body would end the
        // wait before this answer arrived.
        engine::clearCapturedLog();
        Wallet::RequestSpeedCredit(1, 2000, [&](int) { called = true; });
        for (int i = 0; i < 5000 && !engine::logContains("wallet: speed-up 1 (2000 ZED)"); ++i) {
            engine().step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(engine::logContains("wallet: speed-up 1 (2000 ZED)")) << body;
        EXPECT_FALSE(called) << body;
    }
}

}  // namespace
}  // namespace lumo::test
