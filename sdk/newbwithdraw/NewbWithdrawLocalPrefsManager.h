#pragma once
// The newbie withdraw programme's view of the persistent key-value store (the engine's
// PrefsStore): typed getters and setters, key checks and the current Unix time.

#include <string>

namespace lumo {

class NewbWithdrawLocalPrefsManager {
  public:
    static void SetIntData(const std::string& key, int value);
    /// The integer under `key`, or `defaultValue` when absent or of another kind (a value of
    /// another kind is logged: it can only come from a damaged store).
    static int GetIntData(const std::string& key, int defaultValue = 0);
    static void SetFloatData(const std::string& key, float value);
    static float GetFloatData(const std::string& key, float defaultValue = 0.0f);
    static void SetStringData(const std::string& key, const std::string& value);
    static std::string GetStringData(const std::string& key, const std::string& defaultValue = "");
    /// True when some value is stored under `key`.
    static bool ISHaveKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    /// Erases the whole store.
    static void ClearData();
    /// The current Unix time in seconds (UTC), rounded to the nearest second, as decimal text.
    static std::string GetTimeStamp();
    /// GetTimeStamp as a 32-bit integer.
    static int GetNowTime();
    /// The picture named `path` ("paytm") of the shipped art, as the sprite name an image draws
    /// at its full size around its centre; empty (logged) when the art has no such picture.
    static std::string GetResourcesSprite(const std::string& path);
    /// Logs the programme's three keys and every counter of Task_Type_List (rebuilt for `count`
    /// tasks).
    static void ConsoleOutPutPrefs(int count);
};

}  // namespace lumo
