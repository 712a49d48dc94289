#pragma once
// The daily puzzle's level: one level a local date, the same on every machine for that date,
// made by the level generator from a seed that only the date decides, with a board size that
// rotates through the week, and checked to have exactly one solution before it is played.
// Making a big board takes a while, so the game asks for it on a worker thread
// (DailyPuzzleController); the functions here are plain and run on any thread.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace engine {
struct LocalDateTime;
}

namespace lumo {

class DailyPuzzle {
  public:
    /// The id of the pack the daily level is played in: not one of the bundles' packs, so the
    /// level numbers 0 like the guide's and never counts towards pack progress or stars.
    static constexpr const char* kPackId = "daily";

    /// A local calendar date.
    struct Date {
        int year = 1970;
        int month = 1;  ///< 1..12
        int day = 1;    ///< 1..31

        /// The date of a local date and time.
        static Date Of(const engine::LocalDateTime& local);
        /// Reads ISO "yyyy-MM-dd"; nullopt when it is not a valid date.
        static std::optional<Date> Parse(const std::string& text);
        /// ISO "yyyy-MM-dd".
        std::string Text() const;
        /// The date `days` later (earlier when negative).
        Date Plus(int days) const;
        /// 0 Monday ... 6 Sunday.
        int Weekday() const;
        /// Days since 1970-01-01 (negative before).
        long DayNumber() const;
        bool operator==(const Date&) const = default;
    };

    /// The seven days up to today, oldest first (today last): which were solved.
    struct Week {
        std::array<bool, 7> solved{};
        int firstWeekday = 0;  ///< 0 Monday ... 6 Sunday, of the oldest day
        bool operator==(const Week&) const = default;
    };

    struct Size {
        int rows = 0;
        int cols = 0;
        bool operator==(const Size&) const = default;
    };

    /// The board size of `date`: small early in the week, the biggest at the weekend.
    static Size SizeOn(const Date& date);
    /// The level id of `date`'s puzzle: "daily-yyyy-MM-dd".
    static std::string LevelId(const Date& date);
    /// The date of a daily level id, or nullopt for another id.
    static std::optional<Date> DateOfLevelId(const std::string& levelId);
    /// The generator seed of `date`: a fixed mix of the date alone.
    static std::uint64_t SeedOf(const Date& date);

    /// Makes `date`'s level file text (id line and content). Every candidate passes the checks
    /// of a shipped level, exactly one solution included; nullopt in the unlikely case that no
    /// candidate of the day's seeds did. Deterministic: the same text for the same date.
    static std::optional<std::string> Generate(const Date& date);
};

}  // namespace lumo
