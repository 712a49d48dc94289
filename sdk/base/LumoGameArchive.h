#pragma once
// Stored values shared by the reward layer: rating flags, the newbie flag, the start-up launch
// date and the floating-pack count. Flags are stored as 1 or 0 and read true only for exactly 1.

#include <string>

namespace lumo {

class LumoGameArchive {
  public:
    /// The stored keys; each is stored under its member's name.
    enum class ArchiveKey { Rate10, Rate20, IsNewbie, LastLoginGameDate, FloatPackObtainTimes };
    /// The text a key is stored under ("Rate10").
    static const char* KeyName(ArchiveKey key);

    /// "Rate10": the rating page was opened after level 10 (default false).
    static bool GetRate10();
    static void SetRate10(bool value);
    /// "Rate20": the rating page was opened after level 20 (default false).
    static bool GetRate20();
    static void SetRate20(bool value);
    /// "IsNewbie": the newbie box has not been opened yet (default true).
    static bool GetIsNewbie();
    static void SetIsNewbie(bool value);
    /// "LastLoginGameDate": local date text of the last launch (default empty).
    static std::string GetLastLoginDate();
    static void SetLastLoginDate(const std::string& date);
    /// "FloatPackObtainTimes": floating-pack rewards obtained (default 0).
    static int GetFloatPackObtainTimes();
    static void SetFloatPackObtainTimes(int times);
};

}  // namespace lumo
