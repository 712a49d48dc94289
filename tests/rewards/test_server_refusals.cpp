// Server failures are not answers: a 401 or 500 whose body is a JSON error (or an "error" in a
// 200) changes nothing the server did not confirm. The wallet's speed-up and refresh and the
// check-in's collection against a loopback server that refuses.

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "rewards/RewardWindowFixture.h"
#include "sdk/base/LumoArchiveController.h"
#include "sdk/rewards/CommonReward.h"
#include "sdk/rewards/DailyCheckIn.h"
#include "sdk/rewards/DailySystem.h"
#include "sdk/rewards/LumoGameUtils.h"
#include "sdk/rewards/PendingCredit.h"
#include "sdk/rewards/Wallet.h"
#include "sdk/rewards/WalletDialog.h"

namespace lumo::test {
namespace {

using Archive = LumoArchiveController;

struct Refusal {
    int status;
    const char* body;
    const char* why;  // the reason the log gives
};

const Refusal kRefusals[] = {
    {401, R"({"error":"token expired"})", "status 401: token expired"},
    {500, R"({"error":"internal","cash_balance":0,"balance":0})", "status 500: internal"},
    {200, R"({"error":"limit reached","cash_balance":0,"balance":0})", "status 200: limit reached"},
    {503, "", "no answer (status 503)"},
};

class ServerRefusals : public RewardWindowFixture {
  protected:
    void TearDown() override {
        DailyCheckIn::showReward = nullptr;
        RewardWindowFixture::TearDown();
    }
    bool popupOpen() const {
        return window("CommonReward") && window("CommonReward")->activeSelf();
    }
};

TEST_F(ServerRefusals, ARefusedSpeedUpUsesNoSpeedUpAndTheWalletKeepsItsBalance) {
    for (const Refusal& r : kRefusals) {
        SCOPED_TRACE(r.why);
        server.answer(r.status, r.body);
        engine::clearCapturedLog();
        Wallet::OnShow(true, true, true, nullptr, nullptr);
        ASSERT_TRUE(WalletDialog::instance);
        LumoGameUtils::CashBalance(1000000);
        // The refresh on opening is refused too: the wallet keeps its copy.
        ASSERT_TRUE(until([&] { return engine::logContains("wallet: balance refresh refused"); }));
        press("WalletCanvas", "main/speedBtn/SpeedWithdraw");
        answerVideo(1, "video_speed_withdraw");
        ASSERT_TRUE(
            until([&] { return engine::logContains(std::string("not credited: ") + r.why); }));
        settleRequests();
        EXPECT_EQ(Archive::GetSpeedTimes(), 0);
        EXPECT_EQ(WalletDialog::instance->CurrentCashBalance(), 1000000);
        EXPECT_EQ(LumoGameUtils::CashBalance(), 1000000);
        EXPECT_EQ(text("WalletCanvas", "main/speedBtn/textSpeedTimes"), "Speed-ups left 50");
        WalletDialog::instance->Hide();
    }
    // A credit the server confirms uses one speed-up and shows the server's balance.
    server.answer(200, R"({"balance":1000000,"cash_balance":1002400})");
    Wallet::OnShow(true, true, true, nullptr, nullptr);
    press("WalletCanvas", "main/speedBtn/SpeedWithdraw");
    answerVideo(1, "video_speed_withdraw");
    ASSERT_TRUE(until([&] { return Archive::GetSpeedTimes() == 1; }));
    ASSERT_TRUE(until([&] { return WalletDialog::instance->CurrentCashBalance() == 1002400; }));
    EXPECT_EQ(text("WalletCanvas", "main/speedBtn/textSpeedTimes"), "Speed-ups left 49");
}

// A balance refresh sent before a credit may be answered after it: the older balance it
// carries must not undo the credited one, in the header's copy or in the wallet.
TEST_F(ServerRefusals, ARefreshOvertakenByANewerBalanceDoesNotUndoIt) {
    server.answer(200, R"({"balance":1000000})");
    Wallet::OnShow(true, true, true, nullptr, nullptr);  // the wallet asks for the balance
    ASSERT_TRUE(WalletDialog::instance);
    LumoGameUtils::UpdateCashBalanceFromServer();  // and so does the header
    LumoGameUtils::CashBalance(1002400);           // a credit answered first
    settleRequests();
    ASSERT_EQ(requestsTo("bonus_cash/balance").size(), 2u);
    EXPECT_EQ(LumoGameUtils::CashBalance(), 1002400);
    EXPECT_EQ(WalletDialog::instance->CurrentCashBalance(), 1002400);
    // A refresh that no newer balance overtook is applied as before.
    LumoGameUtils::UpdateCashBalanceFromServer();
    settleRequests();
    EXPECT_EQ(LumoGameUtils::CashBalance(), 1000000);
}

TEST_F(ServerRefusals, ARefusedCheckInCreditLeavesTheDayPendingAndShowsNoPayment) {
    int shown = 0;
    DailyCheckIn::showReward = [&](int) { ++shown; };
    ASSERT_EQ(DailyCheckIn::DailyCheck(), DailyCheckIn::CheckResult::NewDay);
    ASSERT_TRUE(window(DailyCheckIn::kResourceOversea));
    for (const Refusal& r : kRefusals) {
        SCOPED_TRACE(r.why);
        server.answer(r.status, r.body);
        engine::clearCapturedLog();
        press(DailyCheckIn::kResourceOversea, "main/btnNormal");
        ASSERT_TRUE(until([&] {
            return engine::logContains(std::string("day 1 (10000 ZED) was refused: ") + r.why);
        }));
        settleRequests();
        if (!*r.body) {
            // No answer at all: the credit may have landed, so the day is not given back before
            // a balance read shows it did not (here the balance read went unanswered too).
            EXPECT_EQ(Archive::GetDailyRewardGetTimes(), 1);
            ASSERT_TRUE(PendingCredit::Read(PendingCredit::Kind::CheckInDay));
            server.answer(200, R"({"balance":0})");  // unchanged: the credit never landed
            PendingCredit::ResolveAll();
            ASSERT_TRUE(
                until([] { return !PendingCredit::Read(PendingCredit::Kind::CheckInDay); }));
        }
        EXPECT_FALSE(engine::logContains("day 1 credited"));
        EXPECT_EQ(Archive::GetDailyRewardGetTimes(), 0);
        EXPECT_EQ(DailySystem::GetRewardAvailable(), (RewardStatus{1, 1}));
        EXPECT_TRUE(visible(DailyCheckIn::kResourceOversea, "main/btnNormal"));
        EXPECT_EQ(shown, 0);
        EXPECT_FALSE(popupOpen());
    }
    // The day is still there to collect, and is paid once when the server credits it.
    server.answer(200, R"({"cash_balance":10000,"balance":10000})");
    engine::clearCapturedLog();
    press(DailyCheckIn::kResourceOversea, "main/btnNormal");
    press(DailyCheckIn::kResourceOversea, "main/btnNormal");
    ASSERT_TRUE(
        until([&] { return engine::logContains("daily check-in: day 1 credited (10000 ZED)"); }));
    settleRequests();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Archive::GetDailyRewardGetTimes(), 1);
    EXPECT_EQ(credits(), (std::vector<int>(std::size(kRefusals) + 1, 10000)));
}

// A credit whose answer was lost after it landed: the balance read shows it, and the day stays
// taken, so taking it again cannot pay twice. The next launch resolves what this one could not.
TEST_F(ServerRefusals, ACheckInCreditWhoseAnswerWasLostIsResolvedByTheBalance) {
    ASSERT_EQ(DailyCheckIn::DailyCheck(), DailyCheckIn::CheckResult::NewDay);
    server.answer(503, "");
    press(DailyCheckIn::kResourceOversea, "main/btnNormal");
    ASSERT_TRUE(until([] { return engine::logContains("the balance decides"); }));
    settleRequests();
    ASSERT_TRUE(PendingCredit::Read(PendingCredit::Kind::CheckInDay));
    server.answer(200, R"({"balance":10000})");  // the server holds the day's credit
    PendingCredit::ResolveAll();
    ASSERT_TRUE(until([] { return !PendingCredit::Read(PendingCredit::Kind::CheckInDay); }));
    EXPECT_EQ(Archive::GetDailyRewardGetTimes(), 1);
    EXPECT_EQ(LumoGameUtils::CashBalance(), 10000);
    EXPECT_FALSE(visible(DailyCheckIn::kResourceOversea, "main/btnNormal"));
    EXPECT_EQ(credits().size(), 1u);
}

}  // namespace
}  // namespace lumo::test
