/*
 * Keeps the reward layer's flags, launch date and floating-pack count in ArchiveStore, with one
 * key per value shared by its getter and setter through KeyName. Callers get plain bool, int or
 * text and never handle the keys.
 */
#include "sdk/base/LumoGameArchive.h"

#include "sdk/base/ArchiveStore.h"

namespace lumo {

using Key = LumoGameArchive::ArchiveKey;

// These texts are the storage keys, so changing one makes existing values read as their defaults.
const char* LumoGameArchive::KeyName(ArchiveKey key) {
    switch (key) {
        case Key::Rate10:
            return "Rate10";
        case Key::Rate20:
            return "Rate20";
        case Key::IsNewbie:
            return "IsNewbie";
        case Key::LastLoginGameDate:
            return "LastLoginGameDate";
        case Key::FloatPackObtainTimes:
            return "FloatPackObtainTimes";
    }
    return "";
}

bool LumoGameArchive::GetRate10() {
    return ArchiveStore::GetFlag(KeyName(Key::Rate10), false);
}
void LumoGameArchive::SetRate10(bool value) {
    ArchiveStore::SetFlag(KeyName(Key::Rate10), value);
}
bool LumoGameArchive::GetRate20() {
    return ArchiveStore::GetFlag(KeyName(Key::Rate20), false);
}
void LumoGameArchive::SetRate20(bool value) {
    ArchiveStore::SetFlag(KeyName(Key::Rate20), value);
}
// Unlike the rating flags, this one defaults to true: a player with nothing stored is a newbie
// until SetIsNewbie(false).
bool LumoGameArchive::GetIsNewbie() {
    return ArchiveStore::GetFlag(KeyName(Key::IsNewbie), true);
}
void LumoGameArchive::SetIsNewbie(bool value) {
    ArchiveStore::SetFlag(KeyName(Key::IsNewbie), value);
}
// Uses "LastLoginGameDate", not the "LastLoginDate" key of LumoArchiveController, so the two dates
// do not overwrite each other.
std::string LumoGameArchive::GetLastLoginDate() {
    return ArchiveStore::GetString(KeyName(Key::LastLoginGameDate), "");
}
void LumoGameArchive::SetLastLoginDate(const std::string& date) {
    ArchiveStore::SetString(KeyName(Key::LastLoginGameDate), date);
}
int LumoGameArchive::GetFloatPackObtainTimes() {
    return ArchiveStore::GetInt(KeyName(Key::FloatPackObtainTimes), 0);
}
void LumoGameArchive::SetFloatPackObtainTimes(int times) {
    ArchiveStore::SetInt(KeyName(Key::FloatPackObtainTimes), times);
}

}  // namespace lumo
