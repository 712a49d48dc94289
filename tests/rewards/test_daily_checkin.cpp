// The check-in cycle on the injectable clock: new days, missed days, the seven-day wrap, the
// clock moved back, an unreadable stored date, collection and the "debug" test aid.

#include <gtest/gtest.h>

#include "engine/storage/PrefsStore.h"
#include "rewards/RewardsFixture.h"
#include "sdk/base/LumoSystem.h"
#include "sdk/rewards/DailyCheckIn.h"

namespace lumo::test {
namespace {

using Archive = LumoArchiveController;
using Result = DailyCheckIn::CheckResult;

// The two accessors read the stored counters that make up a cycle: the highest day reached and the
// number of days collected. Tests move the injected clock, which stands at 10:00 on 2026-03-01 at
// the start, then call DailyCheck and compare those counters with what DailySystem offers for
// collection.
class DailyCheckInTest : public RewardsFixture {
  protected:
    int reached() { return Archive::GetLoginTimes(); }
    int collected() { return Archive::GetDailyRewardGetTimes(); }
};

// Advance is tested on plain values, without clock or store. It adds the days to loginTimes and
// carries the collected count over, but a sum past 7 or a negative step gives {1, 0}, not a
// remainder: 5 + 3 is 8, so day 1 with nothing collected.
TEST(DailyCycle, AdvanceMovesByTheDaysAndWrapsPastSeven) {
    struct Case {
        DailyCheckIn::Cycle from;
        int days;
        DailyCheckIn::Cycle to;
    };
    const Case cases[] = {
        {{0, 0}, 1, {1, 0}},   // first run
        {{1, 1}, 1, {2, 1}},   // next day
        {{2, 2}, 2, {4, 2}},   // one day skipped: day 3 stays pending
        {{6, 3}, 1, {7, 3}},   // reaches day 7
        {{7, 7}, 1, {1, 0}},   // past day 7: a new cycle
        {{5, 5}, 3, {1, 0}},   // would pass day 7
        {{3, 1}, -5, {1, 0}},  // before the cycle began (DailyCheck never goes back, though)
    };
    for (const Case& c : cases)
        EXPECT_EQ(DailyCheckIn::Advance(c.from, c.days), c.to)
            << c.from.loginTimes << "/" << c.from.dailyRewardGetTimes << " + " << c.days;
}

// The status holds the number of pending days and the first of them, so 4 reached and 2 collected
// gives {2, 3}: two days, starting at day 3. With nothing pending both parts are 0.
TEST(DailyCycle, AvailabilityListsTheReachedDaysNotCollected) {
    struct Case {
        int reached, collected;
        RewardStatus status;
    };
    const Case cases[] = {
        {0, 0, {0, 0}}, {1, 0, {1, 1}}, {3, 0, {3, 1}}, {4, 2, {2, 3}},
        {7, 7, {0, 0}}, {7, 6, {1, 7}}, {9, 0, {7, 1}},  // a corrupt count still stops at 7
    };
    for (const Case& c : cases)
        EXPECT_EQ(DailySystem::Availability(c.reached, c.collected), c.status)
            << c.reached << "/" << c.collected;
    // The arguments are the day, the days reached and the days collected. A day above the reached
    // count is not reached, one up to the collected count is collected, and one in between is
    // pending.
    EXPECT_EQ(DailySystem::ItemStatus(3, 2, 0), DailySystem::kNotReached);
    EXPECT_EQ(DailySystem::ItemStatus(2, 2, 1), DailySystem::kPending);
    EXPECT_EQ(DailySystem::ItemStatus(1, 2, 1), DailySystem::kCollected);
}

// A date must have zero-padded ASCII digits, name a real day and have nothing after it. 2028 is a
// leap year, so its 29 February passes, while 30 February fails although its shape is right.
TEST(DailyCycle, OnlyStrictIsoDatesReadBack) {
    EXPECT_TRUE(DailyCheckIn::ParseDateText("2026-03-01"));
    EXPECT_TRUE(DailyCheckIn::ParseDateText("2028-02-29"));
    for (const char* bad : {"", "2026-02-30", "2026-3-01", "01/03/2026", "2026-03-01T10:00",
                            "２０２６-03-01", "2026-13-01", "abcd-ef-gh"})
        EXPECT_FALSE(DailyCheckIn::ParseDateText(bad)) << bad;
    // The difference is in calendar days across the end of the month: 2026 has no 29 February, so
    // the 28th, the 1st and the 2nd make 3.
    const auto a = DailyCheckIn::ParseDateText("2026-02-27");
    const auto b = DailyCheckIn::ParseDateText("2026-03-02");
    EXPECT_EQ((*b - *a).count(), 3);
}

// With nothing stored, one check must both raise the counter and write the date, because the next
// check measures its step from that date.
TEST_F(DailyCheckInTest, FirstRunReachesDayOneAndStoresTheIsoDate) {
    EXPECT_EQ(DailyCheckIn::DailyCheck(), Result::NewDay);
    EXPECT_EQ(reached(), 1);
    EXPECT_EQ(collected(), 0);
    EXPECT_EQ(Archive::GetLastLoginDate(), "2026-03-01");
    EXPECT_EQ(DailySystem::GetRewardAvailable(), (RewardStatus{1, 1}));
    EXPECT_TRUE(DailySystem::GetRedPointStatus());
}

// Checks compare calendar dates, not elapsed time, so 13 hours later on the same date must not
// count as another day.
TEST_F(DailyCheckInTest, TwoRunsOnOneDayAdvanceOnce) {
    EXPECT_EQ(DailyCheckIn::DailyCheck(), Result::NewDay);
    engine().clock().shift(std::chrono::hours(13));  // 23:00, still the same day
    EXPECT_EQ(DailyCheckIn::DailyCheck(), Result::SameDay);
    EXPECT_EQ(reached(), 1);
}

TEST_F(DailyCheckInTest, ConsecutiveDaysWithoutCollectingLeaveThemAllPending) {
    DailyCheckIn::DailyCheck();
    days(1);
    DailyCheckIn::DailyCheck();
    days(1);
    DailyCheckIn::DailyCheck();
    EXPECT_EQ(reached(), 3);
    EXPECT_EQ(DailySystem::GetRewardAvailable(), (RewardStatus{3, 1}));
}

// The checks fall on 1, 2 and 4 March. The last step is two days, so the counter goes from 2 to 4,
// and with two days collected the pending ones are 3 and 4: {2, 3}.
TEST_F(DailyCheckInTest, ASkippedDayStillCountsAsReached) {
    DailyCheckIn::DailyCheck();
    days(1);
    DailyCheckIn::DailyCheck();
    ASSERT_TRUE(DailySystem::Collect(1));
    ASSERT_TRUE(DailySystem::Collect(2));
    days(2);
    EXPECT_EQ(DailyCheckIn::DailyCheck(), Result::NewDay);
    EXPECT_EQ(reached(), 4);
    EXPECT_EQ(DailySystem::GetRewardAvailable(), (RewardStatus{2, 3}));
}

TEST_F(DailyCheckInTest, TheDayAfterDaySevenStartsANewCycle) {
    DailyCheckIn::DailyCheck();
    // The check above reached day 1, so six more daily checks bring the counter to 7.
    for (int day = 2; day <= 7; ++day) {
        days(1);
        DailyCheckIn::DailyCheck();
    }
    EXPECT_EQ(reached(), 7);
    // Collecting all seven first makes the later zero meaningful: the collected count must drop
    // from 7 when the new cycle starts, or its days would already count as collected.
    for (int day = 1; day <= 7; ++day) ASSERT_TRUE(DailySystem::Collect(day)) << day;
    days(1);
    EXPECT_EQ(DailyCheckIn::DailyCheck(), Result::NewDay);
    EXPECT_EQ(reached(), 1);
    EXPECT_EQ(collected(), 0);
}

TEST_F(DailyCheckInTest, AClockMovedBackChangesNothingAndPaysNoDayAgain) {
    DailyCheckIn::DailyCheck();
    days(1);
    DailyCheckIn::DailyCheck();
    ASSERT_TRUE(DailySystem::Collect(1));
    ASSERT_TRUE(DailySystem::Collect(2));
    days(-3);
    EXPECT_EQ(DailyCheckIn::DailyCheck(), Result::ClockBack);
    EXPECT_EQ(reached(), 2);
    EXPECT_EQ(collected(), 2);
    EXPECT_EQ(Archive::GetLastLoginDate(), "2026-02-27");  // clamped to today
    EXPECT_FALSE(DailySystem::Collect(1));
    EXPECT_TRUE(engine::logContains("before the last check-in on 2026-03-02"));
    // Back on the right date the cycle goes on where it was: one day on, not four.
    days(4);
    EXPECT_EQ(DailyCheckIn::DailyCheck(), Result::NewDay);
    EXPECT_EQ(reached(), 3);
    EXPECT_EQ(DailySystem::GetRewardAvailable(), (RewardStatus{1, 3}));
}

TEST_F(DailyCheckInTest, OneLaunchWithTheClockAheadDoesNotFreezeTheCheckIn) {
    DailyCheckIn::DailyCheck();  // 2026-03-01: day 1
    ASSERT_TRUE(DailySystem::Collect(1));
    days(9);  // one launch on 2026-03-10: a new cycle there, its day 1 collected
    EXPECT_EQ(DailyCheckIn::DailyCheck(), Result::NewDay);
    ASSERT_TRUE(DailySystem::Collect(1));
    ASSERT_EQ(Archive::GetLastLoginDate(), "2026-03-10");
    // Back on the real date: nothing is paid, and nothing is pending.
    days(-9);
    EXPECT_NE(DailyCheckIn::DailyCheck(), Result::NewDay);
    EXPECT_EQ(Archive::GetLastLoginDate(), "2026-03-01");
    EXPECT_EQ(DailySystem::GetRewardAvailable(), (RewardStatus{0, 0}));
    EXPECT_EQ(DailyCheckIn::DailyCheck(), Result::SameDay);
    // The next real day the check-in goes on: day 2, pending once.
    days(1);
    EXPECT_EQ(DailyCheckIn::DailyCheck(), Result::NewDay);
    EXPECT_EQ(reached(), 2);
    EXPECT_EQ(DailySystem::GetRewardAvailable(), (RewardStatus{1, 2}));
    EXPECT_TRUE(DailySystem::Collect(2));
    EXPECT_FALSE(DailySystem::Collect(2));
    EXPECT_EQ(DailyCheckIn::DailyCheck(), Result::SameDay);
    // Later days count as usual again: one day skipped leaves it pending.
    days(2);
    EXPECT_EQ(DailyCheckIn::DailyCheck(), Result::NewDay);
    EXPECT_EQ(reached(), 4);
}

TEST_F(DailyCheckInTest, MovingTheClockToAndFroReachesNoDayTwice) {
    DailyCheckIn::DailyCheck();  // 2026-03-01: day 1
    days(1);
    DailyCheckIn::DailyCheck();  // 2026-03-02: day 2
    // Back a day and forward again, as often as wished: nothing more is reached.
    for (int i = 0; i < 3; ++i) {
        days(-1);
        EXPECT_NE(DailyCheckIn::DailyCheck(), Result::NewDay);
        days(1);
        EXPECT_NE(DailyCheckIn::DailyCheck(), Result::NewDay);
        EXPECT_EQ(reached(), 2) << i;
    }
    // The next real day is one day on.
    days(1);
    EXPECT_EQ(DailyCheckIn::DailyCheck(), Result::NewDay);
    EXPECT_EQ(reached(), 3);
    // Back on the latest real date after a move back, missed days count again.
    days(-2);
    DailyCheckIn::DailyCheck();
    days(2);
    DailyCheckIn::DailyCheck();
    days(2);
    EXPECT_EQ(DailyCheckIn::DailyCheck(), Result::NewDay);
    EXPECT_EQ(reached(), 5);
}

// No day difference can be taken from an unreadable date, so the check starts at day 1 and
// overwrites the text with an ISO date that the next check can read.
TEST_F(DailyCheckInTest, AStoredDateThatCannotBeReadCountsAsAFirstRunAndIsLogged) {
    Archive::SetLastLoginData("01/03/2026");
    EXPECT_EQ(DailyCheckIn::DailyCheck(), Result::NewDay);
    EXPECT_EQ(reached(), 1);
    EXPECT_EQ(Archive::GetLastLoginDate(), "2026-03-01");
    EXPECT_TRUE(engine::logContains("the stored date \"01/03/2026\" cannot be read"));
}

// Refused calls must leave the count alone. Days 0 and 8 lie outside the cycle, day 2 is not
// reached yet, and only the first Collect(1) raises the count to 1.
TEST_F(DailyCheckInTest, ADayIsCollectedOnceOnlyAndOnlyWhenPending) {
    DailyCheckIn::DailyCheck();
    EXPECT_FALSE(DailySystem::Collect(2));  // not reached
    EXPECT_TRUE(DailySystem::Collect(1));
    EXPECT_FALSE(DailySystem::Collect(1));  // a second tap, or a second window
    EXPECT_FALSE(DailySystem::Collect(0));
    EXPECT_FALSE(DailySystem::Collect(8));
    EXPECT_EQ(collected(), 1);
}

TEST_F(DailyCheckInTest, AnotherProcessOnTheSameDataDirectorySeesTheCheckDone) {
    DailyCheckIn::DailyCheck();
    // A second game started on the same day reads the same store.
    engine::EngineOptions options;
    options.headless = true;
    // The second engine takes over the current time of the first, so both are on the same date and
    // the stored check-in decides the result.
    options.startTime = engine().clock().utcNow();
    options.dataDir = dir_.path().string();
    std::string error;
    auto second = engine::Engine::create(options, error);
    ASSERT_TRUE(second) << error;
    EXPECT_EQ(DailyCheckIn::DailyCheck(), Result::SameDay);
    EXPECT_FALSE(DailySystem::Collect(2));
    EXPECT_TRUE(DailySystem::Collect(1));
    second.reset();
}

// The environment must be "debug" before AutoAddDay is called. With a delay of 10 seconds nothing
// has happened at 9.5, the first day is added by 10.5, and 300 seconds later the next one follows.
TEST_F(DailyCheckInTest, TheDebugAidAddsADayAfterTheDelayAndEveryFiveMinutes) {
    engine().sceneRoot().addChild(LumoSystem::kObjectName)->addComponent<LumoSystem>();
    DailyCheckIn::DailyCheck();
    LumoAppEnvironment::environment = "debug";
    DailyCheckIn::AutoAddDay(10);
    seconds(9.5);
    EXPECT_EQ(reached(), 1);
    seconds(1);
    EXPECT_EQ(reached(), 2);
    seconds(300);
    EXPECT_EQ(reached(), 3);
    // Since the date stays, the added days do not use up a real check-in: the next calendar day
    // still counts as new.
    EXPECT_EQ(Archive::GetLastLoginDate(), "2026-03-01");  // the date is left alone
}

// The aid follows the same wrap as Advance: 7 + 1 becomes day 1 and the collected count returns to
// 0, so the two days still pending at 5 of 7 are dropped.
TEST_F(DailyCheckInTest, TheDebugAidWrapsPastDaySeven) {
    engine().sceneRoot().addChild(LumoSystem::kObjectName)->addComponent<LumoSystem>();
    Archive::SetLoginTimes(7);
    Archive::SetDailyRewardGetTimes(5);
    LumoAppEnvironment::environment = "debug";
    DailyCheckIn::AutoAddDay(1);
    seconds(1.5);
    EXPECT_EQ(reached(), 1);
    EXPECT_EQ(collected(), 0);
}

// DailyCheck is not called here, so the counter would leave 0 only if the aid itself added a day.
TEST_F(DailyCheckInTest, TheDebugAidDoesNothingOutsideDebug) {
    engine().sceneRoot().addChild(LumoSystem::kObjectName)->addComponent<LumoSystem>();
    LumoAppEnvironment::environment = "production";
    DailyCheckIn::AutoAddDay(1);
    seconds(2);
    EXPECT_EQ(reached(), 0);
}

// A table needs exactly seven amounts. The three-entry one leaves the previous table in force,
// with 1000 for day 7. Days count from 1, so day 7 reads the last entry, 70, and day 0 has no
// entry and yields 0.
TEST_F(DailyCheckInTest, ARewardTableOfAnotherSizeIsRefused) {
    DailyCheckIn::DailySetRewardData({1, 2, 3});
    EXPECT_EQ(DailySystem::RewardCashAmount(7), 1000);
    DailyCheckIn::DailySetRewardData({1, 2, 3, 4, 5, 6, 70});
    EXPECT_EQ(DailySystem::RewardCashAmount(7), 70);
    EXPECT_EQ(DailySystem::RewardCashAmount(0), 0);
}

}  // namespace
}  // namespace lumo::test
