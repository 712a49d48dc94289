// The daily puzzle's level (dates, the week's sizes, the generated file) and the player's
// record kept in the prefs store (bests, counters, the daily streak), on a real SQLite store.

#include <gtest/gtest.h>

#include <array>

#include <memory>
#include <string>

#include "engine/storage/PrefsStore.h"
#include "game/flow/DailyPuzzle.h"
#include "game/flow/PlayerStats.h"
#include "game/flow/Progress.h"
#include "game/levels/LevelFile.h"
#include "game/levels/solver/LevelChecker.h"
#include "ui/TempDir.h"

namespace lumo::test {
namespace {

using Date = DailyPuzzle::Date;

// Checks the daily puzzle from its calendar to the player's record. The date type carries the day
// arithmetic, the weekday picks the board size, and the date decides the generated level, which
// must pass the level checker and parse back. The record tests write through PlayerStats into a
// store on disk and reopen it, so what they read afterwards has come from the file. Dates are
// passed in as arguments, which lets a test play through gaps, repeats and a clock moved back.
TEST(DailyDate, WeekdaysAndDayArithmeticFollowTheCalendar) {
    struct Case {
        Date date;
        int plus;
        Date expected;
        int weekdayOfExpected;  // 0 Monday
    };
    const Case cases[] = {
        {{2026, 12, 24}, 0, {2026, 12, 24}, 3},  // a Thursday
        {{2026, 12, 31}, 1, {2027, 1, 1}, 4},    // over the year's end
        {{2028, 2, 28}, 1, {2028, 2, 29}, 1},    // a leap day
        {{2027, 2, 28}, 1, {2027, 3, 1}, 0},     // none that year
        {{2026, 3, 1}, -1, {2026, 2, 28}, 5},
    };
    for (const auto& c : cases) {
        const Date got = c.date.Plus(c.plus);
        EXPECT_EQ(got, c.expected) << c.date.Text() << " + " << c.plus;
        EXPECT_EQ(got.Weekday(), c.weekdayOfExpected) << got.Text();
        EXPECT_EQ(got.DayNumber() - c.date.DayNumber(), c.plus);
    }
}

TEST(DailyDate, ParseTakesOnlyRealIsoDates) {
    EXPECT_EQ(Date::Parse("2026-12-24"), (Date{2026, 12, 24}));
    // Months and days need two digits, the day must exist in its month, and nothing may follow the
    // date.
    for (const char* bad :
         {"", "2026-2-24", "2026-02-30", "2026-13-01", "2026-12-24x", "24-12-2026", "2026/12/24"})
        EXPECT_FALSE(Date::Parse(bad).has_value()) << bad;
    EXPECT_EQ(DailyPuzzle::DateOfLevelId("daily-2026-12-24"), (Date{2026, 12, 24}));
    EXPECT_FALSE(DailyPuzzle::DateOfLevelId("b1p01l001").has_value());
}

TEST(DailyPuzzleLevel, TheBoardSizeRotatesThroughTheWeek) {
    const Date monday{2026, 12, 21};
    const DailyPuzzle::Size expected[] = {{5, 5}, {6, 6},   {7, 7},  {8, 8},
                                          {9, 9}, {10, 10}, {12, 10}};
    // Fourteen days cover the week twice, so the second Monday must be back at 5 by 5 after
    // Sunday's 12 by 10.
    for (int d = 0; d < 14; ++d)
        EXPECT_EQ(DailyPuzzle::SizeOn(monday.Plus(d)), expected[d % 7]) << monday.Plus(d).Text();
}

TEST(DailyPuzzleLevel, ADateGivesOneCheckedLevelAndTheNextDateAnother) {
    const Date thursday{2026, 12, 24};
    const auto first = DailyPuzzle::Generate(thursday);
    const auto again = DailyPuzzle::Generate(thursday);
    // With the size equal, a difference between the two texts must come from the puzzle itself and
    // not from the board's dimensions.
    const auto next = DailyPuzzle::Generate(thursday.Plus(7));  // the same weekday: same size
    ASSERT_TRUE(first && again && next);
    EXPECT_EQ(*first, *again);
    EXPECT_NE(*first, *next);
    for (const std::string* text : {&*first, &*next}) {
        const auto check = levels::LevelChecker::CheckText(*text);
        EXPECT_TRUE(check.Ok()) << check.reason;
    }
    std::string reason;
    const auto level = LevelFile::Parse(*first, reason);
    ASSERT_TRUE(level) << reason;
    EXPECT_EQ(level->id, "daily-2026-12-24");
    // Thursday is weekday 3, the fourth size of the week, hence 8 by 8.
    EXPECT_EQ(level->rows, 8);
    EXPECT_EQ(level->cols, 8);
    EXPECT_NE(DailyPuzzle::SeedOf(thursday), DailyPuzzle::SeedOf(thursday.Plus(1)));
}

// Keeps one prefs file for the length of a test. Calling Open again stands for a restart of the
// game, and stats() builds a new PlayerStats on each call, so the tests do not rely on values held
// in an earlier object.
class PlayerStatsTest : public ::testing::Test {
  protected:
    void SetUp() override { Open(); }
    void Open() {
        // The old store is released before the same file is opened again; otherwise two stores
        // would have it open at once.
        store_.reset();
        std::string error;
        store_ = engine::PrefsStore::open((dir_ / "prefs.sqlite").string(), error);
        ASSERT_TRUE(store_) << error;
    }
    PlayerStats stats() { return PlayerStats(*store_); }

