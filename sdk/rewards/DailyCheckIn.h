#pragma once
// The seven-day check-in: the new-day check run when the game scene starts, opening the
// calendar, and the "debug" test aid that adds a day every 300 s.
//
// Dates are stored as the ISO local date ("2026-03-01"). The check and a collection each run
// as one store transaction, so two starts racing on one day advance the cycle once. A clock
// moved back (today before the stored date) pays nothing and clamps the stored date to today,
// so one launch with the clock ahead does not freeze the check-in until that date: it resumes
// on the next new date, which counts as one day. A date on which the cycle advanced lately
// (RecentDays) advances nothing again, so moving the clock to and fro pays no day twice.

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lumo {

class DailyCheckIn {
  public:
    /// Window resources of the calendar: overseas and domestic.
    static inline const std::string kResourceOversea = "DailyCanvasOversea";
    static inline const std::string kResourceDomestic = "DailyCanvas";
    /// Seconds between two days added by the test aid once it runs.
    static constexpr float kAutoAddSeconds = 300.0f;

    enum class CheckResult {
        SameDay,    ///< checked today already: nothing happened
        NewDay,     ///< the cycle advanced and the calendar was asked to open
        ClockBack,  ///< today lies before the stored date: nothing paid, the date clamped
        NoClock,    ///< no engine runs
    };

    /// The new-day check: on a new local date advances "LoginTimes" by the days since the last
    /// check (a new cycle past day 7), stores today in "LastLoginDate" and opens the calendar.
    static CheckResult DailyCheck();
    /// Opens the calendar (created from its resource on first use); nothing in fake mode.
    static void OnShow();
    /// Test aid, "debug" environment only: `duration` seconds of game time from now, and every
    /// 300 s after, the reached day advances by one (to day 1 of a new cycle past day 7). It
    /// neither opens the calendar nor touches "LastLoginDate". Runs on the LumoSystem object.
    static void AutoAddDay(float duration);
    /// Pays collected day `day`: credits its reward on the server, then shows it in the reward
    /// popup with the double-by-video offer. A failed credit (ApiResponse::Success) is logged
    /// with the day, the amount and the reason, opens no popup, and gives the day back (its
    /// PendingCredit record undoes the collection): it stays pending, as the server holds it.
    static void PayDay(int day);
    /// Lets a check-in day whose credit never landed be taken again (PendingCredit), also at
    /// the next launch. Called once at start-up.
    static void InstallPendingCredit();
    /// A day's reward in ZED for the current country.
    static int DayRewardZED(int day);
    /// Shows a paid day's reward (ZED); the reward popup's entry.
    static inline std::function<void(int rewardZED)> showReward;

    /// Replaces the reward table (seven cash amounts in hundredths); any other size is refused
    /// with a log line.
    static void DailySetRewardData(const std::vector<int>& data);

    /// The new cycle after `days` calendar days (> 0): {reached, collected}.
    struct Cycle {
        int loginTimes = 0;
        int dailyRewardGetTimes = 0;
        bool operator==(const Cycle&) const = default;
    };
    static Cycle Advance(Cycle current, int days);

    /// A stored ISO date "yyyy-MM-dd" as a calendar day; nullopt for anything else.
    static std::optional<std::chrono::sys_days> ParseDateText(const std::string& text);
};

}  // namespace lumo
