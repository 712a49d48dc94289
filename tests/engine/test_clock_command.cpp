// Moving the injectable clock: the offsets the driver's `clock` command reads, and the shift.

#include <gtest/gtest.h>

#include "engine/automation/ClockCommand.h"
#include "engine/core/Clock.h"

namespace {

using std::chrono::hours;
using std::chrono::seconds;

// One leading sign covers the whole text: "-2d1s" is -(48 h + 1 s), not -48 h + 1 s.
TEST(ClockOffset, ReadsSignedDaysHoursMinutesAndSeconds) {
    const std::pair<const char*, seconds> good[] = {
        {"+1d", hours(24)},    {"-3h", -hours(3)},    {"+30m", seconds(1800)},
        {"+10s", seconds(10)}, {"+1d12h", hours(36)}, {"-2d1s", -(hours(48) + seconds(1))},
        {"+0d", seconds(0)},
    };
    for (const auto& [text, offset] : good) {
        auto parsed = engine::ParseClockOffset(text);
        ASSERT_TRUE(parsed) << text;
        EXPECT_EQ(*parsed, offset) << text;
    }
    // These lack a sign, digits or a unit, name an unknown unit or carry a second sign. The last
    // two are too large: 40000 days is 3,456,000,000 s, which 64 bits would hold, so the parser
    // keeps a limit of its own as well.
    for (const char* bad : {"", "1d", "+", "+d", "+1", "+1x", "+1d2", "++1d", "+-1d",
                            "+99999999999999999999d", "+40000d"})
        EXPECT_FALSE(engine::ParseClockOffset(bad)) << bad;
}

TEST(ClockOffset, AShiftMovesAManualClockAndKeepsItManual) {
    engine::Clock clock;
    clock.setNow(*engine::Clock::parseIso8601("2026-03-01T10:00:00"));
    clock.setManual(true);
    clock.shift(hours(24));
    EXPECT_EQ(clock.localNow().text(), "2026-03-02T10:00:00");
    // The argument counts seconds, so 60 moves the clock one minute. The shift back by 27 h then
    // keeps that minute: 10:01 becomes 07:01 on the day before.
    clock.advance(std::chrono::duration<double>(60));
    EXPECT_EQ(clock.localNow().text(), "2026-03-02T10:01:00");
    clock.shift(-hours(27));
    EXPECT_EQ(clock.localNow().text(), "2026-03-01T07:01:00");
    EXPECT_TRUE(clock.manual());
}

}  // namespace
