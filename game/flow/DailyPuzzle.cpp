/*
 * Turns a calendar date into a puzzle: the weekday picks the board size, the date's digits are
 * mixed into a seed, and a generated level is accepted only once the checker passes its text. Date
 * arithmetic goes through the calendar types of std::chrono and back. No state is kept between
 * calls.
 */
#include "game/flow/DailyPuzzle.h"

#include <fmt/format.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <string_view>

#include "engine/core/Clock.h"
#include "game/levels/solver/LevelChecker.h"
#include "game/levels/solver/LevelGenerator.h"
#include "game/levels/solver/Rng.h"

namespace lumo {
namespace {

namespace chr = std::chrono;

// Mixed into every daily seed, so the daily levels are not those a pack seed gives.
constexpr std::uint64_t kDailySalt = 0x4C756D6F4461794BULL;
// Seeds tried per date before giving up; each is a full generator run of many candidates.
constexpr int kSeedsPerDate = 4;
// Together with the seeds per date this allows 4 x 200 = 800 attempts for one date.
constexpr int kAttemptsPerSeed = 200;

// Monday first: the week grows from a quick board to the weekend's big one.
constexpr std::array<DailyPuzzle::Size, 7> kWeek = {{
    {5, 5},
    {6, 6},
    {7, 7},
    {8, 8},
    {9, 9},
    {10, 10},
    {12, 10},
}};

// Nothing is validated here: 30 February gives a value whose ok() is false, and Parse relies on
// that.
chr::year_month_day Civil(const DailyPuzzle::Date& d) {
    return chr::year_month_day(chr::year(d.year), chr::month(static_cast<unsigned>(d.month)),
                               chr::day(static_cast<unsigned>(d.day)));
}

DailyPuzzle::Date FromCivil(const chr::year_month_day& ymd) {
    return {static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

}  // namespace

DailyPuzzle::Date DailyPuzzle::Date::Of(const engine::LocalDateTime& local) {
    return {local.year, local.month, local.day};
}

std::optional<DailyPuzzle::Date> DailyPuzzle::Date::Parse(const std::string& text) {
    int y = 0, m = 0, d = 0;
    char tail = 0;
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    // The final %c catches leftover text. "2024-01-5x" passes the length and dash tests, but
    // converts four fields instead of three and is refused.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3) return std::nullopt;
    const Date date{y, m, d};
    // Refuses days the calendar lacks, such as 2023-02-29.
    if (!Civil(date).ok()) return std::nullopt;
    return date;
}

std::string DailyPuzzle::Date::Text() const {
    return fmt::format("{:04}-{:02}-{:02}", year, month, day);
}

DailyPuzzle::Date DailyPuzzle::Date::Plus(int days) const {
    // sys_days is a plain count of days, so months and years roll over by themselves: 2024-02-28
    // plus 2 gives 2024-03-01.
    return FromCivil(chr::year_month_day(chr::sys_days(Civil(*this)) + chr::days(days)));
}

int DailyPuzzle::Date::Weekday() const {
    // iso_encoding: Monday 1 ... Sunday 7.
    return static_cast<int>(chr::weekday(chr::sys_days(Civil(*this))).iso_encoding()) - 1;
}

long DailyPuzzle::Date::DayNumber() const {
    return static_cast<long>(chr::sys_days(Civil(*this)).time_since_epoch().count());
}

DailyPuzzle::Size DailyPuzzle::SizeOn(const Date& date) {
    // Weekday is 0 to 6 for a valid date, matching the seven entries; a Wednesday is 2 and gets
    // the 7 by 7 board.
    return kWeek[static_cast<size_t>(date.Weekday())];
}

std::string DailyPuzzle::LevelId(const Date& date) {
    return "daily-" + date.Text();
}

std::optional<DailyPuzzle::Date> DailyPuzzle::DateOfLevelId(const std::string& levelId) {
    constexpr std::string_view kPrefix = "daily-";
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    if (levelId.rfind(kPrefix, 0) != 0) return std::nullopt;
    return Date::Parse(levelId.substr(kPrefix.size()));
}

std::uint64_t DailyPuzzle::SeedOf(const Date& date) {
    // Packs the date into decimal digits, so 2024-03-05 becomes 20240305 and valid dates do not
    // share a stamp.
    const auto stamp = static_cast<std::uint64_t>(date.year) * 10000u +
                       static_cast<std::uint64_t>(date.month) * 100u +
                       static_cast<std::uint64_t>(date.day);
    return levels::Rng::Mix(kDailySalt, stamp);
}

std::optional<std::string> DailyPuzzle::Generate(const Date& date) {
    const Size size = SizeOn(date);
    levels::GeneratorOptions options;
    options.rows = size.rows;
    options.cols = size.cols;
    const levels::LevelGenerator generator(options);
    for (int k = 0; k < kSeedsPerDate; ++k) {
        // The try number is mixed into the date's seed, so a failed try moves on to another seed
        // in an order that is fixed for the date.
        const std::uint64_t seed = levels::Rng::Mix(SeedOf(date), static_cast<std::uint64_t>(k));
        auto generated = generator.Generate(seed, kAttemptsPerSeed);
        if (!generated) continue;
        // The id has to be set before ToText, so that the text being checked is exactly the text
        // returned.
        generated->level.id = LevelId(date);
        std::string text = generated->level.ToText();
        // The generator aims at one solution; the checker proves it, as for a shipped level.
        if (levels::LevelChecker::CheckText(text).Ok()) return text;
    }
    return std::nullopt;
}

}  // namespace lumo