    // Members are destroyed in reverse order, so declaring the directory first means the store
    // goes before the directory that holds its file.
    TempDir dir_;
    std::unique_ptr<engine::PrefsStore> store_;
};

TEST_F(PlayerStatsTest, TheFewestMovesAndTheShortestTimeAreKeptApartAndSurviveARestart) {
    EXPECT_FALSE(stats().BestOf("b1p01l001"));
    EXPECT_TRUE(stats().RecordCompletion("b1p01l001", 14, 50, false));
    EXPECT_TRUE(stats().RecordCompletion("b1p01l001", 12, 70, false));   // fewer moves
    EXPECT_TRUE(stats().RecordCompletion("b1p01l001", 15, 41, false));   // quicker
    EXPECT_FALSE(stats().RecordCompletion("b1p01l001", 13, 60, false));  // neither
    Open();
    const auto best = stats().BestOf("b1p01l001");
    ASSERT_TRUE(best);
    // The two bests come from different runs: 12 moves from the second and 41 seconds from the
    // third. A run returns true when it improves at least one of them.
    EXPECT_EQ(*best, (PlayerStats::Best{12, 41}));
    EXPECT_FALSE(stats().BestOf("b1p01l002"));
}

TEST(PlayerStatsText, DurationsReadAsMinutesAndSeconds) {
    // Hours appear only once they are needed: 725 is 12 * 60 + 5, and 3723 is 3600 + 2 * 60 + 3. A
    // negative duration reads as zero.
    const std::pair<int, const char*> cases[] = {{0, "0:00"},    {41, "0:41"},      {60, "1:00"},
                                                 {725, "12:05"}, {3723, "1:02:03"}, {-4, "0:00"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(PlayerStats::DurationText(seconds), text);
}

TEST_F(PlayerStatsTest, TheStreakCountsDaysInARowAndIgnoresRepeatsAndAClockMovedBack) {
    struct Step {
        Date solved;
        bool changed;
        int streak;  // as of the solved day
        int best;
    };
    const Step steps[] = {
        {{2026, 12, 22}, true, 1, 1},  {{2026, 12, 22}, false, 1, 1},  // the same day again
        {{2026, 12, 23}, true, 2, 2},  {{2026, 12, 24}, true, 3, 3},
        {{2026, 12, 21}, false, 3, 3},  // a clock moved back
        {{2026, 12, 27}, true, 1, 3},   // after a gap
        {{2026, 12, 28}, true, 2, 3},
    };
    for (const auto& s : steps) {
        EXPECT_EQ(stats().RecordDailySolved(s.solved), s.changed) << s.solved.Text();
        // For the 21st this asks about a day before the last solved one, the 24th, and the streak
        // of 3 still stands.
        EXPECT_EQ(stats().DailyStreak(s.solved), s.streak) << s.solved.Text();
        EXPECT_EQ(stats().BestDailyStreak(), s.best) << s.solved.Text();
    }
    Open();
    const Date last{2026, 12, 28};
    // Five of the seven steps changed the record; the repeat and the earlier day are not counted.
    EXPECT_EQ(stats().DailySolved(), 5);
    EXPECT_TRUE(stats().DailySolvedOn(last));
    // Still standing the next day (today's may yet be solved), gone the day after.
    EXPECT_EQ(stats().DailyStreak(last.Plus(1)), 2);
    EXPECT_EQ(stats().DailyStreak(last.Plus(2)), 0);
    EXPECT_EQ(stats().BestDailyStreak(), 3);
}

TEST_F(PlayerStatsTest, TheWeekShowsEverySolvedDayOfTheLastSevenAcrossABrokenStreak) {
    using Week = std::array<bool, 7>;
    // Solved Tue 22, Wed 23, then Fri 25 and Sat 26 (the streak broken on Thursday).
    for (const Date d :
         {Date{2026, 12, 22}, Date{2026, 12, 23}, Date{2026, 12, 25}, Date{2026, 12, 26}})
        stats().RecordDailySolved(d);
    Open();  // remembered across a restart
    // The seven slots run from oldest to newest and end on the day asked for. For the 27th, slot 0
    // is the 21st, so the 22nd and 23rd fill slots 1 and 2, and the 25th and 26th fill slots 4 and
    // 5.
    const DailyPuzzle::Week sunday = stats().DailyWeek({2026, 12, 27});
    EXPECT_EQ(sunday.firstWeekday, 0);  // Mon 21 ... Sun 27
    EXPECT_EQ(sunday.solved, (Week{false, true, true, false, true, true, false}));
    // Days older than a week fall out of the picture; a clock moved back shows no future day.
    EXPECT_EQ(stats().DailyWeek({2026, 12, 31}).solved,
              (Week{true, true, false, false, false, false, false}));
    // This window runs from the 17th to the 23rd, so only its last two slots are solved; the 25th
    // and 26th lie after it.
    EXPECT_EQ(stats().DailyWeek({2026, 12, 23}).solved,
              (Week{false, false, false, false, false, true, true}));
}

TEST_F(PlayerStatsTest, AStreakRecordedBeforeTheDaysWereRememberedStillShowsInTheWeek) {
    // Writing the two keys directly leaves out the list of solved days. The week is then worked
    // out from the streak: 3 days ending on the 26th are the 24th to the 26th, slots 3 to 5 of the
    // week ending on the 27th.
    store_->setString("daily_last_solved", "2026-12-26");
    store_->setInt("daily_streak", 3);
    EXPECT_EQ(stats().DailyWeek({2026, 12, 27}).solved,
              (std::array<bool, 7>{false, false, false, true, true, true, false}));
    // A broken streak shows nothing it cannot know.
    EXPECT_EQ(stats().DailyWeek({2026, 12, 29}).solved, (std::array<bool, 7>{}));
}

TEST_F(PlayerStatsTest, CountersAddUpAndTheSummaryReadsProgressForLevelsAndStars) {
    stats().RecordHint();
    stats().RecordHint();
    stats().RecordCompletion("a", 3, 10, true);
    // Perfect solves are counted per completion, not per level, so solving "a" twice gives 2.
    stats().RecordCompletion("a", 3, 9, true);
    stats().RecordCompletion("b", 9, 10, false);
    stats().AddSecondsPlayed(65);
    stats().AddSecondsPlayed(0);
    stats().RecordOpen("c");
    stats().RecordOpen("c");
    Open();
    EXPECT_EQ(stats().Opens("c"), 2);
    EXPECT_EQ(stats().Opens("a"), 0);

    std::vector<BundleInfo> bundles;
    PackInfo pack;
    pack.packId = "p1";
    pack.levelFiles.resize(4);
    std::vector<PackInfo> packs{pack};
    bundles.emplace_back("Bundle", "", std::move(packs));
    Progress progress(&bundles);
    // An entry counts as a solved level even when its value is 0, so these three give levelsSolved
    // 3. The fourth level file has no entry and adds nothing, and neither does a pack missing from
    // the bundles.
    progress.packLevelStatuses["p1"] = {{0, 1}, {1, 0}, {2, 1}};
    progress.packLevelStatuses["gone"] = {{0, 1}};  // a pack no longer shipped
    progress.StarAmount = 2;
    const auto s = stats().Collect(progress, {2026, 12, 24});
    EXPECT_EQ(s.levelsSolved, 3);
    EXPECT_EQ(s.stars, 2);
    EXPECT_EQ(s.perfectSolves, 2);
    EXPECT_EQ(s.hintsUsed, 2);
    EXPECT_EQ(s.secondsPlayed, 65);
    EXPECT_EQ(s.dailyStreak, 0);
}

}  // namespace
}  // namespace lumo::test
