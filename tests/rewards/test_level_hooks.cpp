// The level hooks and ad gates: the win sequence with its server request and one-second delays,
// the rating prompts, the newbie box, the interstitial, banner, medium-rectangle and lucky-bag
// gates, and the game scene's timer.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/ui/DisplayInfo.h"
#include "rewards/HooksFixture.h"
#include "sdk/base/LumoGameArchive.h"
#include "sdk/newbwithdraw/NewbWithdrawLocalPrefsConstants.h"
#include "sdk/newbwithdraw/NewbWithdrawLocalPrefsManager.h"

namespace lumo::test {
namespace {

// Drives the static hooks of LumoController and checks their effects in four places: the calls
// recorded by the host, the requests seen by the test server, the captured log and the stored task
// counters read here. A test picks the level with playing(), calls the hook, then waits for
// requests and answers before it moves time past the reward delay. Counts build up within a test
// unless it clears them, so some checks compare against an earlier size. Task 0 counts wins, and
// task 1 holds the level reached.
int taskCount(int task) {
    return NewbWithdrawLocalPrefsManager::GetIntData(
        NewbWithdrawLocalPrefsConstants::TaskCountKey(task), 0);
}

// Rewards are counted by their log lines, so rewording a message in the win hook breaks these
// tests.
class LevelHooksTest : public HooksFixture {
  protected:
    static size_t popups() { return logCount("OnLevelWin: reward popup for "); }
    static size_t boxes() { return logCount("OnLevelWin: box reward"); }
    // This text begins with the one boxes() looks for, so a newbie box raises both counts; an
    // ordinary box raises only boxes().
    static size_t newbieBoxes() { return logCount("OnLevelWin: box reward (newbie guide)"); }
};

// Neither hook takes a level: both report the one set by playing(). Comparing all host lines also
// rules out any extra call.
TEST_F(LevelHooksTest, EnterAndExitReportThePlayingLevel) {
    playing(151);
    LumoController::OnLevelEnter();
    LumoController::OnLevelExit();
    EXPECT_EQ(host().lines(),
              (std::vector<std::string>{R"({"call":"gameEnterLevel","args":[151]})",
                                        R"({"call":"gameExitLevel","args":[151]})"}));
}

TEST_F(LevelHooksTest, WinOfALevelOffTheBoxTurnSendsItsRewardAndShowsItOneSecondLater) {
    // Level 3 is left out because multiples of three open a box instead of asking the server.
    for (int level : {1, 2, 4}) {
        SCOPED_TRACE(level);
        engine::clearCapturedLog();
        // The log is cleared on each round but the server's list keeps growing, so the wait is for
        // one request more than before.
        const size_t before = server_.seen().size();
        server_.answer(200, R"({"reward_amount":300})");
        playing(level);
        LumoController::OnLevelWin();
        awaitRequests(before + 1);
        const auto request = server_.seen().back();
        EXPECT_EQ(request.method, "POST");
        EXPECT_NE(request.path.find("/sandbox_games/level_challenge/"), std::string::npos);
        // The server counts progress from zero: level 4 is sent as "3".
        EXPECT_EQ(valueOf(decodePairs(request.body), "progress_index"), std::to_string(level - 1));
        settle();
        EXPECT_EQ(popups(), 0u);  // not before a second has passed
        seconds(1.05);
        ASSERT_EQ(popups(), 1u);
        EXPECT_EQ(logCount("OnLevelWin: reward popup for 300 ZED"), 1u);
        EXPECT_EQ(boxes(), 0u);
    }
    // Three wins make task 0 three, while task 1 is 4, the last level won and not the sum 7.
    EXPECT_EQ(taskCount(0), 3);
    EXPECT_EQ(taskCount(1), 4);
    EXPECT_EQ(linesOf("gameCompleteLevel").size(), 3u);
}

TEST_F(LevelHooksTest, EveryThirdLevelOpensTheBoxOneSecondLaterWithoutARequest) {
    for (int level : {3, 6, 9}) {
        playing(level);
        engine::clearCapturedLog();
        LumoController::OnLevelWin();
        // 0.9 and then 0.2 more seconds bracket the one-second delay: nothing at 0.9, exactly one
        // box by 1.1.
        seconds(0.9);
        EXPECT_EQ(boxes(), 0u);
        seconds(0.2);
        EXPECT_EQ(boxes(), 1u) << level;
        EXPECT_EQ(newbieBoxes(), 0u) << level;
    }
    settle();
    EXPECT_TRUE(server_.seen().empty());
    EXPECT_EQ(popups(), 0u);
}

// Only a successful answer with a positive amount in range and no error field may open a popup.
// 4294967596 is 2^32 + 300, so cutting it to 32 bits would turn it into a believable 300.
TEST_F(LevelHooksTest, UntrustedRewardAnswersShowNothing) {
    const std::pair<int, const char*> answers[] = {
        {500, ""},
        {200, "not json"},
        {200, "[300]"},
        {200, R"({"reward_amount":0})"},
        {200, R"({"other":300})"},
        {200, R"({"reward_amount":-300})"},
        {200, R"({"reward_amount":4294967596})"},
        {200, R"({"reward_amount":"many"})"},
        // Failures whose body is a JSON object are not answers, whatever else they hold.
        {401, R"({"error":"token expired","reward_amount":300})"},
        {500, R"({"error":"internal","reward_amount":300})"},
        {500, R"({"reward_amount":300})"},
        {200, R"({"error":"already rewarded","reward_amount":300})"},
    };
    playing(1);
    for (const auto& [status, body] : answers) {
        server_.answer(status, body);
        const size_t before = server_.seen().size();
        LumoController::OnLevelWin();
        awaitRequests(before + 1);
        settle();
        // Waiting past the one-second delay makes a zero count mean "never" and not "not yet". The
        // log is not cleared between answers, so a popup from an earlier one would show up too.
        seconds(1.2);
        EXPECT_EQ(popups(), 0u) << status << " " << body;
    }
}

// The second win comes while the first is still waiting for its answer and delay; neither may
// cancel or replace the other.
TEST_F(LevelHooksTest, QuickWinsEachOpenTheirOwnPopup) {
    server_.answer(200, R"({"reward_amount":300})");
    playing(1);
    LumoController::OnLevelWin();
    playing(2);
    LumoController::OnLevelWin();
    awaitRequests(2);
    settle();
    seconds(1.1);
    EXPECT_EQ(popups(), 2u);
}

TEST_F(LevelHooksTest, GuideWinOpensTheNewbieBoxOnceForANewbie) {
    // Level 0 is the guide. It is also a multiple of three, yet it must not open an ordinary box
    // as well: after 1.2 seconds the count is still one.
    playing(0);
    LumoController::OnLevelWin();
    EXPECT_EQ(newbieBoxes(), 1u);  // at once
    EXPECT_EQ(taskCount(0), 0);
    EXPECT_EQ(linesOf("gameCompleteLevel"),
              std::vector<std::string>{R"({"call":"gameCompleteLevel","args":[0]})"});
    seconds(1.2);
    settle();
    EXPECT_EQ(boxes(), 1u);
    EXPECT_TRUE(server_.seen().empty());

    // The newbie flag alone decides about the box: with it off, the same win is still reported to
    // the host but opens nothing.
    LumoGameArchive::SetIsNewbie(false);
    LumoController::OnLevelWin();
    EXPECT_EQ(boxes(), 1u);
    EXPECT_EQ(linesOf("gameCompleteLevel").size(), 2u);
}

TEST_F(LevelHooksTest, RatingPromptsShowOnceEach) {
    server_.answer(200, R"({"reward_amount":0})");
    // The first win at 10 and the first at 20 each prompt; the repeats find their flag set, and 30
    // has no prompt.
    for (int level : {10, 10, 20, 20, 30}) {
        playing(level);
        LumoController::OnLevelWin();
    }
    EXPECT_EQ(linesOf("gameOpenAppPage"),
              (std::vector<std::string>{R"({"call":"gameOpenAppPage","args":["rate_app"]})",
                                        R"({"call":"gameOpenAppPage","args":["rate_app"]})"}));
    EXPECT_TRUE(LumoGameArchive::GetRate10());
    EXPECT_TRUE(LumoGameArchive::GetRate20());
    // Levels 10 and 20 send reward requests, so their answers are let in before the test ends.
    settle();
}

TEST_F(LevelHooksTest, FakeModeReportsCountsAndRatesButGrantsNothing) {
    LumoAppEnvironment::isFake = true;
    // These levels cover the guide, a server reward, a box and a rating prompt. All four wins are
    // reported, but the guide is not counted, so task 0 ends at 3 and task 1 at 10.
    for (int level : {0, 1, 3, 10}) {
        playing(level);
        LumoController::OnLevelWin();
    }
    seconds(1.5);
    settle();
    EXPECT_TRUE(server_.seen().empty());
    EXPECT_EQ(popups(), 0u);
    EXPECT_EQ(boxes(), 0u);
    EXPECT_EQ(linesOf("gameCompleteLevel").size(), 4u);
    EXPECT_EQ(linesOf("gameOpenAppPage").size(), 1u);
    EXPECT_EQ(taskCount(0), 3);
    EXPECT_EQ(taskCount(1), 10);
}

TEST_F(LevelHooksTest, InterstitialsNeedMoreThanTheIntervalBetweenThem) {
    playing(1);
    const auto start = engine().clock().utcNow();
    // Shown at 0, refused at 30, shown at 61, refused at 100, which is only 39 seconds after the
    // last one shown.
    for (int at : {0, 30, 61, 100}) {
        engine().clock().setNow(start + std::chrono::seconds(at));
        LumoController::GameShowInterstitialAd(AdChannel::click_nextbtn_ad_playcount);
        engine().step();
    }
    EXPECT_EQ(linesOf("gameShowInterstitialAd").size(), 2u);
    // The remote value is read at the call: a shorter interval lets the next one through.
    RemoteConfigController::remote_interstitial_ad_interval = 10;
    // The interval runs from the last ad shown, not the last one asked for: 72 is 11 seconds after
    // 61, more than the new interval of 10. The clock is moved back from 100 for this.
    engine().clock().setNow(start + std::chrono::seconds(72));
    LumoController::GameShowInterstitialAd(AdChannel::click_nextbtn_ad_playcount);
    EXPECT_EQ(linesOf("gameShowInterstitialAd").size(), 3u);
}

TEST_F(LevelHooksTest, InterstitialsStartAboveTheRemoteLevel) {
    RemoteConfigController::remote_game_interstitial_until_level = 5;
    // The limit itself is still blocked: 0 to 5 show nothing and 6 is the first to pass. It passes
    // right after six refusals, so a refused call does not start the interval.
    for (int level = 0; level <= 5; ++level) {
        playing(level);
        LumoController::GameShowInterstitialAd("click_replaybtn_ad_playcount");
    }
    EXPECT_TRUE(linesOf("gameShowInterstitialAd").empty());
    playing(6);
    LumoController::GameShowInterstitialAd("click_replaybtn_ad_playcount");
    EXPECT_EQ(
        linesOf("gameShowInterstitialAd"),
        std::vector<std::string>{
            R"({"call":"gameShowInterstitialAd","args":["{\"channel\":\"click_replaybtn_ad_playcount\"}"]})"});
}

TEST_F(LevelHooksTest, BannerMrecAndLuckyBagGates) {
    LumoController::GameToggleBanner(1, "toggleBanner_gamescene");
    // With the switch off, a request to show the banner is not dropped but sent with status 0, so
    // the host is told to hide it.
    RemoteConfigController::remote_unity_show_banner = 0;
    LumoController::GameToggleBanner(1, "toggleBanner_gamescene");
    EXPECT_EQ(
        linesOf("gameToggleBanner"),
        (std::vector<std::string>{
            R"({"call":"gameToggleBanner","args":["{\"status\":1,\"channel\":\"toggleBanner_gamescene\"}"]})",
            R"({"call":"gameToggleBanner","args":["{\"status\":0,\"channel\":\"toggleBanner_gamescene\"}"]})"}));

