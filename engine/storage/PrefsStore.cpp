/*
 * Keeps typed settings in one SQLite table, reached through five prepared statements that live as
 * long as the store. Opening yields a connection to the file, or an in-memory copy when the file
 * is read-only; then journal and table are set up, and last the statements are prepared. Each
 * getter and setter binds, steps and, through a scope object, resets one of those shared
 * statements. The getters funnel through one lookup that checks kind and storage type before the
 * value is read. Several sets can be grouped in one transaction on the same connection.
 */
#include "engine/storage/PrefsStore.h"

#include "engine/core/Log.h"

#include <sqlite3.h>

#include <cstdint>
#include <exception>
#include <limits>

namespace engine {
namespace {

// The kind sits next to the value, so that a value written as one kind never reads as another.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL,"
    " value)";

// Rollback journal with full sync: a commit is on disk when sqlite3_step returns, and the data
// directory holds no long-lived side files.
constexpr const char* kPragmas =
    "PRAGMA journal_mode=DELETE;"
    "PRAGMA synchronous=FULL;";

// How long SQLite keeps retrying when another connection holds the lock; after about a second the
// call gives up with a busy error, which a setter logs and which makes a transaction return false.
constexpr int kBusyTimeoutMs = 1000;

// Resets and unbinds on scope exit, so a statement never stays busy after an early return.
class StatementScope {
  public:
    explicit StatementScope(sqlite3_stmt* stmt) : stmt_(stmt) {}
    ~StatementScope() {
        sqlite3_reset(stmt_);
        sqlite3_clear_bindings(stmt_);
    }
    // A copy's destructor would reset the statement while the original is still reading its row.
    StatementScope(const StatementScope&) = delete;
    StatementScope& operator=(const StatementScope&) = delete;

  private:
    // Borrowed: PrefsStore finalizes the statement, this class only rewinds it.
    sqlite3_stmt* stmt_;
};

// The key is parameter 1 in every statement that takes one. SQLITE_TRANSIENT makes SQLite copy the
// bytes, so the string need not outlive the call.
int bindKey(sqlite3_stmt* stmt, const std::string& key) {
    return sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

}  // namespace

std::unique_ptr<PrefsStore> PrefsStore::open(const std::string& path, std::string& error) {
    sqlite3* db = nullptr;
    // NOMUTEX drops SQLite's lock on the connection, so two threads must not use one store at the
    // same time.
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        // A failed open normally still hands back a handle that holds the message, so the text is
        // taken before the handle is closed. The handle is null only when it could not be
        // allocated.
        error = "cannot open preferences database " + path + ": " +
                (db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    std::unique_ptr<PrefsStore> store;
    // A read-only file accepts the open but would fail every set: its content is copied into
    // memory and used from there, so the settings it holds (the launch date above all: without
    // it every launch is a first launch) still count.
    if (sqlite3_db_readonly(db, "main") == 1) {
        sqlite3* memory = nullptr;
        if (sqlite3_open_v2(":memory:", &memory, flags, nullptr) != SQLITE_OK) {
            error = "cannot open preferences database " + path + ": out of memory";
            sqlite3_close_v2(memory);
            sqlite3_close_v2(db);
            return nullptr;
        }
        // Copies the whole database in one step (-1 means all pages). When the backup cannot
        // start, the cause is recorded on the destination connection, hence
        // sqlite3_errcode(memory).
        sqlite3_backup* copy = sqlite3_backup_init(memory, "main", db, "main");
        const int rc = copy ? sqlite3_backup_step(copy, -1) : sqlite3_errcode(memory);
        // Must run before either connection is closed; a null backup is accepted.
        sqlite3_backup_finish(copy);
        if (rc != SQLITE_DONE) {
            error = "cannot read preferences database " + path + ": " + sqlite3_errstr(rc);
            sqlite3_close_v2(memory);
            sqlite3_close_v2(db);
            return nullptr;
        }
        sqlite3_close_v2(db);
        // From here the store owns the connection, so a later failure needs no explicit close:
        // destroying the store does it.
        store.reset(new PrefsStore(memory, path));
        store->readOnly_ = true;
    } else {
        store.reset(new PrefsStore(db, path));
    }
    if (!store->configure(error)) {
        error = "cannot use preferences database " + path + ": " + error;
        return nullptr;
    }
    if (store->readOnly_)
        log().warn(
            "PrefsStore: {} can only be read; its settings are used, and what this run changes "
            "is not kept",
            path);
    return store;
}

bool PrefsStore::configure(std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db_, kPragmas, nullptr, nullptr, &message) != SQLITE_OK ||
        sqlite3_exec(db_, kSchema, nullptr, nullptr, &message) != SQLITE_OK) {
        // The message is allocated by SQLite and has to be released with sqlite3_free; it can be
        // null, in which case the connection's own text is used.
        error = message ? message : sqlite3_errmsg(db_);
        sqlite3_free(message);
        return false;
    }
    return prepare(error);
}

PrefsStore::PrefsStore(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {}

// Statements go before the connection they belong to. Finalizing null does nothing, so a store
// whose preparation stopped halfway is destroyed the same way.
PrefsStore::~PrefsStore() {
    sqlite3_finalize(select_);
    sqlite3_finalize(exists_);
    sqlite3_finalize(upsert_);
    sqlite3_finalize(delete_);
    sqlite3_finalize(deleteAll_);
    sqlite3_close_v2(db_);
}

bool PrefsStore::prepare(std::string& error) {
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&select_, "SELECT kind, value FROM prefs WHERE key = ?1"},
        {&exists_, "SELECT 1 FROM prefs WHERE key = ?1"},
        {&upsert_, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)"},
        {&delete_, "DELETE FROM prefs WHERE key = ?1"},
        {&deleteAll_, "DELETE FROM prefs"},
    };
    // Stops at the first failure; the statements prepared so far stay in their members for the
    // destructor to finalize.
    for (const auto& [stmt, sql] : statements) {
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) !=
            SQLITE_OK) {
            error = sqlite3_errmsg(db_);
            return false;
        }
    }
    return true;
}

