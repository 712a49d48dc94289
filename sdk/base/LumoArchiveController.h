#pragma once
// Stored values of the daily check-in and the wallet's speed-up.

#include <string>

namespace lumo {

class LumoArchiveController {
  public:
    /// The stored keys; each is stored under its member's name.
    enum class ArchiveKey { LastLoginDate, LoginTimes, DailyRewardGetTimes, SpeedTimes };
    /// The text a key is stored under ("LoginTimes").
    static const char* KeyName(ArchiveKey key);

    /// "LastLoginDate": local date text of the last check-in visit (default empty).
    static std::string GetLastLoginDate();
    static void SetLastLoginData(const std::string& date);
    /// "LoginTimes" (default 0).
    static int GetLoginTimes();
    static void SetLoginTimes(int times);
    /// "DailyRewardGetTimes" (default 0).
    static int GetDailyRewardGetTimes();
    static void SetDailyRewardGetTimes(int times);
    /// "SpeedTimes": speed-ups of the withdrawal (default 0).
    static int GetSpeedTimes();
    static void SetSpeedTimes(int times);
};

}  // namespace lumo
