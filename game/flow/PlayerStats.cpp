/*
 * Keeps the player's bests, counters and daily streak in the prefs store. Nothing is cached here:
 * each query reads the store and each record method reads the old value, works out the new one and
 * writes it back. Counters are raised to at least 0 when read and stop at the largest int when
 * added to. The daily part rests on the last solved day, from which the streak and the week view
 * are worked out.
 */
#include "game/flow/PlayerStats.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <vector>

#include "engine/storage/PrefsStore.h"
#include "game/flow/Progress.h"
#include "game/ui/LocalizedText.h"

namespace lumo {
namespace {

// The keys ending in a colon are prefixes: the level id follows, which lets ForgetLevelRecords
// delete the entries of all levels at once.
constexpr const char* kBestMoves = "player_best_moves:";
constexpr const char* kBestSeconds = "player_best_seconds:";
constexpr const char* kOpens = "player_opens:";
constexpr const char* kHintsUsed = "player_hints_used";
constexpr const char* kPerfectSolves = "player_perfect_solves";
constexpr const char* kSecondsPlayed = "player_seconds_played";
constexpr const char* kDailyLastSolved = "daily_last_solved";
constexpr const char* kDailyStreak = "daily_streak";
constexpr const char* kDailyBestStreak = "daily_best_streak";
constexpr const char* kDailySolved = "daily_solved";
constexpr const char* kDailySolvedDays = "daily_solved_days";
// Enough for the week the solved popup shows, with room for a clock moved back.
constexpr size_t kSolvedDaysKept = 14;

// Empty pieces are dropped, so "a,,b" gives two entries and an empty text gives none.
std::vector<std::string> SplitDays(const std::string& text) {
    std::vector<std::string> days;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        if (end > start) days.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return days;
}

// Counters stop at the largest int instead of wrapping.
int Plus(int value, int more) {
    // Compares by subtraction because the sum itself could overflow. This needs `more` to be 0 or
    // above; the callers pass 1 or a positive number of seconds.
    return value > std::numeric_limits<int>::max() - more ? std::numeric_limits<int>::max()
                                                          : value + more;
}

}  // namespace

// The time played and all daily values stay.
void PlayerStats::ForgetLevelRecords() {
    for (const char* prefix : {kBestMoves, kBestSeconds, kOpens}) prefs_.deletePrefix(prefix);
    prefs_.deleteKey(kHintsUsed);
    prefs_.deleteKey(kPerfectSolves);
}

// --- bests -------------------------------------------------------------------------------------

std::optional<PlayerStats::Best> PlayerStats::BestOf(const std::string& levelId) const {
    const int moves = prefs_.getInt(kBestMoves + levelId, -1);
    const int seconds = prefs_.getInt(kBestSeconds + levelId, -1);
    // -1 stands for a missing entry. With just one of the two stored there is no best, and the
    // next completion writes both.
    if (moves < 0 || seconds < 0) return std::nullopt;
    return Best{moves, seconds};
}

// Returns whether either best improved. After 5 moves in 40 s, a completion of 4 moves in 60 s
// leaves 4 moves and 40 s and returns true; equalling both bests returns false. Perfect solves are
// counted per completion, so the same level can add more than one.
bool PlayerStats::RecordCompletion(const std::string& levelId, int moves, int seconds,
                                   bool perfect) {
    // A negative value in the store would read back as no best.
    moves = std::max(moves, 0);
    seconds = std::max(seconds, 0);
    if (perfect) prefs_.setInt(kPerfectSolves, Plus(PerfectSolves(), 1));
    const auto best = BestOf(levelId);
    // The two bests are kept apart: the fewest moves and the shortest time need not come from
    // the same completion.
    bool better = false;
    if (!best || moves < best->moves) {
        prefs_.setInt(kBestMoves + levelId, moves);
        better = true;
    }
    if (!best || seconds < best->seconds) {
        prefs_.setInt(kBestSeconds + levelId, seconds);
        better = true;
    }
    return better;
}

std::string PlayerStats::BestText(const Best& best) {
    // A single move has a text of its own, which takes only the duration.
    if (best.moves == 1) return FormatString(1093, DurationText(best.seconds));
    return FormatString(1094, best.moves, DurationText(best.seconds));
}

std::string PlayerStats::DurationText(int seconds) {
    seconds = std::max(seconds, 0);
    // 3725 s gives 1, 2 and 5, shown as "1:02:05"; 65 s has no hours and shows as "1:05".
    const int h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
    if (h > 0) return fmt::format("{}:{:02}:{:02}", h, m, s);
    return fmt::format("{}:{:02}", m, s);
}

// --- counters ----------------------------------------------------------------------------------

int PlayerStats::Opens(const std::string& levelId) const {
    return std::max(prefs_.getInt(kOpens + levelId, 0), 0);
}

void PlayerStats::RecordOpen(const std::string& levelId) {
    prefs_.setInt(kOpens + levelId, Plus(Opens(levelId), 1));
}

int PlayerStats::HintsUsed() const {
    return std::max(prefs_.getInt(kHintsUsed, 0), 0);
}

void PlayerStats::RecordHint() {
    prefs_.setInt(kHintsUsed, Plus(HintsUsed(), 1));
}

int PlayerStats::PerfectSolves() const {
    return std::max(prefs_.getInt(kPerfectSolves, 0), 0);
}

int PlayerStats::SecondsPlayed() const {
    return std::max(prefs_.getInt(kSecondsPlayed, 0), 0);
}

void PlayerStats::AddSecondsPlayed(int seconds) {
    // Keeps the total from going down and gives Plus the positive amount it needs.
    if (seconds <= 0) return;
    prefs_.setInt(kSecondsPlayed, Plus(SecondsPlayed(), seconds));
}

// --- daily streak ------------------------------------------------------------------------------

std::optional<DailyPuzzle::Date> PlayerStats::LastDailySolved() const {
    return DailyPuzzle::Date::Parse(prefs_.getString(kDailyLastSolved, ""));
}

// Only a day later than the last solved one counts. With day 100 last and a streak of 4, day 101
// makes it 5, day 103 starts again at 1, and day 100 or 99 changes nothing and returns false.
bool PlayerStats::RecordDailySolved(const DailyPuzzle::Date& date) {
    const auto last = LastDailySolved();
    const long day = date.DayNumber();
    if (last && day <= last->DayNumber()) return false;
    // Worked out before the transaction, which overwrites the last solved day it depends on.
    const int streak = last && last->DayNumber() == day - 1
                           ? Plus(std::max(prefs_.getInt(kDailyStreak, 0), 0), 1)
                           : 1;
    // One transaction: a crash never leaves the day recorded with the old streak.
    prefs_.transaction([&] {
        prefs_.setString(kDailyLastSolved, date.Text());
        prefs_.setInt(kDailyStreak, streak);
        prefs_.setInt(kDailyBestStreak, std::max(BestDailyStreak(), streak));
        prefs_.setInt(kDailySolved, Plus(DailySolved(), 1));
        std::vector<std::string> days = SplitDays(prefs_.getString(kDailySolvedDays, ""));
        days.push_back(date.Text());
        // New days go to the end and are always later than the last, so the oldest are cut from
        // the front: a 15th day pushes out the first.
        if (days.size() > kSolvedDaysKept)
            days.erase(days.begin(), days.end() - static_cast<long>(kSolvedDaysKept));
        std::string joined;
        for (const std::string& d : days) joined += (joined.empty() ? "" : ",") + d;
        prefs_.setString(kDailySolvedDays, joined);
    });
    return true;
}

int PlayerStats::DailyStreak(const DailyPuzzle::Date& today) const {
    const auto last = LastDailySolved();
    if (!last) return 0;
    // A lapsed streak is only reported as 0 here; the stored number stays until the next solve
    // replaces it.
    const long gap = today.DayNumber() - last->DayNumber();
    // Solved today or yesterday: the streak still stands (today's may yet be solved). A clock
    // moved back shows the streak as it was.
    if (gap > 1) return 0;
    return std::max(prefs_.getInt(kDailyStreak, 0), 0);
}

DailyPuzzle::Week PlayerStats::DailyWeek(const DailyPuzzle::Date& today) const {
    DailyPuzzle::Week week;
    // The week is the seven days ending today: index 0 is six days ago and index 6 is today.
    const DailyPuzzle::Date first = today.Plus(-6);
    week.firstWeekday = first.Weekday();
    const auto mark = [&](const DailyPuzzle::Date& day) {
        const long index = day.DayNumber() - first.DayNumber();
        // Days outside the week are ignored, among them later ones left by a clock moved back.
        if (index >= 0 && index < 7) week.solved[static_cast<size_t>(index)] = true;
    };
    for (const std::string& text : SplitDays(prefs_.getString(kDailySolvedDays, "")))
        if (const auto day = DailyPuzzle::Date::Parse(text)) mark(*day);
    // The streak also proves days solved, even if the list lacks them. With the last solve
    // yesterday and a streak of 3, indices 5, 4 and 3 are marked; marking a day twice does no
    // harm.
    if (const auto last = LastDailySolved()) {
        const int streak = std::min(DailyStreak(today), 7);
        for (int i = 0; i < streak; ++i) mark(last->Plus(-i));
    }
    return week;
}

int PlayerStats::BestDailyStreak() const {
    return std::max(prefs_.getInt(kDailyBestStreak, 0), 0);
}

int PlayerStats::DailySolved() const {
    return std::max(prefs_.getInt(kDailySolved, 0), 0);
}

bool PlayerStats::DailySolvedOn(const DailyPuzzle::Date& date) const {
    const auto last = LastDailySolved();
    // Compares with the last solved day alone, so an earlier solved day gives false.
    return last && *last == date;
}

PlayerStats::Summary PlayerStats::Collect(const Progress& progress,
                                          const DailyPuzzle::Date& today) const {
    Summary s;
    // Each status entry stands for one completed level; packs the progress can no longer find are
    // left out of the total.
    for (const auto& [packId, statuses] : progress.packLevelStatuses)
        if (progress.FindPackById(packId)) s.levelsSolved += static_cast<int>(statuses.size());
    s.stars = progress.StarAmount;
    s.perfectSolves = PerfectSolves();
    s.hintsUsed = HintsUsed();
    s.dailyStreak = DailyStreak(today);
    s.bestDailyStreak = BestDailyStreak();
    s.dailySolved = DailySolved();
    s.secondsPlayed = SecondsPlayed();
    return s;
}

}  // namespace lumo
