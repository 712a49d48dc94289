// The reward popup: what it shows for each kind of reward, crediting, doubling by video (once
// per popup whatever the presses and answers), the withdraw tip, replacement while open, and
// the amounts it refuses.

#include <gtest/gtest.h>

#include <optional>

#include "engine/formats/Json.h"
#include "game/ui/GameAutomation.h"
#include "rewards/RewardWindowFixture.h"
#include "sdk/rewards/CashIncreaseFly.h"
#include "sdk/rewards/CashIncreaseFlyController.h"
#include "sdk/rewards/CommonReward.h"

namespace lumo::test {
namespace {

// A failed answer of the server and the reason the log gives for it.
struct Refusal {
    int status;
    const char* body;
    const char* why;
};

// The expected amounts follow from the rate of 200 ZED to a hundredth of the currency: 1000 ZED is
// 5 hundredths, shown as $0.05. The three arguments of OnShow are the amount in ZED, whether
// doubling is offered, and whether the amount must be credited before the popup opens.
class CommonRewardTest : public RewardWindowFixture {
  protected:
    // Goes through the state written for automation, so a test sees the names of the open windows
    // and their order. A hidden window that still exists as an object does not appear here.
    std::vector<std::string> openWindows() {
        engine::Json state = engine::Json::object();
        WindowsState(state);
        return state["windows"].get<std::vector<std::string>>();
    }
};

TEST_F(CommonRewardTest, ALevelRewardForUsShowsMoneyTheDoubleCaptionAndACloseButtonAfter3s) {
    CommonRewardController::OnShow(1000, true, false);
    ASSERT_TRUE(window("CommonReward"));
    EXPECT_EQ(openWindows(), std::vector<std::string>{"CommonReward"});
    EXPECT_EQ(text("CommonReward", "main/cashAmount"), "$0.05");
    EXPECT_EQ(text("CommonReward", "main/OnObtain/ObtainText/buttonText"), "Get 2x");
    EXPECT_EQ(text("CommonReward", "main/OnObtain/ObtainText/buttonText"),
              CommonRewardLocalization::T("obtain-double"));
    EXPECT_TRUE(visible("CommonReward", "main/OnObtain/ObtainText/videoIcon"));
    // The caption sits 50 to the right while the video icon is shown. Without the icon it returns
    // to 0, as the newbie test checks.
    EXPECT_EQ(element("CommonReward", "main/OnObtain/ObtainText/buttonText")->rect().position,
              (engine::Vec2{50, 0}));
    // The host call carries its argument as JSON inside a JSON string, which is why the inner
    // quotes are escaped in the pattern. Status 1 goes out on opening and status 0 on closing,
    // once each.
    EXPECT_EQ(
        hostLines(R"(gameToggleMrec","args":["{\"status\":1,\"channel\":\"common-reward\"}")"), 1);
    EXPECT_FALSE(visible("CommonReward", "main/closeBtn"));
    // The two waits bracket the delay: nothing at 2.9 s, the button at 3.1 s. Changing the 3 s in
    // the popup means moving both.
    seconds(2.9);
    EXPECT_FALSE(visible("CommonReward", "main/closeBtn"));
    seconds(0.2);
    EXPECT_TRUE(visible("CommonReward", "main/closeBtn"));
    // Balance 1,000,000 ZED of a 2,000,000 limit: $50 still missing.
    ASSERT_TRUE(until([&] { return !text("CommonReward", "main/shortTip").empty(); }));
    EXPECT_EQ(text("CommonReward", "main/shortTip"), "Only $50 more to withdraw $100!");
    EXPECT_TRUE(credits().empty());  // the level reward was credited by the server already

    press("CommonReward", "main/closeBtn");
    EXPECT_EQ(openWindows(), std::vector<std::string>{});
    EXPECT_EQ(balanceUpdates, 1);
    EXPECT_EQ(hostLines(R"(\"status\":0,\"channel\":\"common-reward\")"), 1);
    press("CommonReward", "main/closeBtn");  // a hidden window closes nothing
    EXPECT_EQ(balanceUpdates, 1);
}

// The first half of a level reward is on the server before the popup opens, so doubling sends just
// one more credit of the original amount. Presses and answers are repeated at each stage, because
// a second credit here would pay real balance twice.
TEST_F(CommonRewardTest, DoublingIsCreditedOnceHoweverTheButtonAndTheVideoAnswerRepeat) {
    CommonRewardController::OnShow(1000, true, false);
    // Read before the press, since the task counter may not start at 0. The check further down is
    // on the difference of one.
    const int tasksBefore = videosWatchedTask();
    press("CommonReward", "main/OnObtain");
    press("CommonReward", "main/OnObtain");  // while the video plays: nothing more is asked
    EXPECT_EQ(hostLines(R"(gameShowRewardVideoAd","args":["{\"channel\":\"common-reward\"}")"), 1);
    answerVideo(1, "common-reward");
    answerVideo(1, "common-reward");  // the host repeats its answer
    for (int i = 0; i < 5; ++i) press("CommonReward", "main/OnObtain");
    answerVideo(1, "common-reward");

    EXPECT_EQ(videosWatchedTask(), tasksBefore + 1);
    EXPECT_TRUE(CommonReward::instance->Doubled());
    EXPECT_EQ(hostLines("gameShowRewardVideoAd"), 1);
    // The doubled amount flies once the server credited the second half.
    ASSERT_TRUE(until([&] {
        // The fly window may not exist until the first flight, so the instance is tested before it
        // is read. The expected 10 is both halves together: 1000 + 1000 ZED, divided by 200.
        return CashIncreaseFly::instance && CashIncreaseFly::instance->IncrByCashAmount() == 10;
    }));
    EXPECT_EQ(CashIncreaseFly::instance->IncrByCashAmount(), 10);  // 2000 ZED at 200 a cent

    // The popup closes 2 s after the flight starts: still visible at 1.9 s, gone at 2.1 s. Closing
    // is also what triggers the single balance update.
    seconds(1.9);
    EXPECT_TRUE(visible("CommonReward", "main"));
    seconds(0.2);
    EXPECT_FALSE(window("CommonReward")->activeSelf());
    EXPECT_EQ(balanceUpdates, 1);
    // Outstanding requests must finish before the credits are counted; otherwise a duplicate still
    // under way would be missed. The list holds 1000 and not 2000, as just the second half is
    // sent.
    settleRequests();
    EXPECT_EQ(credits(), std::vector<int>{1000});
}

// A refused doubling is logged with its amount, and the fly shows only what was credited: the
// first half, which the server holds already.
TEST_F(CommonRewardTest, ARefusedDoublingFliesOnlyTheCreditedHalf) {
    // The cases cover failing statuses, a success status whose body holds an error, and a failure
    // with no body. All must count as refusals, so neither the status nor the body alone decides.
    const Refusal cases[] = {
        {401, R"({"error":"token expired","cash_balance":0})", "status 401: token expired"},
        {500, R"({"error":"internal"})", "status 500: internal"},
        {200, R"({"error":"limit reached"})", "status 200: limit reached"},
        {502, "", "no answer (status 502)"},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.why);
        server.answer(c.status, c.body);
        // Without clearing, a line logged for an earlier case could satisfy the check on this one.
        engine::clearCapturedLog();
        // The fly window outlives a case and keeps its last amount, which is 5 each time here.
        // Waiting for the flight count to rise proves that this case started a flight of its own.
        const uint64_t flights =
            CashIncreaseFly::instance ? CashIncreaseFly::instance->Flights() : 0;
        CommonRewardController::OnShow(1000, true, false);
        press("CommonReward", "main/OnObtain");
        answerVideo(1, "common-reward");
        ASSERT_TRUE(until([&] {
            return CashIncreaseFly::instance && CashIncreaseFly::instance->Flights() > flights;
        }));
        EXPECT_EQ(CashIncreaseFly::instance->IncrByCashAmount(), 5);  // 1000 ZED, not 2000
        EXPECT_TRUE(
            engine::logContains(std::string("the doubling of 1000 ZED was refused: ") + c.why));
        seconds(2.1);
        EXPECT_FALSE(window("CommonReward")->activeSelf());
    }
}

// Status 0 in the video answer means not watched. The refusal must also release the lock that
// ignores presses while a video is pending, which the second request to the host proves.
TEST_F(CommonRewardTest, AVideoNotWatchedLeavesThePopupOpenAndGrantsNothing) {
    CommonRewardController::OnShow(1000, true, false);
    press("CommonReward", "main/OnObtain");
    answerVideo(0, "common-reward");
    EXPECT_TRUE(window("CommonReward")->activeSelf());
    EXPECT_FALSE(CommonReward::instance->Doubled());
    press("CommonReward", "main/OnObtain");  // may try again
    EXPECT_EQ(hostLines("gameShowRewardVideoAd"), 2);
    settleRequests();
    EXPECT_TRUE(credits().empty());
    EXPECT_EQ(balanceUpdates, 0);
}

// With doubling off, the button itself collects: it starts the flight at once, with no video and
// no request for credit. The second press must not start another flight or another close.
TEST_F(CommonRewardTest, TheNewbieRewardHasNoDoubleNoCloseButtonAndClosesAfterItFlies) {
    CommonRewardController::OnShow(1000, false, false);
    EXPECT_EQ(text("CommonReward", "main/OnObtain/ObtainText/buttonText"), "Collect");
    EXPECT_FALSE(visible("CommonReward", "main/OnObtain/ObtainText/videoIcon"));
    EXPECT_EQ(element("CommonReward", "main/OnObtain/ObtainText")->rect().position.x, 0.0f);
    EXPECT_EQ(element("CommonReward", "main/OnObtain/ObtainText/buttonText")->rect().position,
              (engine::Vec2{0, 0}));
    // 4 s is well past the 3 s after which a doubling popup shows its close button, so the button
    // is absent here and not merely late.
    seconds(4.0);
    EXPECT_FALSE(visible("CommonReward", "main/closeBtn"));
    press("CommonReward", "main/OnObtain");
    press("CommonReward", "main/OnObtain");
    EXPECT_EQ(CashIncreaseFly::instance->IncrByCashAmount(), 5);
    EXPECT_EQ(openWindows(), (std::vector<std::string>{"CommonReward", "CashIncreaseFly"}));
    seconds(2.05);
    EXPECT_EQ(openWindows(), std::vector<std::string>{});
    EXPECT_EQ(balanceUpdates, 1);
    EXPECT_EQ(hostLines("gameShowRewardVideoAd"), 0);
    settleRequests();
    EXPECT_TRUE(credits().empty());
}

TEST_F(CommonRewardTest, ObtainCreditsFirstWaitingOnlyForADoubledReward) {
    CommonRewardController::OnShow(500, true, true);
    // The window is created on first use, so it may be null here. Further down it exists from the
    // first popup, and its active state can be read directly.
    EXPECT_FALSE(window("CommonReward") && window("CommonReward")->activeSelf());
    ASSERT_TRUE(
        until([&] { return window("CommonReward") && window("CommonReward")->activeSelf(); }));
    EXPECT_EQ(credits(), std::vector<int>{500});

    press("CommonReward", "main/closeBtn");  // hidden: nothing happens
    // Less than 3 s have passed, so the close button is still hidden and the press before this had
    // no effect. The popup is closed directly to leave the next reward a hidden window to open.
    CommonReward::instance->OnClose();
    // Without doubling too: the popup shows money the server holds.
    CommonRewardController::OnShow(700, false, true);
    EXPECT_FALSE(window("CommonReward")->activeSelf());
    ASSERT_TRUE(until([&] { return window("CommonReward")->activeSelf(); }));
    settleRequests();
    EXPECT_EQ(credits(), (std::vector<int>{500, 700}));
}

// A credit that fails opens no popup (nothing was credited) and tells the payer, which keeps
// its reward pending; the log says what was refused and why.
TEST_F(CommonRewardTest, AFailedCreditOpensNothingAndTellsThePayer) {
    // None of these answers may open the popup, since it would show money the server does not
    // hold. The 200 with an error body matters most: a check of the status alone would let it
    // through.
    const Refusal cases[] = {
        {401, R"({"error":"token expired"})", "status 401: token expired"},
        {500, R"({"error":"internal","cash_balance":0})", "status 500: internal"},
        {200, R"({"error":"limit reached"})", "status 200: limit reached"},
    };
    for (const Refusal& c : cases) {
        for (bool dbl : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.why << " double " << dbl);
            server.answer(c.status, c.body);
            engine::clearCapturedLog();
            // The optional separates a callback that has not run yet from one that ran with a
            // failure. A plain bool starting as false could not tell the two apart.
            std::optional<bool> settled;
            CommonRewardController::OnShow(
                500, dbl, true, [&](const ApiResponse& r) { settled = r.Success().has_value(); });
            ASSERT_TRUE(until([&] { return settled.has_value(); }));
            EXPECT_FALSE(*settled);
            // The callback can run before other work is finished, so the test lets requests settle
            // first. A popup opened late would then be noticed.
            settleRequests();
            EXPECT_FALSE(window("CommonReward") && window("CommonReward")->activeSelf());
            EXPECT_TRUE(engine::logContains(std::string("500 ZED refused: ") + c.why));
        }
    }
    useDeployment("http://127.0.0.1:1");  // nothing listens there
    // Here there is no answer at all, only a failed connection. The payer must still be called, or
    // it would wait forever with its reward pending.
    std::optional<bool> settled;
    CommonRewardController::OnShow(
        500, true, true, [&](const ApiResponse& r) { settled = r.Success().has_value(); });
    ASSERT_TRUE(until([&] { return settled.has_value(); }));
    EXPECT_FALSE(*settled);
    EXPECT_FALSE(window("CommonReward") && window("CommonReward")->activeSelf());
}

TEST_F(CommonRewardTest, RefusedAmountsAndFakeModeOpenNothingAndSendNothing) {
    struct Case {
        int amount;
        bool fake;
    };
    // The smallest int is written as a subtraction because 2147483648 does not fit an int literal.
    // It is worth a case of its own because negating it overflows. The last case has a valid
    // amount, so fake mode alone must stop it.
    for (const Case c :
         {Case{0, false}, Case{-5, false}, Case{-2147483647 - 1, false}, Case{1000, true}}) {
        SCOPED_TRACE(c.amount);
        LumoAppEnvironment::isFake = c.fake;
        CommonRewardController::OnShow(c.amount, true, true);
        CommonRewardController::OnShow(c.amount, false, true);
        // The fly gets -1, -5, the smallest int, and then 1000 in fake mode. The checks after the
        // loop therefore cover both windows, which must not even be created.
        CashIncreaseFlyController::OnShow(c.fake ? 1000 : c.amount < 0 ? c.amount : -1);
    }
    settleRequests();
    EXPECT_EQ(openWindows(), std::vector<std::string>{});
    EXPECT_FALSE(window("CommonReward"));
    EXPECT_FALSE(window("CashIncreaseFly"));
    EXPECT_TRUE(server.seen().empty());
    EXPECT_EQ(hostLines("gameToggleMrec"), 0);
}

TEST_F(CommonRewardTest, ARewardWhileOneIsOpenReplacesItsAmountInTheSameWindow) {
    CommonRewardController::OnShow(1000, false, false);
    press("CommonReward", "main/OnObtain");  // its close is due in 2 s
    // The first press happened at 0 s and its close is due at 2 s. The replacement comes at 1 s
    // and the check at 2.5 s, so a close not tied to its reward would have hidden the new popup by
    // then.
    seconds(1.0);
    CommonRewardController::OnShow(3000, true, false);
    EXPECT_EQ(text("CommonReward", "main/cashAmount"), "$0.15");
    EXPECT_EQ(RewardWindow::Layer(engine()).childCount(), 2u);  // the popup and the fly, once
    seconds(1.5);
    // The first reward's pending close does not close the second.
    EXPECT_TRUE(window("CommonReward")->activeSelf());
    EXPECT_EQ(balanceUpdates, 0);

    // A video asked for this reward but answered after a third one replaced it grants nothing;
    // the third one still doubles on its own video.
    press("CommonReward", "main/OnObtain");
    // At this point the video of the 3000 reward is still unanswered. Its answer arrives with the
    // same channel name, so the channel cannot tell the rewards apart; the popup has to drop the
    // pending video when it is replaced.
    CommonRewardController::OnShow(4000, true, false);
    answerVideo(1, "common-reward");
    EXPECT_FALSE(CommonReward::instance->Doubled());
    EXPECT_TRUE(window("CommonReward")->activeSelf());
    press("CommonReward", "main/OnObtain");
    answerVideo(1, "common-reward");
    EXPECT_TRUE(CommonReward::instance->Doubled());
    ASSERT_TRUE(until([&] { return !credits().empty(); }));
    settleRequests();
    // A 3000 in this list would mean that the late answer was honoured, and a 1000 that the
    // replaced reward was credited.
    EXPECT_EQ(credits(), std::vector<int>{4000});
    seconds(2.1);
    EXPECT_EQ(openWindows(), std::vector<std::string>{});
    // The dim went with the window: the layer holds nothing shown.
    for (const auto& child : RewardWindow::Layer(engine()).children())
        EXPECT_FALSE(child->activeSelf()) << child->name();
}

// The tip is empty once balance plus reward reaches the limit: 1,999,000 + 1000 is exactly
// 2,000,000. For cn, 400,000 of 2,000,000 ZED leaves about 1,600,000, which at 200 to a hundredth
// is 80 of 100.
TEST_F(CommonRewardTest, WithdrawTipFollowsBalanceRewardAndLimit) {
    struct Case {
        const char* country;
        int balance;
        int reward;
        const char* tip;
    };
    const Case cases[] = {
        {"us", 0, 1000, "Only $100 more to withdraw $100!"},
        {"us", 1000000, 1000, "Only $50 more to withdraw $100!"},
        {"us", 2000000, 1000, ""},  // at the limit
        {"us", 2500000, 1000, ""},  // above it
        {"us", 1999000, 1000, ""},  // the reward reaches the limit
        {"us", 0, 2000000, ""},     // a reward as big as the limit
        {"in", 0, 1000, "Only ₹500 more to withdraw ₹500!"},
        {"cn", 400000, 200, "Only ￥80 more to withdraw ￥100!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.country) + " " + std::to_string(c.balance));
        // The country must be set before the call, because the limit and the currency symbol are
        // both derived from it.
        LumoAppEnvironment::country = c.country;
        EXPECT_EQ(CommonReward::WithdrawTip(c.balance, c.reward,
                                            CommonRewardController::CreateWithdrawLimitZED()),
                  c.tip);
    }
    LumoAppEnvironment::country = "in";
    // 500 rupees are 50,000 hundredths, at 10 ZED each 500,000. For us, 100 dollars are 10,000
    // hundredths, at 200 ZED each 2,000,000.
    EXPECT_EQ(CommonRewardController::CreateWithdrawLimitZED(), 500000);
    LumoAppEnvironment::country = "us";
    EXPECT_EQ(CommonRewardController::CreateWithdrawLimitZED(), 2000000);
}

TEST_F(CommonRewardTest, ABalanceAnswerWithoutAUsableBalanceLeavesTheTipEmpty) {
    // A balance wrongly taken as 0 would produce the tip "Only $100 more to withdraw $100!". That
    // is why two failures carry a balance of 0: their bodies look usable, but the status rules
    // them out.
    const std::pair<int, const char*> answers[] = {
        {200, R"({})"},
        {200, R"({"balance":"lots"})"},
        {200, R"([1,2])"},
        {200, R"({"balance":true})"},
        {401, R"({"error":"token expired","balance":0})"},
        {500, R"({"balance":0})"},
    };
    for (const auto& [status, body] : answers) {
        SCOPED_TRACE(body);
        server.answer(status, body);
        // An empty tip is also what the popup shows before any answer, so the text alone proves
        // nothing. The test waits for a new balance request, lets it settle and then reads the
        // tip.
        const size_t before = requestsTo("bonus_cash/balance").size();
        CommonRewardController::OnShow(1000, true, false);
        ASSERT_TRUE(until([&] { return requestsTo("bonus_cash/balance").size() > before; }));
        settleRequests();
        EXPECT_EQ(text("CommonReward", "main/shortTip"), "");
        CommonReward::instance->OnClose();
    }
}

// The text takes the place of the amount, and no money is involved. The button closes the popup at
// once, without the 2 s of a flight, but the balance update still runs as on any other close
// tested here.
TEST_F(CommonRewardTest, FreeContentShowsTheTextAndItsButtonOnlyCloses) {
    CommonRewardController::OnContentShow("Thanks for playing");
    EXPECT_EQ(text("CommonReward", "main/cashAmount"), "Thanks for playing");
    EXPECT_EQ(text("CommonReward", "main/OnObtain/ObtainText/buttonText"), "Collect");
    EXPECT_FALSE(visible("CommonReward", "main/closeBtn"));
    press("CommonReward", "main/OnObtain");
    EXPECT_FALSE(window("CommonReward")->activeSelf());
    EXPECT_EQ(balanceUpdates, 1);
    EXPECT_FALSE(window("CashIncreaseFly"));
}

TEST_F(CommonRewardTest, TheTextTableFollowsTheDeploymentItWasLoadedFor) {
    LumoAppEnvironment::isOversea = false;
    // The table is kept after loading, so a change of deployment takes effect only after Reset.
    // Tests that switch deployments must call it, or they read the texts of the previous one.
    CommonRewardLocalization::Reset();
    EXPECT_EQ(CommonRewardLocalization::ResourceName(), "localization-cn");
    EXPECT_EQ(CommonRewardLocalization::T("obtain"), "收下");
    LumoAppEnvironment::isOversea = true;  // loaded once: no effect any more
    EXPECT_EQ(CommonRewardLocalization::T("obtain"), "收下");
    EXPECT_EQ(CommonRewardLocalization::T("no-such-key"), "");
    CommonRewardLocalization::Reset();
    EXPECT_EQ(CommonRewardLocalization::T("obtain"), "Collect");
    // Both tables hold every key the popup uses.
    for (bool oversea : {true, false}) {
        LumoAppEnvironment::isOversea = oversea;
        CommonRewardLocalization::Reset();
        // A missing key yields an empty string and no error, so a gap in either table would just
        // show a blank caption. This loop is what reveals it; add new keys of the popup here.
        for (const char* key : {"obtain", "obtain-double", "withdraw-tips", "title", "subtitle"})
            EXPECT_FALSE(CommonRewardLocalization::T(key).empty()) << key << " " << oversea;
    }
}

// The expected captions are read from the table, so a change of wording does not break the test.
// That they are not empty is checked by the test before this one.
TEST_F(CommonRewardTest, TheFixedCaptionsComeFromTheTable) {
    CommonRewardController::OnShow(1000, true, false);
    frames(1);
    EXPECT_EQ(text("CommonReward", "main/ribbon/title"), CommonRewardLocalization::T("title"));
    EXPECT_EQ(text("CommonReward", "main/subtitle"), CommonRewardLocalization::T("subtitle"));
}

}  // namespace
}  // namespace lumo::test