    LumoController::GameToggleMrec(1, "mrec_newbie_withdraw_process_dialog");
    // The medium rectangle differs from the banner: with its switch off nothing is sent, neither
    // show nor hide, so the single line is from the first call.
    RemoteConfigController::remote_show_mrec = 0;
    LumoController::GameToggleMrec(1, "mrec_newbie_withdraw_process_dialog");
    LumoController::GameToggleMrec(0, "mrec_newbie_withdraw_process_dialog");
    EXPECT_EQ(linesOf("gameToggleMrec").size(), 1u);

    LumoController::GameToggleLuckyBag(1, 0.0f, 0.84f);
    // Fake mode turns status 1 into 0 and keeps the position arguments as they were passed.
    LumoAppEnvironment::isFake = true;
    LumoController::GameToggleLuckyBag(1, 0.0f, 0.84f);
    EXPECT_EQ(
        linesOf("gameToggleLuckyBag"),
        (std::vector<std::string>{
            R"({"call":"gameToggleLuckyBag","args":["{\"status\":1,\"rowPercent\":0.0,\"columnPercent\":0.84}"]})",
            R"({"call":"gameToggleLuckyBag","args":["{\"status\":0,\"rowPercent\":0.0,\"columnPercent\":0.84}"]})"}));
}

// On iOS the limit lies between 1929/1080 (1.7861, column 0.77) and 1931/1080 (1.7880, column
// 0.8). Android and the editor get 0.84 whatever the display.
TEST_F(LevelHooksTest, LuckyBagColumnByPlatformAndDisplay) {
    struct Case {
        HostPlatform platform;
        int width, height;
        float column;
    } cases[] = {
        {HostPlatform::Ios, 1170, 2532, 0.8f},      {HostPlatform::Ios, 768, 1024, 0.77f},
        {HostPlatform::Ios, 1080, 1931, 0.8f},      {HostPlatform::Ios, 1080, 1929, 0.77f},
        {HostPlatform::Android, 1170, 2532, 0.84f}, {HostPlatform::Editor, 768, 1024, 0.84f}};
    for (const auto& c : cases) {
        LumoAppInteraction::Configure(
            c.platform == HostPlatform::Android ? RunMode::Hosted : RunMode::OtherPlatform,
            c.platform, host_);
        DisplayInfo::width = c.width;
        DisplayInfo::height = c.height;
        EXPECT_FLOAT_EQ(LumoTimer::LuckyBagColumnPercent(), c.column) << c.width << "x" << c.height;
    }
    // Display size is static, so later tests would inherit the last case. The loop uses only
    // EXPECT, which does not return early, so this is reached even after a mismatch.
    DisplayInfo::width = 1080;
    DisplayInfo::height = 1920;
}