// Binds and steps select_ but does not reset it, so every caller needs a StatementScope in place
// before the call. A read error is logged and then looks like a missing key.
bool PrefsStore::findRow(const std::string& key, Kind kind) const {
    bindKey(select_, key);
    const int rc = sqlite3_step(select_);
    if (rc == SQLITE_DONE) return false;
    if (rc != SQLITE_ROW) {
        log().warn("PrefsStore: cannot read \"{}\" from {}: {}", key, path_, sqlite3_errmsg(db_));
        return false;
    }
    if (sqlite3_column_int64(select_, 0) != static_cast<int>(kind)) return false;
    // The storage type is checked besides the kind because the value column has no declared type
    // and could hold anything. It is read before the getters fetch the value, since a conversion
    // could change it.
    const int type = sqlite3_column_type(select_, 1);
    switch (kind) {
        case Kind::Int: {
            if (type != SQLITE_INTEGER) return false;
            const std::int64_t v = sqlite3_column_int64(select_, 1);
            // SQLite integers have 64 bits: a stored 2147483648 is refused here, so the narrowing
            // cast in getInt cannot change a value.
            return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
        }
        case Kind::Float:
            return type == SQLITE_FLOAT || type == SQLITE_INTEGER;
        case Kind::Text:
            return type == SQLITE_TEXT;
    }
    return false;
}

int PrefsStore::getInt(const std::string& key, int defaultValue) const {
    StatementScope scope(select_);
    if (!findRow(key, Kind::Int)) return defaultValue;
    // The value is read before scope is destroyed; after the reset the row is gone.
    return static_cast<int>(sqlite3_column_int64(select_, 1));
}

float PrefsStore::getFloat(const std::string& key, float defaultValue) const {
    StatementScope scope(select_);
    if (!findRow(key, Kind::Float)) return defaultValue;
    return static_cast<float>(sqlite3_column_double(select_, 1));
}

