// The reward layer's start-up steps: the lucky bag hidden first, the host's reward window
// answered with the popup, the balance refreshed when a popup closes (the first launch's
// check-in waiting for the first one), and the refresh on every later user info.

#include <gtest/gtest.h>

#include "app/lumo/LumoRewardStartup.h"
#include "engine/core/Engine.h"
#include "rewards/HooksFixture.h"
#include "sdk/base/LumoGameArchive.h"
#include "sdk/base/LumoSystem.h"
#include "sdk/rewards/CommonRewardController.h"
#include "sdk/rewards/LumoHeaderController.h"

namespace lumo::test {
namespace {

class RewardStartupTest : public HooksFixture {
  protected:
    void SetUp() override {
        HooksFixture::SetUp();
        LoadingController::_loaded = false;
        LumoRewardStartup::Install();
        engine().scenes().registerScene(0, "Startup", [](engine::Scene& scene) {
            scene.root().addChild(LumoSystem::kObjectName)->addComponent<LumoSystem>();
            scene.root().addChild("LoadingController")->addComponent<LoadingController>()->hooks =
                LumoRewardStartup::Hooks();
        });
        engine().scenes().registerScene(1, "Game", [](engine::Scene& scene) {
            scene.root().addChild("LumoTimer")->addComponent<LumoTimer>();
        });
    }
    void TearDown() override {
        LoadingController::_loaded = false;
        LoadingController::isFirstLogin = false;
        CommonRewardController::SetBalanceUpdatedCallback(nullptr);
        HooksFixture::TearDown();
    }
    size_t balanceRequests() const {
        size_t n = 0;
        for (const auto& request : server_.seen())
            if (request.path.ends_with("/bonus_cash/balance")) ++n;
        return n;
    }
    void userInfo(bool fake) {
        engine().sendMessage(
            "LumoSystem", "NativeSetUserInfo",
            std::string(R"({"fake":)") + (fake ? "true" : "false") +
                R"(,"environment":{"isOversea":true,"deviceCountry":"in"},"token":"t","mac_key":"k"})");
    }
};

TEST_F(RewardStartupTest, TheLuckyBagIsHiddenBeforeAnythingElse) {
    engine().scenes().loadSceneNow(0);
    engine().step();
    const auto lines = host().lines();
    ASSERT_FALSE(lines.empty());
    // The argument is itself a JSON text inside a JSON array, hence the escaped quotes.
    EXPECT_EQ(
        lines[0],
        R"({"call":"gameToggleLuckyBag","args":["{\"status\":0,\"rowPercent\":0.0,\"columnPercent\":0.0}"]})");
    EXPECT_EQ(host().methods()[1], "gameObtainRemoteConfig");
}

TEST_F(RewardStartupTest, HostRewardWindowRefreshesAndOpensTheDoubledPopup) {
    engine().scenes().loadSceneNow(0);
    engine().step();
    userInfo(false);
    settle();
    // Settling first keeps requests set off by the user info out of this baseline.
    const size_t before = balanceRequests();
    engine().sendMessage("LumoSystem", "NativeShowRewardWindow",
                         R"({"rewardCashAmount":500,"rewardCashFormat":"5.00"})");
    EXPECT_EQ(logCount("NativeShowRewardWindow: reward popup for 500 ZED"), 1u);
    awaitRequests(server_.seen().size() + 1);
    EXPECT_EQ(balanceRequests(), before + 1);
    // Amounts the host bridge cannot read as 32-bit integers never reach the popup.
    engine().sendMessage("LumoSystem", "NativeShowRewardWindow",
                         R"({"rewardCashAmount":4294967796})");
    // The amount just sent is 2^32 + 500, so cutting it to 32 bits would yield a believable 500.
    // This message has no amount at all.
    engine().sendMessage("LumoSystem", "NativeShowRewardWindow", R"({"rewardCashFormat":"1"})");
    // The text stops before the amount, so a popup for some other number would be counted too.
    EXPECT_EQ(logCount("NativeShowRewardWindow: reward popup for"), 1u);
    settle();
}

TEST_F(RewardStartupTest, FirstLaunchRunsTheCheckInAfterTheFirstPopupOnly) {
    engine().scenes().loadSceneNow(0);  // no launch date stored: the first launch
    engine().step();
    userInfo(false);
    engine().step();
    engine().step();  // the game scene's timer starts: no check on the first launch
    ASSERT_TRUE(LoadingController::isFirstLogin);
    EXPECT_EQ(dailyChecks_, 0);
    // Calling the callback directly stands for a popup closing. The first call runs the check-in
    // and the second must not, while both refresh the balance: one check, two requests.
    CommonRewardController::balanceUpdatedCallback();
    CommonRewardController::balanceUpdatedCallback();
    EXPECT_EQ(dailyChecks_, 1);
    awaitRequests(2);
    // Waiting for two requests would not reveal a third, so the count is read only after things
    // settle.
    settle();
    EXPECT_EQ(balanceRequests(), 2u);
}

TEST_F(RewardStartupTest, LaterLaunchesOnlyRefreshWhenAPopupCloses) {
    // Has to be stored before the scene loads, since the stored date is what makes this a later
    // launch.
    LumoGameArchive::SetLastLoginDate("2026-02-28");  // launched before
    engine().scenes().loadSceneNow(0);
    engine().step();
    userInfo(false);
    engine().step();
    engine().step();
    EXPECT_EQ(dailyChecks_, 1);  // the timer's check
    CommonRewardController::balanceUpdatedCallback();
    awaitRequests(1);
    settle();
    // Still the one check from the timer: closing a popup added a balance request but no second
    // check-in.
    EXPECT_EQ(dailyChecks_, 1);
    EXPECT_EQ(balanceRequests(), 1u);
}

TEST_F(RewardStartupTest, LaterUserInfoRefreshesAndReplacesTheLuckyBag) {
    // Before the game scene is up only the balance is refreshed.
    LumoRewardStartup::RefreshAfterUserInfo();
    awaitRequests(1);
    EXPECT_EQ(balanceRequests(), 1u);
    EXPECT_TRUE(linesOf("gameToggleLuckyBag").empty());

    engine().scenes().loadSceneNow(1);
    engine().step();
    ASSERT_TRUE(LumoTimer::instance);
    // Drops the calls made while the scene came up, so the list compared below holds just the two
    // toggles.
    host().clearCalls();
    LumoAppEnvironment::isFake = false;
    LumoRewardStartup::RefreshAfterUserInfo();
    LumoAppEnvironment::isFake = true;
    LumoRewardStartup::RefreshAfterUserInfo();
    // Comparing the whole list also fixes the order: the user who is not fake gets status 1 at
    // column 0.84, then the fake one gets status 0 with both positions at zero.
    EXPECT_EQ(
        linesOf("gameToggleLuckyBag"),
        (std::vector<std::string>{
            R"({"call":"gameToggleLuckyBag","args":["{\"status\":1,\"rowPercent\":0.0,\"columnPercent\":0.84}"]})",
            R"({"call":"gameToggleLuckyBag","args":["{\"status\":0,\"rowPercent\":0.0,\"columnPercent\":0.0}"]})"}));
    // One request from before the game scene and one from each of the two refreshes after it.
    awaitRequests(3);
    settle();
    EXPECT_EQ(balanceRequests(), 3u);
}

