// Which header entries exist by fake mode, platform and remote switch, and the iOS button row.

#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "game/ui/DisplayInfo.h"
#include "game/ui/RewardWindow.h"
#include "rewards/RewardsFixture.h"
#include "sdk/base/RemoteConfigController.h"
#include "sdk/base/Toast.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivity.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivityController.h"
#include "sdk/rewards/ButtonContainer.h"
#include "sdk/rewards/DailyEntryController.h"
#include "sdk/rewards/FakeController.h"
#include "sdk/rewards/LumoHeaderController.h"
#include "sdk/rewards/SwitchMusic.h"

namespace lumo::test {
namespace {

// Puts header components on plain scene objects, runs a few frames and reads the outcome from
// active flags, positions, open window names and callbacks. The inputs are process-wide statics
// (fake flag, host platform, remote switch, display size), so a case must write them before the
// component under test starts. One test goes the longer way: it builds the whole header and clicks
// through to the window.
class HeaderEntries : public RewardsFixture {
  protected:
    // The display size is static and outlives the test. Restoring it here, not at the end of a
    // test body, also covers a test that a failed ASSERT leaves early.
    void TearDown() override {
        DisplayInfo::width = 1080;
        DisplayInfo::height = 1920;
        RewardsFixture::TearDown();
    }
    // One frame lets the controller start and decide, and the flag is read before destroy()
    // because the entry must not be touched afterwards.
    bool shownAfterStart(FakeType type) {
        engine::GameObject* entry = engine().sceneRoot().addChild("Entry");
        entry->addComponent<FakeController>(type);
        frames(1);
        const bool shown = entry->activeSelf();
        entry->destroy();
        frames(1);
        return shown;
    }
};

TEST_F(HeaderEntries, EachKindFollowsFakeModePlatformAndTheLotterySwitch) {
    struct Case {
        bool fake;
        HostPlatform platform;
        int lotteryOn;
        bool none, slot, lottery;
    };
    // Rows 1, 5 and 6 differ only in the switch: 1 shows the lottery entry, 0 and 2 hide it, so a
    // nonzero value is not enough. Slot follows the platform alone, while None follows fake mode
    // alone.
    const Case cases[] = {
        {false, HostPlatform::Android, 1, true, true, true},
        {true, HostPlatform::Android, 1, false, true, false},
        {false, HostPlatform::Ios, 1, true, false, true},
        {true, HostPlatform::Ios, 1, false, false, false},
        {false, HostPlatform::Android, 0, true, true, false},
        {false, HostPlatform::Android, 2, true, true, false},
    };
    for (const Case& c : cases) {
        LumoAppEnvironment::isFake = c.fake;
        LumoAppInteraction::Configure(RunMode::OtherPlatform, c.platform, nullptr);
        RemoteConfigController::remote_activity_lottery_entry_on = c.lotteryOn;
        SCOPED_TRACE(testing::Message() << "fake " << c.fake << " lottery " << c.lotteryOn);
        EXPECT_EQ(shownAfterStart(FakeType::None), c.none);
        EXPECT_EQ(shownAfterStart(FakeType::Slot), c.slot);
        EXPECT_EQ(shownAfterStart(FakeType::Lottery), c.lottery);
    }
}

// The switch counts when the entry starts. Dropping it to 0 after the first frame leaves the
// running entry visible, so a late remote value cannot make it vanish under the player.
TEST_F(HeaderEntries, ALaterRemoteValueDoesNotChangeAStartedEntry) {
    RemoteConfigController::remote_activity_lottery_entry_on = 1;
    engine::GameObject* entry = engine().sceneRoot().addChild("Lottery");
    entry->addComponent<FakeController>(FakeType::Lottery);
    frames(1);
    RemoteConfigController::remote_activity_lottery_entry_on = 0;
    frames(2);
    EXPECT_TRUE(entry->activeSelf());
}

// Short is judged by height over width: 1024/768 is 1.33 and lifts the row from 40 to 140, while
// 1930/1080 is about 1.78704 and leaves it alone.
TEST_F(HeaderEntries, TheButtonRowMovesUpOnlyOnShortIosScreens) {
    struct Case {
        HostPlatform platform;
        int width, height;
        float y;
    };
    const Case cases[] = {
        {HostPlatform::Ios, 768, 1024, 140.0f},  // 1.33
        {HostPlatform::Ios, 1170, 2532, 40.0f},  // 2.16
        {HostPlatform::Ios, 1080, 1930, 40.0f},  // 1.787 and a bit: not short
        {HostPlatform::Android, 768, 1024, 40.0f},
    };
    for (const Case& c : cases) {
        LumoAppInteraction::Configure(RunMode::OtherPlatform, c.platform, nullptr);
        DisplayInfo::width = c.width;
        DisplayInfo::height = c.height;
        // Each case needs its own row starting at y 40; a reused one could still carry the 140 of
        // an earlier case.
        engine::GameObject* row = engine().sceneRoot().addChild("Row");
        row->rect().position = {0, 40};
        row->addComponent<ButtonContainer>();
        frames(1);
        EXPECT_FLOAT_EQ(row->rect().position.y, c.y) << c.width << "x" << c.height;
        row->destroy();
        frames(1);
    }
}

}  // namespace
}  // namespace lumo::test

