#pragma once
// Persistent key-value store on SQLite: integer, float and text values under text keys.
// Every value carries its kind; reading a missing key, or a key stored as another kind, yields
// the caller's default. Every set is committed (and synced) before it returns. Write failures
// are logged, never thrown. Main thread only.

#include <functional>
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class PrefsStore {
  public:
    /// Opens (creating when missing) the store at `path`; nullptr and `error` set on failure.
    /// A store that can only be read (a read-only file or directory) is read into memory, said
    /// once in the log, and used from there: its values are there, and what this run sets
    /// lives until the end of the run and is not written back.
    static std::unique_ptr<PrefsStore> open(const std::string& path, std::string& error);

    /// True when the store was opened from a file that can only be read.
    bool readOnly() const { return readOnly_; }

    ~PrefsStore();
    PrefsStore(const PrefsStore&) = delete;
    PrefsStore& operator=(const PrefsStore&) = delete;

    /// The integer under `key`, or `defaultValue` when absent or not an integer.
    int getInt(const std::string& key, int defaultValue) const;
    /// Stores an integer under `key`, replacing any value of any kind.
    void setInt(const std::string& key, int value);

    /// The float under `key`, or `defaultValue` when absent or not a float.
    float getFloat(const std::string& key, float defaultValue) const;
    /// Stores a float under `key`, replacing any value of any kind.
    void setFloat(const std::string& key, float value);

    /// The text under `key`, or `defaultValue` when absent or not a text.
    std::string getString(const std::string& key, const std::string& defaultValue) const;
    /// Stores a text under `key`, replacing any value of any kind.
    void setString(const std::string& key, const std::string& value);

    /// True when some value of any kind is stored under `key`.
    bool hasKey(const std::string& key) const;
    /// Removes the value under `key` (nothing happens when there is none).
    void deleteKey(const std::string& key);
    /// Removes every value.
    void deleteAll();

    /// Runs `body` (reads and sets of this store) as one transaction that holds the database's
    /// write lock from its first statement, so another process using the same file sees either
    /// none or all of its sets, and a read-then-write inside it cannot interleave with theirs.
    /// False, with a log line, when the lock could not be taken or the commit failed; the sets
    /// are then undone. Not nested.
    bool transaction(const std::function<void()>& body);

  private:
    enum class Kind : int { Int = 0, Float = 1, Text = 2 };

    PrefsStore(sqlite3* db, std::string path);
    // Sets the journal, creates the table when missing and prepares the statements.
    bool configure(std::string& error);
    bool prepare(std::string& error);
    // Runs the lookup for `key` and leaves `select_` on its row; false when there is none or the
    // stored kind differs from `kind`. The caller resets the statement.
    bool findRow(const std::string& key, Kind kind) const;
    void logWriteFailure(const char* what, const std::string& key) const;

    sqlite3* db_ = nullptr;
    std::string path_;
    bool readOnly_ = false;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* exists_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
};

}  // namespace engine
