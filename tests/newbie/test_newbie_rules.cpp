// Counters, statuses, red dots, claims and the withdrawal over the real key-value store.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/storage/PrefsStore.h"
#include "sdk/newbwithdraw/NewbWithdraw.h"
#include "sdk/newbwithdraw/NewbWithdrawLocalPrefsConstants.h"
#include "sdk/newbwithdraw/NewbWithdrawLocalPrefsManager.h"
#include "tests/newbie/NewbieFixture.h"

using namespace lumo;
using Tables = NewbWithdrawLocalization;
using Rules = NewbWithdrawTaskRules;
using K = NewbWithdrawLocalPrefsConstants;
using Prefs = NewbWithdrawLocalPrefsManager;

namespace {

// Checks how stored counters turn into statuses, red dots, points and the final withdrawal, with
// small tables whose sums can be done by hand. Tests set a counter through IncrTaskProgress, let
// Evaluate derive and store the status, then claim or withdraw and read the stored values back.
// Tables and store are shared static state, so SetUp fills the tables anew for each test.
class NewbieRulesTest : public test::NewbieFixture {
  protected:
    // Task 0 adds up 3, 5, 5 (kind 1); task 1 stands alone with 2, 6, 4 (kind 0).
    void SetUp() override {
        // The base SetUp clears the tables, so it has to run before they are filled here.
        NewbieFixture::SetUp();
        Tables::TaskDesList = {"a", "b"};
        // In all three tables the outer key is the day and the inner key the task, both counted
        // from 0.
        Tables::newbWithDrawTaskValueDictionary = {
            {0, {{0, 3}, {1, 2}}}, {1, {{0, 5}, {1, 6}}}, {2, {{0, 5}, {1, 4}}}};
        Tables::newbWithDrawTaskTypeDictionary = {
            {0, {{0, 1}, {1, 0}}}, {1, {{0, 1}, {1, 0}}}, {2, {{0, 1}, {1, 0}}}};
        Tables::newbWithDrawRewardValueDictionary = {
            {0, {{0, 10}, {1, 20}}}, {1, {{0, 30}, {1, 40}}}, {2, {{0, 50}, {1, 60}}}};
    }
    // Reads the stored number itself, so a test sees what was written and not only what Evaluate
    // returns.
    int status(int day, int task) { return Prefs::GetIntData(K::TaskStatusKey(day, task)); }
};

// The day stands in front of the name and the task behind it. Players' saved values live under
// these exact strings, so a changed spelling would lose their progress.
TEST(NewbieKeysTest, KeysReadExactly) {
    EXPECT_EQ(K::TaskStatusKey(0, 3), "0TASK_STATUS_3");
    EXPECT_EQ(K::TaskStatusKey(3, 1), "3TASK_STATUS_1");
    EXPECT_EQ(K::TaskCountKey(3), "TASK_TYPE_COUNT_3");
    EXPECT_STREQ(K::FIRST_LOGIN_TIME, "FIRST_LOGIN_TIME");
    EXPECT_STREQ(K::WITHDRAW_PROGRESS, "WITHDRAW_PROGRESS");
    EXPECT_STREQ(K::IS_WITHDRAWED, "IS_WITHDRAWED");
}

TEST_F(NewbieRulesTest, RunningTargetAddsUpAndShowsWhatIsLeftOfTheDay) {
    struct Case {
        int counter;
        int shown;
        int status;
    };
    // Day 2: running target 13, the day's own target 5.
    const Case cases[] = {{9, 1, 0}, {7, 0, 0}, {12, 4, 0}, {13, 5, 1}, {40, 5, 1}};
    // The shown value is the counter minus the targets of the earlier days, held between 0 and the
    // day's own target. With 3 + 5 = 8 before day 2, a counter of 9 shows 1, 7 shows 0 and 40
    // shows 5.
    for (const auto& c : cases) {
        // A stored status 1 survives a lower counter, so it is removed to keep the cases
        // independent of their order.
        Prefs::DeleteKey(K::TaskStatusKey(2, 0));
        NewbWithdraw::IncrTaskProgress(0, c.counter, false);
        const auto view = Rules::Evaluate(2, 0);
        EXPECT_EQ(view.running, 13);
        EXPECT_EQ(view.target, 5);
        EXPECT_EQ(view.shown, c.shown) << c.counter;
        EXPECT_EQ(view.status, c.status) << c.counter;
        EXPECT_EQ(status(2, 0), c.status) << c.counter;
        EXPECT_EQ(view.points, 50);
    }
}

TEST_F(NewbieRulesTest, AStandAloneTargetComparesWithThatDayOnly) {
    // A counter of 4 misses day 1's target of 6 but meets day 2's target of 4, so the later day is
    // done while the earlier one is not.
    NewbWithdraw::IncrTaskProgress(1, 4, false);
    EXPECT_EQ(Rules::RunningTarget(1, 1), 6);
    EXPECT_EQ(Rules::Evaluate(1, 1).status, 0);
    EXPECT_EQ(Rules::Evaluate(1, 1).shown, 4);
    EXPECT_EQ(Rules::Evaluate(2, 1).status, 1);
}

TEST_F(NewbieRulesTest, ALowerLevelKeepsAClaimableTaskClaimable) {
    // The third argument false sets the counter to the given value, while true adds to it. That is
    // why the later call with 3 lowers the counter from 12.
    NewbWithdraw::IncrTaskProgress(1, 12, false);
    EXPECT_EQ(Rules::Evaluate(1, 1).status, 1);
    NewbWithdraw::IncrTaskProgress(1, 3, false);
    EXPECT_EQ(Prefs::GetIntData("TASK_TYPE_COUNT_1"), 3);
    EXPECT_EQ(Rules::Evaluate(1, 1).status, 1);
}

TEST_F(NewbieRulesTest, ClaimStoresProgressAndStatusTwoTogetherOnce) {
    NewbWithdraw::IncrTaskProgress(0, 3, true);
    // Evaluate stores status 1 for the counter of 3, and the claim then moves it to 2 and returns
    // the 10 points.
    Rules::Evaluate(0, 0);
    EXPECT_EQ(Rules::Claim(0, 0), 10);
    EXPECT_EQ(Prefs::GetIntData(K::WITHDRAW_PROGRESS), 10);
    EXPECT_EQ(status(0, 0), 2);
    // A second press, before or after the popup closed, gains nothing.
    EXPECT_EQ(Rules::Claim(0, 0), -1);
    EXPECT_EQ(Rules::Evaluate(0, 0).status, 2);
    EXPECT_EQ(Prefs::GetIntData(K::WITHDRAW_PROGRESS), 10);
}

TEST_F(NewbieRulesTest, ATaskNotYetDoneCannotBeClaimed) {
    // A refused claim returns -1 and leaves both the status and the progress as they were.
    EXPECT_EQ(Rules::Claim(0, 0), -1);
    EXPECT_EQ(status(0, 0), 0);
    EXPECT_EQ(Prefs::GetIntData(K::WITHDRAW_PROGRESS), 0);
}

TEST_F(NewbieRulesTest, RedDotMarksReachedUnclaimedTasksOfDaysReached) {
    NewbWithdraw::IncrTaskProgress(0, 8, false);  // days 0 and 1 of task 0 reached
    // The arguments are the day asked about, the current day and the number of tasks. Day 1 of
    // task 0 needs 3 + 5 = 8, which the counter just meets.
    EXPECT_TRUE(Rules::HasRedPoint(1, 1, 2));
    EXPECT_FALSE(Rules::HasRedPoint(1, 0, 2));  // a future day never has one
    EXPECT_FALSE(Rules::HasRedPoint(2, 2, 2));  // 8 < 13; task 1 at 0 < 4
    // With task 0 claimed, only task 1 could still light day 1, and its counter of 0 is below 6.
    Prefs::SetIntData(K::TaskStatusKey(1, 0), 2);
    EXPECT_FALSE(Rules::HasRedPoint(1, 1, 2));
    // The red dot needs no stored status 1: the counter alone shows the task is done.
    NewbWithdraw::IncrTaskProgress(1, 6, false);
    EXPECT_TRUE(Rules::HasRedPoint(1, 1, 2));
}

TEST_F(NewbieRulesTest, ProgressPastOneHundredStays) {
    Prefs::SetIntData(K::WITHDRAW_PROGRESS, 130);
    EXPECT_EQ(Rules::ReadProgress(), 130);
    EXPECT_TRUE(Rules::ProgressFull());
}

TEST_F(NewbieRulesTest, WithdrawalNeedsOneHundredAndHappensOnce) {
    Prefs::SetIntData(K::WITHDRAW_PROGRESS, 99);
    // At 99 the refusal must not even create the key, since the next check looks for its presence
    // and not its value.
    EXPECT_FALSE(Rules::MakeWithdrawal());
    EXPECT_FALSE(Prefs::ISHaveKey(K::IS_WITHDRAWED));
    Prefs::SetIntData(K::WITHDRAW_PROGRESS, 100);
    EXPECT_TRUE(Rules::MakeWithdrawal());
    EXPECT_FALSE(Rules::MakeWithdrawal());
    EXPECT_EQ(Prefs::GetIntData(K::IS_WITHDRAWED), 1);
    EXPECT_TRUE(Rules::IsWithdrawn());
}

TEST_F(NewbieRulesTest, DamagedValuesReadAsZeroAndAreLogged) {
    // The values go straight into the store, because a string or a float cannot be written through
    // SetIntData.
    engine::PrefsStore& store = engine().prefs();
    store.setString(K::WITHDRAW_PROGRESS, "55");
    store.setFloat(K::TaskCountKey(0), 3.0f);
    store.setInt(K::TaskStatusKey(0, 1), 7);
    store.setInt(K::TaskStatusKey(0, 0), -1);
    // Emptied after the bad writes, so the messages found below come from the reads.
    engine::clearCapturedLog();
    EXPECT_EQ(Rules::ReadProgress(), 0);
    EXPECT_TRUE(engine::logContains("WITHDRAW_PROGRESS holds no integer"));
    EXPECT_EQ(Rules::ReadCounter(0), 0);
    EXPECT_TRUE(engine::logContains("TASK_TYPE_COUNT_0 holds no integer"));
    EXPECT_EQ(Rules::ReadStatus(0, 1), 0);
    EXPECT_TRUE(engine::logContains("0TASK_STATUS_1 holds 7"));
    EXPECT_EQ(Rules::ReadStatus(0, 0), 0);
    // A damaged counter counts again from 0.
    NewbWithdraw::IncrTaskProgress(0, 1, true);
    EXPECT_EQ(Rules::ReadCounter(0), 1);
    // A stored 0 is an integer like any other: no line.
    Prefs::SetIntData(K::TaskCountKey(2), 0);
    engine::clearCapturedLog();
    EXPECT_EQ(Rules::ReadCounter(2), 0);
    EXPECT_FALSE(engine::logContains("holds no integer"));
}

TEST_F(NewbieRulesTest, CountersStopAtTheEndsOfTheRange) {
    NewbWithdraw::IncrTaskProgress(2, 2147483600, false);
    // The sum would pass the largest 32-bit integer by 953. The counter stops at that limit, as
    // signed overflow would be undefined behaviour.
    NewbWithdraw::IncrTaskProgress(2, 1000, true);
    EXPECT_EQ(Rules::ReadCounter(2), 2147483647);
}

}  // namespace