namespace lumo::test {
namespace {

TEST_F(HeaderEntries, TheLotteryEntryOpensTheLuckyDraw) {
    RemoteConfigController::remote_activity_lottery_entry_on = 1;
    // Templates and the switch are set up before the header is built, so they are ready when the
    // entry starts and when the click opens the window.
    Toast::RegisterTemplate(engine().templates());
    LumoAppLuckyDrawActivity::RegisterTemplates(engine().templates());
    LumoHeaderController::Build(engine().sceneRoot());
    frames(2);
    engine::GameObject* strip = engine().sceneRoot().findChild("Header");
    ASSERT_NE(strip, nullptr);
    engine::GameObject* row = strip->findChild("other");
    ASSERT_NE(row, nullptr);
    engine::GameObject* entry = row->findChild("LotteryEntry");
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->activeSelf());
    EXPECT_NE(entry->getComponent<LumoAppLuckyDrawActivityController>(), nullptr);
    entry->getComponent<engine::Button>()->click();
    // Opening may span several frames, hence thirty. Comparing the full list also proves that one
    // click opens exactly one window.
    frames(30);
    EXPECT_EQ(RewardWindow::OpenWindowNames(),
              (std::vector<std::string>{"en/LumoAppLuckyDrawActivity"}));
}

TEST_F(HeaderEntries, TheCalendarEntryHidesInFakeModeAndItsDotFollowsThePendingDays) {
    engine::GameObject* entry = engine().sceneRoot().addChild("DailyEntry");
    auto* controller = entry->addComponent<DailyEntryController>();
    engine::GameObject* dot = entry->addChild("redPoint");
    controller->redPoint = dot;
    frames(1);
    EXPECT_TRUE(entry->activeSelf());
    EXPECT_FALSE(dot->activeSelf());
    // Two logins with one reward taken leave one day pending, so the dot lights; taking the second
    // (2 of 2) puts it out.
    LumoArchiveController::SetLoginTimes(2);
    LumoArchiveController::SetDailyRewardGetTimes(1);
    frames(1);
    EXPECT_TRUE(dot->activeSelf());
    LumoArchiveController::SetDailyRewardGetTimes(2);
    frames(1);
    EXPECT_FALSE(dot->activeSelf());

    // The flag is set before this second entry exists, so the entry starts in fake mode. It has no
    // redPoint assigned, unlike the first.
    LumoAppEnvironment::isFake = true;
    engine::GameObject* fakeEntry = engine().sceneRoot().addChild("FakeDailyEntry");
    fakeEntry->addComponent<DailyEntryController>();
    frames(1);
    EXPECT_FALSE(fakeEntry->activeSelf());
}

TEST_F(HeaderEntries, ASwitchFlipsItsLookAndTellsItsCallback) {
    engine::GameObject* object = engine().sceneRoot().addChild("switchMusic");
    auto* music = object->addComponent<SwitchMusic>();
    // Both looks are assigned before SetIsOn, which switches them immediately: no frame is run in
    // this test.
    music->on = object->addChild("on");
    music->off = object->addChild("off");
    music->SetIsOn(true);
    EXPECT_TRUE(music->on->activeSelf());
    EXPECT_FALSE(music->off->activeSelf());
    std::vector<bool> told;
    // OnClick passes on the state after the flip: starting from on, two clicks report false and
    // then true.
    music->SetCallback([&](bool on) { told.push_back(on); });
    music->OnClick();
    music->OnClick();
    EXPECT_EQ(told, (std::vector<bool>{false, true}));
    music->SetIsOn(false);  // setting the state tells nobody
    EXPECT_EQ(told.size(), 2u);
    EXPECT_FALSE(music->on->activeSelf());
    EXPECT_TRUE(music->off->activeSelf());
}

}  // namespace
}  // namespace lumo::test