std::string PrefsStore::getString(const std::string& key, const std::string& defaultValue) const {
    StatementScope scope(select_);
    if (!findRow(key, Kind::Text)) return defaultValue;
    // Taking the pointer first and the size second gives the stored bytes with their exact length,
    // so a NUL inside the text does not cut it short.
    const auto* text = static_cast<const char*>(sqlite3_column_blob(select_, 1));
    const int size = sqlite3_column_bytes(select_, 1);
    // SQLite can return a null pointer for a zero-length value; that is a stored empty text, not a
    // missing one, so the default is not used.
    return text ? std::string(text, static_cast<size_t>(size)) : std::string();
}

// Outside transaction() this statement commits by itself; inside, the value becomes durable only
// with the final COMMIT.
void PrefsStore::setInt(const std::string& key, int value) {
    StatementScope scope(upsert_);
    bindKey(upsert_, key);
    sqlite3_bind_int(upsert_, 2, static_cast<int>(Kind::Int));
    sqlite3_bind_int64(upsert_, 3, value);
    if (sqlite3_step(upsert_) != SQLITE_DONE) logWriteFailure("write", key);
}

void PrefsStore::setFloat(const std::string& key, float value) {
    StatementScope scope(upsert_);
    bindKey(upsert_, key);
    sqlite3_bind_int(upsert_, 2, static_cast<int>(Kind::Float));
    // Every finite float is exact as a double, so getFloat's cast back returns the same number.
    sqlite3_bind_double(upsert_, 3, static_cast<double>(value));
    if (sqlite3_step(upsert_) != SQLITE_DONE) logWriteFailure("write", key);
}

void PrefsStore::setString(const std::string& key, const std::string& value) {
    StatementScope scope(upsert_);
    bindKey(upsert_, key);
    sqlite3_bind_int(upsert_, 2, static_cast<int>(Kind::Text));
    sqlite3_bind_text(upsert_, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(upsert_) != SQLITE_DONE) logWriteFailure("write", key);
}

// The kind is not looked at, so this can be true for a key whose getInt returns the default. A
// read error is logged and counts as absent.
bool PrefsStore::hasKey(const std::string& key) const {
    StatementScope scope(exists_);
    bindKey(exists_, key);
    const int rc = sqlite3_step(exists_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        log().warn("PrefsStore: cannot read \"{}\" from {}: {}", key, path_, sqlite3_errmsg(db_));
    return rc == SQLITE_ROW;
}

void PrefsStore::deleteKey(const std::string& key) {
    StatementScope scope(delete_);
    bindKey(delete_, key);
    // Deleting a key that is not there also ends in SQLITE_DONE, so only real errors are logged.
    if (sqlite3_step(delete_) != SQLITE_DONE) logWriteFailure("delete", key);
}

void PrefsStore::deleteAll() {
    StatementScope scope(deleteAll_);
    if (sqlite3_step(deleteAll_) != SQLITE_DONE) logWriteFailure("delete", "*");
}

bool PrefsStore::transaction(const std::function<void()>& body) {
    // IMMEDIATE takes the write lock up front: two processes cannot both read the old value.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        // Taken when the lock stays busy past the timeout, and also when a transaction is already
        // open, since SQLite does not nest BEGIN. The body has not run.
        logWriteFailure("lock", "*");
        return false;
    }
    bool ok = true;
    try {
        body();
    } catch (const std::exception& e) {
        log().error("PrefsStore: transaction on {} abandoned: {}", path_, e.what());
        ok = false;
    }
    if (ok && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return true;
    // Logged before the rollback, because sqlite3_errmsg describes the most recent call. An
    // exception from the body has already been logged, so it skips this.
    if (ok) logWriteFailure("commit", "*");
    // A failed COMMIT can leave the transaction open, and then the next BEGIN would fail.
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

// Call it straight after the failing statement, before another SQLite call replaces the message.
// Callers pass "*" when no single key is concerned.
void PrefsStore::logWriteFailure(const char* what, const std::string& key) const {
    // Values may be private; the key and the cause are enough to diagnose.
    log().error("PrefsStore: cannot {} \"{}\" in {}: {}", what, key, path_, sqlite3_errmsg(db_));
}

}  // namespace engine
