#pragma once
// The live engine's key-value store as the archives use it: reads give the default and writes
// are dropped (with a log line) when no engine runs.

#include <functional>
#include <string>

namespace lumo {

class ArchiveStore {
  public:
    /// The stored integer, or `defaultValue`.
    static int GetInt(const char* key, int defaultValue);
    static void SetInt(const char* key, int value);
    /// A flag: true only when the stored integer is exactly 1.
    static bool GetFlag(const char* key, bool defaultValue);
    /// Stores 1 or 0.
    static void SetFlag(const char* key, bool value);
    /// The stored text, or `defaultValue`.
    static std::string GetString(const char* key, const std::string& defaultValue);
    static void SetString(const char* key, const std::string& value);
    /// Runs `body` as one transaction of the store, so that another process sharing the data
    /// directory never interleaves its reads and sets with these (see PrefsStore::transaction).
    /// Without an engine `body` just runs. False when the store refused or undid it.
    static bool Transaction(const std::function<void()>& body);
};

}  // namespace lumo
