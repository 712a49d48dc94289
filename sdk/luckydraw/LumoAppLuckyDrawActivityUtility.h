#pragma once
// The lucky draw's rules that depend only on the date, the clock and a generator: the day's
// prize pair and announced results, the date key, fake user names, winners lists, the countdown
// and the participant counter. Everything reads the engine's injectable clock.

#include <array>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "engine/formats/Json.h"

namespace engine {
class GameObject;
}

namespace lumo {

class LumoAppLuckyDrawActivityUtility {
  public:
    /// Index in PRIZE_CONFIG of the first prize offered on day of the year `day`: even days 0,
    /// odd days 2; the second prize is the next entry.
    static int CreatePrizeMinIndexByDay(int day);
    /// A fake user name: an English-table entry when overseas, else a Chinese family name with
    /// "先生" or "女士". Draws from `random` in that order.
    static std::string CreateUsername(engine::Random& random);
    /// Today's date key: "yyyy-M-d" without leading zeros; "yyyy-M-d-H" in the "debug"
    /// environment, so the activity's day changes every hour.
    static std::string CreateCurrentDate();
    /// Scales `element` from 0 to 1 in 0.35 s with an overshooting ease-out.
    static void OnScaleShow(engine::GameObject& element);

    /// The date key of `local` (debug: with the hour).
    static std::string DateKey(const engine::LocalDateTime& local, bool debug);
    /// The engine clock's local now (the process's local time when no engine runs).
    static engine::LocalDateTime LocalNow();
    /// The engine's generator (seeded by --seed), so a seeded run draws the same names.
    static engine::Random& GameRandom();
    /// Day of the year, 1 for 1 January.
    static int DayOfYear(const engine::LocalDateTime& local);
    /// Index in PRIZE_CONFIG of the first prize of the announced results on day of the month
    /// `dayOfMonth`.
    static int ResultMinIndexByDayOfMonth(int dayOfMonth);
    /// "yyyy-MM-dd 00:00:00" of `local`'s date: the draw date of the announced results.
    static std::string DrawDateText(const engine::LocalDateTime& local);
    /// Hours, minutes and seconds shown until the midnight draw: 23-h, 59-m, 60-s.
    static std::array<int, 3> CountdownFields(int hour, int minute, int second);
    /// The participants shown for the prize with id `prizeId` at h:m:s.
    static int ParticipantCount(int prizeId, int hour, int minute, int second);
    /// `count` generated winner names of `prize` for the day (seeded by the day of the year and
    /// the prize id, plus the hour in "debug"): the same prize on the same day gives the same
    /// names.
    static std::vector<std::string> WinnerNames(const engine::Json& prize,
                                                const engine::LocalDateTime& local, int count);
    /// The prize's display name in the environment's language ("" when absent).
    static std::string PrizeName(const engine::Json& prize);
    /// The prize's list price in the environment's country ("" when absent).
    static std::string PrizePrice(const engine::Json& prize);
    /// The prize's "id" (0 when absent).
    static int PrizeId(const engine::Json& prize);
    /// The prize's "limit" (0 when absent).
    static int PrizeLimit(const engine::Json& prize);
};

}  // namespace lumo