// Fake mode switched by a later user info, either way, shows or hides the header with every
// cash entry in it; the first user info may come in either mode.
class FakeModeSwitch : public RewardStartupTest, public testing::WithParamInterface<bool> {};

TEST_P(FakeModeSwitch, ALaterUserInfoShowsOrHidesTheHeaderAndItsEntries) {
    engine().scenes().registerScene(1, "Game", [](engine::Scene& scene) {
        scene.root().addChild("LumoTimer")->addComponent<LumoTimer>();
        LumoHeaderController::Build(scene.root());
    });
    engine().scenes().loadSceneNow(0);
    engine().step();
    const bool first = GetParam();
    for (bool fake : {first, !first, first, !first}) {
        SCOPED_TRACE(testing::Message() << "fake " << fake);
        userInfo(fake);
        settle();
        ASSERT_TRUE(LumoHeaderController::instance);
        engine::GameObject& header = LumoHeaderController::instance->gameObject();
        EXPECT_EQ(header.activeInHierarchy(), !fake);
        for (const char* entry : {"DailyEntry", "NewbieWithdrawEntry"}) {
            engine::GameObject* object = header.findDeep(entry);
            ASSERT_TRUE(object) << entry;
            EXPECT_EQ(object->activeInHierarchy(), !fake) << entry;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(FirstUserInfo, FakeModeSwitch, testing::Bool());

}  // namespace
}  // namespace lumo::test
