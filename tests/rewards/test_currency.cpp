// Amount forms, the country's rate, symbol and multiplier, the balance copy with its redraws
// and refresh, both withdraw tips, the floating-pack reward and the playing level number.

#include <gtest/gtest.h>

#include "api/ApiTestSupport.h"
#include "api/RecordingServer.h"
#include "engine/core/Engine.h"
#include "engine/storage/PrefsStore.h"
#include "engine/ui/Text.h"
#include "sdk/base/LumoAppEnvironment.h"
#include "sdk/base/LumoGameArchive.h"
#include "sdk/common/LanguageController.h"
#include "sdk/rewards/LumoAppCurrency.h"
#include "sdk/rewards/LumoGameConfig.h"
#include "sdk/rewards/LumoGameUtils.h"
#include "sdk/rewards/LumoUtils.h"

namespace lumo::test {
namespace {

// Records each redraw of the header and the wallet, so tests can check that a balance was assigned
// and also how often.
class CurrencyTest : public ApiFixture {
  protected:
    void SetUp() override {
        ApiFixture::SetUp();
        LanguageController::Unload();
        LumoGameUtils::redrawHeaderBalance = [this](int zed) { header_.push_back(zed); };
        LumoGameUtils::redrawWalletBalance = [this](int zed) { wallet_.push_back(zed); };
        // Assigning the balance calls both redraw hooks, even for 0. The lists are therefore
        // cleared after this line, so that each test starts with no recorded redraws.
        LumoGameUtils::CashBalance(0);
        header_.clear();
        wallet_.clear();
    }
    void TearDown() override {
        // The hooks capture this fixture, so they must be replaced before it is destroyed; a later
        // assignment would otherwise write into freed vectors. Replacing them first also keeps the
        // reset of the balance below from being recorded.
        LumoGameUtils::redrawHeaderBalance = [](int) {};
        LumoGameUtils::redrawWalletBalance = [](int) {};
        LumoGameUtils::CashBalance(0);
        LanguageController::Unload();
        ApiFixture::TearDown();
    }
    std::vector<int> header_, wallet_;
    // A member, so it outlives the engine's keep-alive connection to it.
    RecordingServer server_;
};

TEST_F(CurrencyTest, MoneyText) {
    // The input is in hundredths and the text keeps seven significant digits without trailing
    // zeros. So 12345678 is 123456.78 and reads 123456.8, while 2147483647 is 21474836.47 and
    // reads 21474840. Large amounts are thus rounded in the text.
    const std::pair<int, const char*> cases[] = {
        {0, "0"},
        {1, "0.01"},
        {10, "0.1"},
        {1250, "12.5"},
        {10000, "100"},
        {100, "1"},
        {-1250, "-12.5"},
        {123456789, "1234568"},
        {99999999, "1000000"},
        {1234567, "12345.67"},
        {12345678, "123456.8"},
        {999999999, "10000000"},
        {2147483647, "21474840"},
        {-2147483647 - 1, "-21474840"},
    };
    for (const auto& [cash, text] : cases)
        EXPECT_EQ(LumoAppCurrency::MoneyText(cash), text) << cash;
}

// The country code is compared exactly: "IN" in capitals gets the same defaults as an empty code.
// Only "in" has the rate of 10 and the multiplier of 5, which turns 100 into 500.
TEST_F(CurrencyTest, RateSymbolAndMultiplierByCountry) {
    struct Case {
        const char* country;
        int rate;
        const char* symbol;
        int real100;
    } cases[] = {{"in", 10, "₹", 500},
                 {"us", 200, "$", 100},
                 {"cn", 200, "￥", 100},
                 {"", 200, "￥", 100},
                 {"IN", 200, "￥", 100}};
    for (const auto& c : cases) {
        LumoAppEnvironment::country = c.country;
        EXPECT_EQ(LumoAppCurrency::CreateExchangeRate(), c.rate) << c.country;
        EXPECT_EQ(LumoAppCurrency::GetSymbol(), c.symbol) << c.country;
        EXPECT_EQ(LumoGameUtils::GetRealReward(100), c.real100) << c.country;
        EXPECT_EQ(LumoUtils::GetRealCashAmount(100), c.real100) << c.country;
    }
}

TEST_F(CurrencyTest, Conversions) {
    LumoAppEnvironment::country = "in";
    EXPECT_EQ(LumoAppCurrency::convertZEDAmountToCashAmount(1000), 100);
    EXPECT_EQ(LumoAppCurrency::MoneyTextOfZED(1000), "1");
    EXPECT_EQ(LumoAppCurrency::convertCashAmountToZEDAmount(100), 1000);
    LumoAppEnvironment::country = "us";
    // The division drops the remainder, so 199 ZED is still worth nothing and 200 is the first
    // hundredth.
    EXPECT_EQ(LumoAppCurrency::MoneyTextOfZED(199), "0");
    EXPECT_EQ(LumoAppCurrency::MoneyTextOfZED(200), "0.01");
    EXPECT_EQ(LumoAppCurrency::convertZEDAmountToCashAmount(-399), -1);  // toward zero
    // Beyond 32 bits the product holds at the limit instead of turning negative.
    EXPECT_EQ(LumoAppCurrency::convertCashAmountToZEDAmount(20000000), 2147483647);
    // 20,000,000 x 200 is 4,000,000,000, beyond the largest int. The negative product is held at
    // the smallest int in the same way.
    EXPECT_EQ(LumoAppCurrency::convertCashAmountToZEDAmount(-20000000), -2147483647 - 1);
}

// An equal value is not skipped: both views are redrawn for the second 500 too. Code that assigns
// the balance to refresh the display depends on this.
TEST_F(CurrencyTest, AssigningTheBalanceRedrawsEveryTime) {
    LumoGameUtils::CashBalance(500);
    LumoGameUtils::CashBalance(500);
    EXPECT_EQ(LumoGameUtils::CashBalance(), 500);
    EXPECT_EQ(header_, (std::vector<int>{500, 500}));
    EXPECT_EQ(wallet_, (std::vector<int>{500, 500}));
}

TEST_F(CurrencyTest, SetCashBalanceWritesMoneyText) {
    LumoAppEnvironment::country = "us";
    // 250,000 ZED at 200 each are 1250 hundredths, hence 12.5. The flag decides whether the symbol
    // goes in front.
    LumoGameUtils::CashBalance(250000);
    engine::Text text;
    LumoGameUtils::SetCashBalance(text, true);
    EXPECT_EQ(text.text, "$12.5");
    LumoGameUtils::SetCashBalance(text, false);
    EXPECT_EQ(text.text, "12.5");
}

TEST_F(CurrencyTest, BalanceAnswers) {
    struct Case {
        int status;
        const char* body;
        // The expected return value, which also decides whether the header is redrawn. The value
        // 4294967296 is refused because it is 2 to the 32nd and would turn into 0 if cut to 32
        // bits. A number sent as a string is accepted.
        bool assigned;
        int balance;  // after, from 777
    } cases[] = {
        {200, R"({"balance":1200})", true, 1200},
        {200, R"({"balance":"1300"})", true, 1300},
        {200, R"({"balance":0})", true, 0},
        // A missing balance is not 0: the header would show a balance the server never sent.
        {200, R"({"other":1})", false, 777},
        {200, R"({"balance":null})", false, 777},
        {200, "", false, 777},
        {200, "not json", false, 777},
        {200, "[1,2]", false, 777},
        {200, R"({"balance":-5})", false, 777},
        {200, R"({"balance":4294967296})", false, 777},
        {200, R"({"balance":"lots"})", false, 777},
        {200, R"({"balance":{}})", false, 777},
        // Failures whose body is a JSON object are not answers.
        {401, R"({"error":"token expired"})", false, 777},
        {500, R"({"error":"internal"})", false, 777},
        {500, R"({"balance":5})", false, 777},
        {200, R"({"error":"no such device","balance":0})", false, 777},
    };
    for (const auto& c : cases) {
        // Starting from 777 makes an unwanted assignment visible, even one of 0. The assignment
        // itself redraws, so the list is cleared after it.
        LumoGameUtils::CashBalance(777);
        header_.clear();
        EXPECT_EQ(LumoGameUtils::ApplyBalanceResponse(ApiResponse{c.status, c.body}), c.assigned)
            << c.status << " " << c.body;
        EXPECT_EQ(LumoGameUtils::CashBalance(), c.balance) << c.status << " " << c.body;
        EXPECT_EQ(header_.size(), c.assigned ? 1u : 0u) << c.status << " " << c.body;
    }
}

TEST_F(CurrencyTest, RefreshAsksTheServerAndAssignsOnTheMainThread) {
    server_.answer(200, R"({"balance":4321})");
    useDeployment(server_.baseUrl(""));
    LumoGameUtils::UpdateCashBalanceFromServer();
    // The answer is applied while the engine steps, and no step has run since the call. The old
    // value must therefore still stand here.
    EXPECT_EQ(LumoGameUtils::CashBalance(), 0);  // returns at once
    // Each turn steps the engine and sleeps 1 ms to give the network time. The limit of 5000 turns
    // ends the wait if no answer comes, and the check after the loop then fails.
    for (int i = 0; i < 5000 && LumoGameUtils::CashBalance() != 4321; ++i) {
        engine().step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(LumoGameUtils::CashBalance(), 4321);
    ASSERT_EQ(server_.seen().size(), 1u);
    EXPECT_EQ(server_.seen()[0].method, "GET");
    EXPECT_EQ(server_.seen()[0].path, "/debug/bonus_cash/balance");
}

TEST_F(CurrencyTest, ARefusedRefreshKeepsTheBalanceAndLogsWhy) {
    server_.answer(401, R"({"error":"token expired"})");
    useDeployment(server_.baseUrl(""));
    LumoGameUtils::CashBalance(4321);
    header_.clear();
    LumoGameUtils::UpdateCashBalanceFromServer();
    // The balance must not change, so it cannot signal the end of the wait. The log line does that
    // instead.
    for (int i = 0; i < 5000 && !engine::logContains("balance stays"); ++i) {
        engine().step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(engine::logContains("refused, the balance stays: status 401: token expired"));
    EXPECT_EQ(LumoGameUtils::CashBalance(), 4321);
    EXPECT_TRUE(header_.empty());
}

// Half of the us limit of 2,000,000 ZED leaves $50. At the limit and above it the tip is empty, so
// no zero or negative amount is shown.
TEST_F(CurrencyTest, FixedShortTip) {
    LumoAppEnvironment::country = "in";
    LumoGameUtils::CashBalance(0);
    EXPECT_EQ(LumoGameUtils::GetShortTip(), "₹500 short to withdraw ₹500");
    LumoAppEnvironment::country = "us";
    LumoGameUtils::CashBalance(1000000);
    EXPECT_EQ(LumoGameUtils::GetShortTip(), "$50 short to withdraw $100");
    LumoGameUtils::CashBalance(2000000);
    EXPECT_EQ(LumoGameUtils::GetShortTip(), "");
    LumoGameUtils::CashBalance(3000000);
    EXPECT_EQ(LumoGameUtils::GetShortTip(), "");
}

TEST_F(CurrencyTest, LocalizedShortTip) {
    LumoAppEnvironment::country = "us";
    LumoAppEnvironment::isOversea = true;
    const int limit = LumoAppCurrency::convertCashAmountToZEDAmount(
        LumoUtils::GetRealCashAmount(LumoGameConfig::WithdrawLimit));
    engine::Text tip("old");
    LumoUtils::SetCashShortTip(1000000, limit, tip);
    // The expected text is built from the same string table, so it follows changes of wording. If
    // the string were missing, both sides could be empty and still match; the search for "50"
    // rules that out.
    const std::string want =
        fmt::format(fmt::runtime(LanguageController::GetString(2)), "50", "100");
    EXPECT_EQ(tip.text, want);
    EXPECT_NE(tip.text.find("50"), std::string::npos);
    LumoUtils::SetCashShortTip(limit, limit, tip);
    EXPECT_EQ(tip.text, "");
    // The old text is put back so that the empty result proves the call cleared it. With a balance
    // of 0 a tip would be due, so it is the deployment that suppresses it.
    tip.text = "old";
    LumoAppEnvironment::isOversea = false;
    LumoUtils::SetCashShortTip(0, limit, tip);
    EXPECT_EQ(tip.text, "");
}

// The reward depends on how many packs were obtained before: two large ones, then 18 medium ones,
// then a fixed 200 ZED. In the first tier 6000 to 9000 in steps of 600 means r from 10 to 15,
// times 3 hundredths, times 200.
TEST_F(CurrencyTest, FloatPackReward) {
    LumoAppEnvironment::country = "us";
    LumoGameArchive::SetFloatPackObtainTimes(0);
    for (int call = 1; call <= 22; ++call) {
        const int zed = LumoGameUtils::GetFloatPackRewardAmount();
        if (call <= 2) {
            EXPECT_GE(zed, 6000) << call;
            EXPECT_LE(zed, 9000) << call;
            EXPECT_EQ(zed % 600, 0) << call;  // 3 x r hundredths
        } else if (call <= 20) {
            EXPECT_GE(zed, 2000) << call;
            EXPECT_LE(zed, 3000) << call;
        } else {
            EXPECT_EQ(zed, 200) << call;
        }
        // Asking for the amount also advances the stored count, so a caller must ask once per
        // pack. After the loop the count is past 20, and the call for "in" gets the fixed tier.
        EXPECT_EQ(LumoGameArchive::GetFloatPackObtainTimes(), call);
    }
    LumoAppEnvironment::country = "in";
    EXPECT_EQ(LumoGameUtils::GetFloatPackRewardAmount(), 50);  // 1 hundredth x 5 x rate 10
}

TEST_F(CurrencyTest, PlayingLevelNumber) {
    // The pairs sit at the edges of the ranges. Up to 50 and from 951 a level plays itself;
    // between them the offsets are +100, -600, +50 and -800. Together these ranges map 51 to 950
    // onto itself, so no level is repeated or lost; a changed edge must keep that.
    const std::pair<int, int> cases[] = {{50, 50},   {51, 151},  {650, 750}, {651, 51},
                                         {700, 100}, {701, 751}, {900, 950}, {901, 101},
                                         {950, 150}, {951, 951}, {0, 0}};
    for (const auto& [level, playing] : cases) {
        LumoGameUtils::SetCurrentLevelSource([level = level] { return level; });
        EXPECT_EQ(LumoGameUtils::GetLevelPlaying(), playing) << level;
    }
    // The source is shared by the whole program, so it is put back to a constant for the tests
    // that follow.
    LumoGameUtils::SetCurrentLevelSource([] { return 0; });
}

TEST_F(CurrencyTest, TimeSpan) {
    // One fixed time serves both checks, so the result does not depend on how fast the test runs.
    // The span is second minus first in whole seconds, cut toward zero: 61.9 gives 61 and -1.5
    // gives -1.
    const auto t = LumoGameUtils::Now();
    EXPECT_EQ(LumoGameUtils::GetTimeSpanSub(t, t + std::chrono::milliseconds(61900)), 61);
    EXPECT_EQ(LumoGameUtils::GetTimeSpanSub(t, t - std::chrono::milliseconds(1500)), -1);
}

}  // namespace
}  // namespace lumo::test
