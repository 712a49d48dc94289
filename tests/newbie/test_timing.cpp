// The seven-day countdown on the engine's injectable clock.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/storage/PrefsStore.h"
#include "engine/ui/Text.h"
#include "sdk/newbwithdraw/NewbWithdrawLocalPrefsConstants.h"
#include "sdk/newbwithdraw/NewbWithdrawLocalPrefsManager.h"
#include "tests/newbie/NewbieFixture.h"

using namespace lumo;
using K = NewbWithdrawLocalPrefsConstants;
using Prefs = NewbWithdrawLocalPrefsManager;

namespace {

// Runs the countdown against the engine's clock and checks its text, day index and end signal. A
// test builds a countdown with makeTiming, shifts time with advanceClock or by rewriting
// firstRecordTime, then runs frames so that the text and the end check catch up. The recorded
// start lives in the prefs and so outlasts one component. In the fixture, text points at the
// newest countdown's label, while ends adds up over the countdowns of a test.
class TimingTest : public test::NewbieFixture {
  protected:
    // A countdown on a text element of the scene; its end signal counts.
    Timing* makeTiming() {
        engine::GameObject* object = engine().sceneRoot().addChild("Countdown");
        text = object->addComponent<engine::Text>();
        Timing::SetTimingUpdateStatusCallback([this] { ++ends; });
        return object->addComponent<Timing>();
    }
    void advanceClock(double seconds) {
        engine().clock().advance(std::chrono::duration<double>(seconds));
    }
    engine::Text* text = nullptr;
    int ends = 0;
};

TEST(TimingFormatTest, HoursRunOnMinutesAndSecondsHaveTwoDigits) {
    struct Case {
        long long left;
        bool oversea;
        const char* text;
    };
    // The hours never roll over into days: 604800 seconds are 168 hours, and 90061 is 25 * 3600 +
    // 60 + 1. 3545 is 59 * 60 + 5, which shows the padded seconds.
    const Case cases[] = {{604800, true, "168h00m00s"},    {604799, true, "167h59m59s"},
                          {3545, true, "0h59m05s"},        {0, true, "0h00m00s"},
                          {90061, true, "25h01m01s"},      {3545, false, "0时59分05秒"},
                          {604800, false, "168时00分00秒"}};
    for (const auto& c : cases) EXPECT_EQ(Timing::FormatTimeLeft(c.left, c.oversea), c.text);
}

TEST_F(TimingTest, FirstStartRecordsTheStartOnceAndShowsSevenDays) {
    const int now = Prefs::GetNowTime();
    Timing* timing = makeTiming();
    EXPECT_EQ(Prefs::GetIntData(K::FIRST_LOGIN_TIME), now);
    EXPECT_EQ(Timing::Instance, timing);
    frames(1);
    // 604800 or 604799 seconds may be left, depending on whether a whole second has passed since
    // the start.
    EXPECT_TRUE(text->text == "168h00m00s" || text->text == "167h59m59s") << text->text;
    EXPECT_EQ(timing->GetCurrentDayIndex(), 0);
    // A later countdown keeps the recorded start.
    advanceClock(3600);
    // This moves text to the second label. With the start still at now, 604800 - 3600 leaves
    // 601200 seconds, which is 167 hours.
    Timing* second = makeTiming();
    EXPECT_EQ(second->firstRecordTime, now);
    frames(1);
    EXPECT_EQ(text->text.substr(0, 4), "167h");
}

TEST_F(TimingTest, DomesticDeploymentUsesChineseMarks) {
    LumoAppEnvironment::isOversea = false;
    makeTiming();
    frames(1);
    EXPECT_NE(text->text.find("分"), std::string::npos) << text->text;
}

TEST_F(TimingTest, MovingTheClockMovesTheDayAndTheText) {
    Timing* timing = makeTiming();
    advanceClock(10);
    frames(1);
    EXPECT_EQ(timing->GetCurrentDayIndex(), 0);
    advanceClock(3 * 86400.0);
    frames(1);
    // 259210 seconds have passed and 345590 are left, which is 95h59m50s. That holds three whole
    // days, and 6 - 3 gives day 3.
    EXPECT_EQ(timing->GetCurrentDayIndex(), 3);
    EXPECT_EQ(text->text, "95h59m50s");
    EXPECT_EQ(ends, 0);
}

TEST_F(TimingTest, AClockBeforeTheStartShowsNoMoreThanSevenDays) {
    Timing* timing = makeTiming();
    for (double back : {1.0, 3600.0, 3 * 86400.0, 400 * 86400.0}) {
        SCOPED_TRACE(back);
        // A start ahead of now makes the elapsed time negative, so without a cap the text would
        // exceed 168 hours.
        timing->firstRecordTime = Prefs::GetNowTime() + static_cast<int>(back);
        frames(1);
        EXPECT_EQ(text->text, "168h00m00s");
        EXPECT_EQ(timing->GetCurrentDayIndex(), 0);
    }
    // A shortened programme is capped at what is left of it.
    timing->ShortenTheCountdown(0);
    frames(1);
    EXPECT_EQ(text->text, "144h00m00s");
    EXPECT_EQ(ends, 0);
}

TEST_F(TimingTest, DayIndexFollowsTheWholeDaysLeft) {
    Prefs::SetIntData(K::FIRST_LOGIN_TIME, Prefs::GetNowTime());
    Timing* timing = makeTiming();
    struct Case {
        int elapsed;
        int day;
    };
    // Whole days left, rounded down: exactly seven or six days left is day 0, a second less
    // is day 1; less than one day left is day 6; after the end it stays 6.
    const Case cases[] = {
        {0, 0},         {86399, 0},         {86400, 0},  {86401, 1},     {3 * 86400 + 1, 3},
        {6 * 86400, 5}, {6 * 86400 + 1, 6}, {604800, 6}, {30 * 86400, 6}};
    for (const auto& c : cases) {
        // The index is worked out on the call, without a frame. It is 6 minus the whole days left,
        // held between 0 and 6: 86401 seconds elapsed leave 518399, five whole days, so day 1.
        timing->firstRecordTime = Prefs::GetNowTime() - c.elapsed;
        EXPECT_EQ(timing->GetCurrentDayIndex(), c.day) << c.elapsed;
    }
}

TEST_F(TimingTest, WithdrawalEndsTheProgrammeOnTheNextFrameOnce) {
    Timing* timing = makeTiming();
    frames(2);
    const std::string before = text->text;
    // Only the prefs change here; the countdown picks the flag up on its next frame, with almost
    // seven days still left.
    Prefs::SetIntData(K::IS_WITHDRAWED, 1);
    frames(1);
    EXPECT_TRUE(timing->IsStopTiming());
    EXPECT_EQ(ends, 1);
    frames(30);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(text->text, before);  // the text keeps its last value
}

TEST_F(TimingTest, SevenShorteningsEndTheProgramme) {
    Timing* timing = makeTiming();
    // The five seconds keep the time left off a whole-day boundary. One shortening then leaves
    // 518395 seconds, five whole days and day 1; exactly 518400 would still count as day 0.
    advanceClock(5);
    frames(1);
    for (int day = 1; day <= 6; ++day) {
        timing->ShortenTheCountdown(0);
        EXPECT_EQ(timing->GetCurrentDayIndex(), day);  // each shortening moves a day on
    }
    frames(1);
    EXPECT_EQ(ends, 0);
    timing->ShortenTheCountdown(123);
    EXPECT_EQ(timing->allTime, 0);
    timing->ShortenTheCountdown(0);
    EXPECT_EQ(timing->allTime, 0);
    frames(1);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(timing->IsStopTiming());
}

TEST_F(TimingTest, IncreaseStopsAtSevenDays) {
    Timing* timing = makeTiming();
    timing->IncreaseTheCountdown(0);
    EXPECT_EQ(timing->allTime, 604800);
    timing->ShortenTheCountdown(0);
    timing->ShortenTheCountdown(0);
    // Two days off and one back on: 604800 - 172800 + 86400 = 518400.
    timing->IncreaseTheCountdown(0);
    EXPECT_EQ(timing->allTime, 604800 - 86400);
}

TEST_F(TimingTest, ANewCountdownAfterTheEndFiresAgainAndReEnablingKeepsTheStop) {
    Timing* timing = makeTiming();
    advanceClock(8 * 86400.0);
    frames(1);
    EXPECT_EQ(ends, 1);
    timing->gameObject().setActive(false);
    timing->gameObject().setActive(true);
    EXPECT_TRUE(timing->IsStopTiming());
    EXPECT_EQ(Timing::Instance, timing);
    frames(2);
    EXPECT_EQ(ends, 1);
    // The new component starts unstopped but reads the same expired start from the prefs, so it
    // signals the end on its first frame.
    makeTiming();
    frames(1);
    EXPECT_EQ(ends, 2);
}

TEST_F(TimingTest, ADamagedStartIsKeptReadsAsZeroAndEndsTheProgramme) {
    engine().prefs().setString(K::FIRST_LOGIN_TIME, "soon");
    Timing* timing = makeTiming();
    EXPECT_EQ(timing->firstRecordTime, 0);
    EXPECT_TRUE(engine::logContains("FIRST_LOGIN_TIME holds no integer"));
    // A value that is present but unreadable does not count as a first start, so it is not
    // overwritten with the current time.
    EXPECT_EQ(engine().prefs().getString(K::FIRST_LOGIN_TIME, ""), "soon");
    frames(1);
    EXPECT_EQ(ends, 1);
}

}  // namespace
