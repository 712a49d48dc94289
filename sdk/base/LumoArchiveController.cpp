/*
 * Gives four stored values typed getters and setters on top of ArchiveStore. Both halves of a pair
 * take their key text from KeyName, and the getter supplies the default for a value not yet
 * stored. Nothing is cached here.
 */
#include "sdk/base/LumoArchiveController.h"

#include "sdk/base/ArchiveStore.h"

namespace lumo {

using Key = LumoArchiveController::ArchiveKey;

// Renaming one of these texts orphans the values already stored under it, and the getter falls
// back to its default.
const char* LumoArchiveController::KeyName(ArchiveKey key) {
    switch (key) {
        case Key::LastLoginDate:
            return "LastLoginDate";
        case Key::LoginTimes:
            return "LoginTimes";
        case Key::DailyRewardGetTimes:
            return "DailyRewardGetTimes";
        case Key::SpeedTimes:
            return "SpeedTimes";
    }
    return "";
}

std::string LumoArchiveController::GetLastLoginDate() {
    return ArchiveStore::GetString(KeyName(Key::LastLoginDate), "");
}
void LumoArchiveController::SetLastLoginData(const std::string& date) {
    ArchiveStore::SetString(KeyName(Key::LastLoginDate), date);
}
int LumoArchiveController::GetLoginTimes() {
    return ArchiveStore::GetInt(KeyName(Key::LoginTimes), 0);
}
// Overwrites the count instead of adding to it: to record one more login after 3, a caller passes
// 4.
void LumoArchiveController::SetLoginTimes(int times) {
    ArchiveStore::SetInt(KeyName(Key::LoginTimes), times);
}
int LumoArchiveController::GetDailyRewardGetTimes() {
    return ArchiveStore::GetInt(KeyName(Key::DailyRewardGetTimes), 0);
}
void LumoArchiveController::SetDailyRewardGetTimes(int times) {
    ArchiveStore::SetInt(KeyName(Key::DailyRewardGetTimes), times);
}
int LumoArchiveController::GetSpeedTimes() {
    return ArchiveStore::GetInt(KeyName(Key::SpeedTimes), 0);
}
void LumoArchiveController::SetSpeedTimes(int times) {
    ArchiveStore::SetInt(KeyName(Key::SpeedTimes), times);
}

}  // namespace lumo
