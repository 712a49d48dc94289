// What the board reaches in the reward layer: the playing level number, the interstitial gate,
// the level timer and the newbie task counters.

#include <gtest/gtest.h>

#include "engine/storage/PrefsStore.h"
#include "sdk/newbwithdraw/NewbWithdraw.h"
#include "sdk/newbwithdraw/NewbWithdrawLocalPrefsConstants.h"
#include "sdk/newbwithdraw/NewbWithdrawLocalPrefsManager.h"
#include "sdk/rewards/AdChannel.h"
#include "sdk/rewards/LumoController.h"
#include "sdk/rewards/LumoGameUtils.h"
#include "sdk/rewards/LumoPoints.h"
#include "sdk/rewards/LumoTimer.h"
#include "tests/sdk/BaseFixture.h"

using namespace lumo;

namespace {

// Points the level source at a member that tests change, and clears the interstitial time and
// level override. Both are static, so a value left by one test would otherwise decide the next
// one's result.
class BoardHooksTest : public test::BaseFixture {
  protected:
    void SetUp() override {
        BaseFixture::SetUp();
        LumoController::ClearLastInterDateTime();
        LumoGameUtils::SetLevelPlayingOverride(std::nullopt);
        LumoGameUtils::SetCurrentLevelSource([this] { return currentLevel; });
    }
    void TearDown() override {
        // The source set in SetUp captures this fixture. It has to be replaced before the fixture
        // is destroyed, or a later level query would read a dead object.
        LumoGameUtils::SetCurrentLevelSource([] { return 0; });
        BaseFixture::TearDown();
    }
    int currentLevel = 1;
};

// The cases are the two ends of blocks that are shifted as a whole: 51 to 650 by +100, 651 to 700
// by -600, 701 to 900 by +50 and 901 to 950 by -800. Levels up to 50, and 951, keep their number.
// The shifted ranges fit together without overlap, so no two of them share a playing level.
TEST(LevelNumberTest, RenumbersTheGlobalLevel) {
    const std::pair<int, int> cases[] = {{0, 0},     {50, 50},   {51, 151},  {650, 750},
                                         {651, 51},  {700, 100}, {701, 751}, {900, 950},
                                         {901, 101}, {950, 150}, {951, 951}};
    for (auto [level, playing] : cases)
        EXPECT_EQ(LumoGameUtils::RenumberLevel(level), playing) << level;
}

TEST_F(BoardHooksTest, PlayingLevelComesFromTheLevelFlowUnlessOverridden) {
    currentLevel = 651;
    EXPECT_EQ(LumoGameUtils::GetLevelPlaying(), 51);
    // Zero is a real override, not a sign for none; only nullopt returns to the level flow, where
    // 651 is renumbered to 51.
    LumoGameUtils::SetLevelPlayingOverride(0);
    EXPECT_EQ(LumoGameUtils::GetLevelPlaying(), 0);
    LumoGameUtils::SetLevelPlayingOverride(std::nullopt);
    EXPECT_EQ(LumoGameUtils::GetLevelPlaying(), 51);
}

TEST_F(BoardHooksTest, InterstitialsAreAtLeastTheIntervalApart) {
    auto& host = hosted();
    // Requests at 0, 30, 61 and 100 s: the ones at 0 and 61 pass.
    for (double at : {0.0, 30.0, 61.0, 100.0}) {
        while (engine().time().unscaledTime() < at) frames(1);
        // A refused request does not restart the interval. Had the one at 30 s counted, the one at
        // 61 s would come 31 s later and fail, since even the 39 s between 61 and 100 is too
        // short.
        LumoController::GameShowInterstitialAd(AdChannel::click_nextbtn_ad_playcount);
    }
    EXPECT_EQ(
        host.lines(),
        (std::vector<std::string>(
            2,
            R"({"call":"gameShowInterstitialAd","args":["{\"channel\":\"click_nextbtn_ad_playcount\"}"]})")));
}

// The remote limit is inclusive: with 5, level 5 is refused and level 6 passes. The refused
// request leaves no time behind, so the one at level 6 goes out at once, with no interval to wait
// for.
TEST_F(BoardHooksTest, NoInterstitialUpToTheRemoteLevel) {
    auto& host = hosted();
    RemoteConfigController::remote_game_interstitial_until_level = 5;
    currentLevel = 5;
    LumoController::GameShowInterstitialAd("click_replaybtn_ad_playcount");
    EXPECT_TRUE(host.calls().empty());
    EXPECT_FALSE(LumoController::LastInterDateTime());
    currentLevel = 6;
    LumoController::GameShowInterstitialAd("click_replaybtn_ad_playcount");
    EXPECT_EQ(host.methods(), std::vector<std::string>{"gameShowInterstitialAd"});
}

TEST_F(BoardHooksTest, NeverOnTheGuideLevelWithTheDefaults) {
    auto& host = hosted();
    currentLevel = 0;
    LumoController::GameShowInterstitialAd("click_replaybtn_ad_playcount");
    EXPECT_TRUE(host.calls().empty());
}

// In development mode nothing reaches a host, yet the time is kept, so the interval rule sees the
// request there too.
TEST_F(BoardHooksTest, RequestIsRememberedOffHostToo) {
    LumoController::GameShowInterstitialAd("click_replaybtn_ad_playcount");
    EXPECT_TRUE(LumoController::LastInterDateTime().has_value());
}

TEST_F(BoardHooksTest, TimerRecordsStartAndLastOperation) {
    auto* timer = engine().sceneRoot().addChild("Timer")->addComponent<LumoTimer>();
    EXPECT_EQ(LumoTimer::instance, timer);
    const auto created = timer->GetStartTime();
    seconds(12.0);
    // An operation moves the last-operation time and leaves the start alone, while StartGame below
    // sets both to the same instant.
    timer->GameOpt();
    EXPECT_EQ(LumoGameUtils::GetTimeSpanSub(created, timer->GetLastOptTime()), 12);
    EXPECT_EQ(timer->GetStartTime(), created);
    timer->StartGame();
    EXPECT_EQ(timer->GetStartTime(), timer->GetLastOptTime());
}

TEST(TimeSpanTest, TruncatesTowardZero) {
    const auto t0 = std::chrono::system_clock::time_point{} + std::chrono::hours(1000);
    using std::chrono::milliseconds;
    EXPECT_EQ(LumoGameUtils::GetTimeSpanSub(t0, t0 + milliseconds(29999)), 29);
    EXPECT_EQ(LumoGameUtils::GetTimeSpanSub(t0, t0 + milliseconds(30000)), 30);
    // -1.5 s gives -1; rounding down would give -2.
    EXPECT_EQ(LumoGameUtils::GetTimeSpanSub(t0, t0 - milliseconds(1500)), -1);
}

TEST_F(BoardHooksTest, TaskCountersAddOrSet) {
    // The last argument picks the mode: true adds the amount (1 + 1 = 2), false stores it as it is
    // (12, then 3, leaves 3).
    NewbWithdraw::IncrTaskProgress(3, 1, true);
    NewbWithdraw::IncrTaskProgress(3, 1, true);
    NewbWithdraw::IncrTaskProgress(1, 12, false);
    NewbWithdraw::IncrTaskProgress(1, 3, false);  // a replayed lower level lowers it
    EXPECT_EQ(engine().prefs().getInt("TASK_TYPE_COUNT_3", -1), 2);
    EXPECT_EQ(engine().prefs().getInt("TASK_TYPE_COUNT_1", -1), 3);
    EXPECT_FALSE(engine().prefs().hasKey("TASK_TYPE_COUNT_0"));
}

TEST(NewbWithdrawKeysTest, KeyTexts) {
    using K = NewbWithdrawLocalPrefsConstants;
    EXPECT_EQ(K::TaskCountKey(3), "TASK_TYPE_COUNT_3");
    // The first number goes before the text and the second after it, so swapping the arguments
    // yields another key.
    EXPECT_EQ(K::TaskStatusKey(0, 3), "0TASK_STATUS_3");
    EXPECT_EQ(K::TaskStatusKey(3, 1), "3TASK_STATUS_1");
    // Fills the static list with one key per type from 0 up to, but not including, the count.
    K::NewbWithdraw_Task_Type_List(2);
    EXPECT_EQ(K::Task_Type_List,
              (std::vector<std::string>{"TASK_TYPE_COUNT_0", "TASK_TYPE_COUNT_1"}));
}

TEST_F(BoardHooksTest, PrefsFacadeReadsDefaultsAndTheClock) {
    EXPECT_EQ(NewbWithdrawLocalPrefsManager::GetIntData("WITHDRAW_PROGRESS"), 0);
    NewbWithdrawLocalPrefsManager::SetStringData("k", "v");
    // The key holds a string, so an integer read falls back to the given 7.
    EXPECT_EQ(NewbWithdrawLocalPrefsManager::GetIntData("k", 7), 7);  // another kind
    EXPECT_TRUE(NewbWithdrawLocalPrefsManager::ISHaveKey("k"));
    NewbWithdrawLocalPrefsManager::DeleteKey("k");
    EXPECT_FALSE(NewbWithdrawLocalPrefsManager::ISHaveKey("k"));
    EXPECT_EQ(NewbWithdrawLocalPrefsManager::GetNowTime(),
              static_cast<int>(engine().clock().unixSeconds()));
}

// The enumerator's own name is the text sent to the host, so renaming one changes what the host
// receives.
TEST(NamesTest, EnumsCarryTheHostsNames) {
    EXPECT_EQ(ToString(LumoPoints::custom_click_replaybtn), "custom_click_replaybtn");
    EXPECT_EQ(ToString(LumoPoints::custom_click_undobtn), "custom_click_undobtn");
    EXPECT_EQ(ToString(AdChannel::click_replaybtn_ad_playcount), "click_replaybtn_ad_playcount");
    EXPECT_EQ(ToString(AdChannel::toggleBanner_gamescene), "toggleBanner_gamescene");
}

}  // namespace
