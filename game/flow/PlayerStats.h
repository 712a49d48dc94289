#pragma once
// The player's own record, kept in the prefs store under keys of its own (the save file is not
// touched): the personal best of every level (fewest moves, shortest time, each on its own),
// how often a level was opened, the hints used, the perfect solves, the time played, and the
// daily puzzle's streak. A plain object over the store: the scene's PlayRecorder feeds it, the
// screens and the automation state read it.
//
// Keys: "player_best_moves:<level id>", "player_best_seconds:<level id>",
// "player_opens:<level id>", "player_hints_used", "player_perfect_solves",
// "player_seconds_played", "daily_last_solved" (yyyy-MM-dd), "daily_streak",
// "daily_best_streak", "daily_solved", "daily_solved_days" (the last solved days, yyyy-MM-dd,
// comma-separated, at most 14).

#include <optional>
#include <string>

#include "game/flow/DailyPuzzle.h"

namespace engine {
class PrefsStore;
}

namespace lumo {

class Progress;

class PlayerStats {
  public:
    /// The store must outlive the object.
    explicit PlayerStats(engine::PrefsStore& prefs) : prefs_(prefs) {}

    struct Best {
        int moves = 0;
        int seconds = 0;
        bool operator==(const Best&) const = default;
    };

    /// Everything the settings sheet shows.
    struct Summary {
        int levelsSolved = 0;
        int stars = 0;
        int perfectSolves = 0;
        int hintsUsed = 0;
        int dailyStreak = 0;
        int bestDailyStreak = 0;
        int dailySolved = 0;
        int secondsPlayed = 0;
    };

    // --- bests -------------------------------------------------------------------------------
    /// The best of `levelId`, or nullopt before its first completion.
    std::optional<Best> BestOf(const std::string& levelId) const;
    /// Records a completion of `levelId` in `moves` moves and `seconds` seconds; a perfect one
    /// (as few moves as lines, no hint) counts as such. True when it set a new best.
    bool RecordCompletion(const std::string& levelId, int moves, int seconds, bool perfect);
    /// "best: 12 moves, 0:41" ("1 move" for one).
    static std::string BestText(const Best& best);
    /// "0:41", "12:05", "1:02:03".
    static std::string DurationText(int seconds);

    // --- counters ----------------------------------------------------------------------------
    /// How often `levelId` was opened (started).
    int Opens(const std::string& levelId) const;
    void RecordOpen(const std::string& levelId);
    int HintsUsed() const;
    void RecordHint();
    int PerfectSolves() const;
    int SecondsPlayed() const;
    void AddSecondsPlayed(int seconds);

    // --- daily streak ------------------------------------------------------------------------
    /// Records that the daily puzzle of `date` was solved. The streak grows by one when the day
    /// before was the last solved day, starts again at 1 after a gap, and stays as it is when
    /// `date` was solved already or lies before the last solved day (a clock moved back).
    /// True when the streak changed.
    bool RecordDailySolved(const DailyPuzzle::Date& date);
    /// The streak as of `today`: the days in a row solved up to today or yesterday, else 0.
    int DailyStreak(const DailyPuzzle::Date& today) const;
    int BestDailyStreak() const;
    /// Daily puzzles solved in all.
    int DailySolved() const;
    bool DailySolvedOn(const DailyPuzzle::Date& date) const;
    /// The seven days up to `today` and which were solved: the days remembered, and the days of
    /// the streak (a record from before the days were remembered).
    DailyPuzzle::Week DailyWeek(const DailyPuzzle::Date& today) const;

    /// Forgets the record of the levels (bests, opens, hints used, perfect solves), as a reset
    /// of the progress forgets the levels themselves; time played and the daily puzzle's record
    /// stay.
    void ForgetLevelRecords();

    /// The settings sheet's figures: levels solved and stars from `progress`, the rest stored.
    Summary Collect(const Progress& progress, const DailyPuzzle::Date& today) const;

  private:
    std::optional<DailyPuzzle::Date> LastDailySolved() const;

    engine::PrefsStore& prefs_;
};

}  // namespace lumo
