#pragma once
// The seven-day check-in's reward table and what is left to collect. The cycle itself lives in
// the stored "LoginTimes" (the reached day, 1 to 7; 0 before the first check) and
// "DailyRewardGetTimes" (the highest day collected; 0 for none).

#include <functional>
#include <vector>

#include "sdk/rewards/RewardStatus.h"

namespace lumo {

class DailySystem {
  public:
    static constexpr int kDays = 7;
    /// Cell statuses.
    static constexpr int kNotReached = 0;
    static constexpr int kPending = 1;
    static constexpr int kCollected = 2;

    /// The reward of each day, in cash hundredths before the country's multiplier.
    static inline std::vector<int> dailyRewardAmount = {50, 100, 200, 400, 600, 800, 1000};
    /// The table the game ships with.
    static std::vector<int> DefaultRewardAmount() { return {50, 100, 200, 400, 600, 800, 1000}; }

    /// The pending days of the stored cycle.
    static RewardStatus GetRewardAvailable();
    /// True while some day waits to be collected.
    static bool GetRedPointStatus() { return GetRewardAvailable().leftNum != 0; }

    /// The pending days d with collected < d <= reached and d <= 7.
    static RewardStatus Availability(int reached, int collected);
    /// A day's cell status for that cycle: 0 not reached, 1 pending, 2 collected.
    static int ItemStatus(int day, int reached, int collected);
    /// Day `day`'s entry of the table (cash hundredths before the multiplier); 0 outside 1..7.
    static int RewardCashAmount(int day);
    /// The day after the reached one, where a full cycle starts again at day 1.
    static int NextDay(int reached) { return reached < kDays ? reached + 1 : 1; }

    /// Marks `day` collected in the store, only when it is pending at this moment; one
    /// transaction, so that a second window, a double tap or another process never collects
    /// the same day twice. True when this call collected it; `previous` then holds the highest
    /// day collected before.
    static bool Collect(int day, int* previous = nullptr,
                        const std::function<void(int previous)>& alongside = {});
    /// Undoes Collect(day) after the server did not credit the day: the collected day goes back
    /// to `previous`, so the day is pending again. Changes nothing when the stored cycle moved
    /// on since (another day collected, a new cycle).
    static void Uncollect(int day, int previous);
};

}  // namespace lumo