TEST_F(LevelHooksTest, GameSceneTimerChecksInShowsTheBannerAndPlacesTheBag) {
    for (bool firstLogin : {false, true}) {
        SCOPED_TRACE(firstLogin);
        LoadingController::isFirstLogin = firstLogin;
        host().clearCalls();
        dailyChecks_ = 0;
        engine::GameObject* page = engine().sceneRoot().addChild("page");
        page->setActive(false);
        engine::GameObject* object = engine().sceneRoot().addChild("LumoTimer");
        // The object stays inactive until initedPages is filled, because activating it is what
        // switches the pages on and sets the instance.
        object->setActive(false);
        auto* timer = object->addComponent<LumoTimer>();
        timer->initedPages.push_back(page);
        object->setActive(true);
        EXPECT_TRUE(page->activeSelf());
        EXPECT_EQ(LumoTimer::instance, timer);
        EXPECT_TRUE(host().methods().empty());  // not before its first frame
        engine().step();
        // A first login skips the daily check; the banner and the bag are sent either way.
        EXPECT_EQ(dailyChecks_, firstLogin ? 0 : 1);
        EXPECT_EQ(host().methods(),
                  (std::vector<std::string>{"gameToggleBanner", "gameToggleLuckyBag"}));
        EXPECT_EQ(
            linesOf("gameToggleLuckyBag")[0],
            R"({"call":"gameToggleLuckyBag","args":["{\"status\":1,\"rowPercent\":0.0,\"columnPercent\":0.84}"]})");
        object->destroy();
        page->destroy();
        // The instance is expected to be empty only after this step, and the next round relies on
        // that to check its own timer.
        engine().step();
        EXPECT_EQ(LumoTimer::instance, nullptr);
    }
}

}  // namespace
}  // namespace lumo::test
