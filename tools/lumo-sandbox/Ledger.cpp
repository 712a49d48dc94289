/*
 * Stores accounts, entries, login tokens and accepted random_str values in one SQLite database,
 * through a fixed list of statements prepared at opening. Opening sets the journal, brings the
 * layout up to date and only then prepares, because the statements name tables and columns of the
 * current layout. An operation borrows a prepared statement with Use, binds its values, steps it,
 * and the borrowed guard resets it. Operations made of several statements, such as AddCredit and
 * IssueKeys, begin no transaction themselves: they become one unit only when the caller runs them
 * inside InTransaction.
 */
#include "tools/lumo-sandbox/Ledger.h"

#include <openssl/evp.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace lumo::sandbox {
namespace {

// Only a digest of each token is kept: the server never needs the token back, only to compare.
std::string tokenDigest(const std::string& token) {
    // Sized for the largest digest OpenSSL has; SHA-256 fills 32 bytes of it, so the result is 64
    // hex characters.
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(token.data(), token.size(), digest, &length, EVP_sha256(), nullptr);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: the byte 0xA7 becomes "a7". Stored digests are compared as text, so
        // changing this form would make every stored token unknown.
        out.push_back(kHex[digest[i] >> 4]);
        out.push_back(kHex[digest[i] & 0x0F]);
    }
    return out;
}

std::int64_t unixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

// One use of a prepared statement of the ledger: every value goes in through a bound
// parameter, and the statement is reset for its next use when this ends.
class Ledger::Statement {
  public:
    // Borrows the statement from statements_ and does not own it, so the destructor resets it and
    // leaves finalizing to Ledger::Close.
    Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    ~Statement() {
        // A SELECT left on a row would keep its read open, and binding to it again would fail
        // until it is reset.
        sqlite3_reset(stmt_);
        // A reset alone keeps the bound values. AddCredit leaves ?5 unbound for an entry without a
        // claim and needs it to be NULL, not the claim of an earlier call.
        sqlite3_clear_bindings(stmt_);
    }
    // A copy would reset the statement while the other object still uses it. Use can still return
    // one by value, since the object is built directly in its destination.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the text at once, so the caller's string need not
        // outlive the call. Parameters count from 1, while the columns read below count from 0.
        check(sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                                SQLITE_TRANSIENT));
        return *this;
    }
    Statement& Bind(int index, std::int64_t value) {
        check(sqlite3_bind_int64(stmt_, index, value));
        return *this;
    }
    // True while a row is available.
    bool Step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        // Any other result throws, including a lock still held by another connection once the busy
        // timeout has run out.
        throw std::runtime_error(std::string("sqlite step: ") + sqlite3_errmsg(db_));
    }
    std::int64_t Int(int column) { return sqlite3_column_int64(stmt_, column); }
    // Ask this before Text on the same column: the type SQLite reports is undefined after it has
    // converted a value.
    bool IsNull(int column) { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
    std::string Text(int column) {
        // The text is fetched before its length, because fetching may convert the value and change
        // its size. A NULL comes back as an empty string, so a caller that must tell them apart
        // asks IsNull first.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt_, column)))
                    : std::string();
    }

  private:
    void check(int rc) {
        if (rc != SQLITE_OK)
            throw std::runtime_error(std::string("sqlite bind: ") + sqlite3_errmsg(db_));
    }

    sqlite3* db_;
    sqlite3_stmt* stmt_;
};

namespace {

constexpr std::int64_t kDay = 86400;

// Rounds down to midnight UTC, also before 1970, where % gives a negative remainder. 90000 has
// remainder 3600 and gives 86400; -1 has remainder -1, which becomes 86399, and gives -86400.
std::int64_t utcDayStart(std::int64_t unixSeconds) {
    return unixSeconds - ((unixSeconds % kDay) + kDay) % kDay;
}

// The layout's version (PRAGMA user_version): 0 is the first layout, without environments or
// stored balances (its tables "devices" and "entries" are migrated by Migrate).
constexpr int kLayoutVersion = 1;

// Each statement does nothing when its object exists, so the script can run at every opening. The
// defaults of accounts let a login create a row from its key alone, and the partial unique index
// lets a claim name occur once per account while entries without a claim are unlimited.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS tokens (
    environment TEXT NOT NULL,
    device_id TEXT NOT NULL,
    token_digest TEXT NOT NULL,
    mac_key TEXT NOT NULL,
    last_used_at INTEGER NOT NULL,
    PRIMARY KEY (environment, device_id, token_digest)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS accounts (
    environment TEXT NOT NULL,
    device_id TEXT NOT NULL,
    balance INTEGER NOT NULL DEFAULT 0,
    entry_count INTEGER NOT NULL DEFAULT 0,
    ad_day INTEGER NOT NULL DEFAULT 0,
    ad_granted INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (environment, device_id)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS entries (
    id INTEGER PRIMARY KEY,
    environment TEXT NOT NULL,
    device_id TEXT NOT NULL,
    amount INTEGER NOT NULL,
    reason TEXT NOT NULL,
    claim TEXT,
    created_at INTEGER NOT NULL DEFAULT (CAST(strftime('%s', 'now') AS INTEGER))
);
-- Partial: an ad grant, which has no claim, writes no page of it.
CREATE UNIQUE INDEX IF NOT EXISTS entries_by_claim ON entries (environment, device_id, claim)
    WHERE claim IS NOT NULL;
CREATE TABLE IF NOT EXISTS seen_nonces (
    random_str TEXT PRIMARY KEY,
    seen_at INTEGER NOT NULL
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS seen_nonces_by_time ON seen_nonces (seen_at);
CREATE INDEX IF NOT EXISTS entries_by_account_reason_time
    ON entries (environment, device_id, reason, created_at);
CREATE INDEX IF NOT EXISTS tokens_by_use ON tokens (environment, device_id, last_used_at);
)sql";

// From the first layout: its rows go to the legacy environment, balances and today's ad sums
// are summed once here.
constexpr const char* kMigrateFromFirstLayout = R"sql(
DROP INDEX IF EXISTS entries_by_device_reason_time;
DROP INDEX IF EXISTS seen_nonces_by_time;
ALTER TABLE entries RENAME TO entries_first_layout;
ALTER TABLE seen_nonces RENAME TO seen_nonces_first_layout;
)sql";
// The order matters: entries are copied before accounts are summed from them, devices without
// entries then get a zero account, and ad_day is set before ad_granted, which reads it. Cash
// entries of 5 and 7 on the latest day and 3 on the day before give ad_granted 12. Tokens get
// last_used_at 0, so they are dropped before any token used since. The old tables go last.
constexpr const char* kMigrateCopy = R"sql(
INSERT INTO entries (id, environment, device_id, amount, reason, claim, created_at)
    SELECT id, 'debug', device_id, amount, reason, claim, created_at FROM entries_first_layout;
INSERT INTO tokens (environment, device_id, token_digest, mac_key, last_used_at)
    SELECT 'debug', device_id, token_digest, mac_key, 0 FROM devices;
INSERT INTO accounts (environment, device_id, balance, entry_count)
    SELECT environment, device_id, SUM(amount), COUNT(*) FROM entries
    GROUP BY environment, device_id;
INSERT OR IGNORE INTO accounts (environment, device_id) SELECT 'debug', device_id FROM devices;
UPDATE accounts SET ad_day = COALESCE((SELECT MAX(e.created_at - ((e.created_at % 86400) + 86400) % 86400)
    FROM entries AS e WHERE e.environment = accounts.environment
    AND e.device_id = accounts.device_id AND e.reason = 'cash'), 0);
UPDATE accounts SET ad_granted = COALESCE((SELECT SUM(e.amount) FROM entries AS e
    WHERE e.environment = accounts.environment AND e.device_id = accounts.device_id
    AND e.reason = 'cash' AND e.created_at >= accounts.ad_day
    AND e.created_at < accounts.ad_day + 86400), 0);
INSERT INTO seen_nonces (random_str, seen_at)
    SELECT random_str, seen_at FROM seen_nonces_first_layout;
DROP TABLE seen_nonces_first_layout;
DROP TABLE entries_first_layout;
DROP TABLE devices;
)sql";

// Every statement the ledger runs, prepared once when it opens.
enum Sql : size_t {
    // The order here must match that of the texts in kSql, since Use picks a statement by this
    // number. The compiler rejects too many texts but does not notice two that are swapped.
    kIssueKeys,
    kEnsureAccount,
    kCountTokens,
    kDropLeastUsedTokens,
    kMacKeyFor,
    kTouchToken,
    kBalance,
    kAdDay,
    kClaimed,
    kInsertEntry,
    kAddToAccount,
    kCreditedBetween,
    kEntries,
    kDevices,
    kNonceSeen,
    kRememberNonce,
    kForgetNonces,
    // Takes the write lock at the start, so nothing that the work reads can be changed by another
    // connection before it writes.
    kBegin,
    // Takes no lock at the start; the state that the transaction sees is fixed by its first read.
    kBeginRead,
    kCommit,
    kRollback,
    // Must stay last: its value is the number of statements and sizes kSql.
    kSqlCount
};

// Numbered parameters let one bound value serve several places. In the account update every right
// side sees the row as it was, so ad_granted may still compare with the old ad_day. With day 86400
// and sum 30 stored, a grant of 10 dated 86400 gives 40; dated 172800 it gives 10 and moves the
// day.
constexpr const char* kSql[kSqlCount] = {
    "INSERT OR REPLACE INTO tokens (environment, device_id, token_digest, mac_key, last_used_at) "
    "VALUES (?1, ?2, ?3, ?4, ?5)",
    "INSERT OR IGNORE INTO accounts (environment, device_id) VALUES (?1, ?2)",
    "SELECT COUNT(*) FROM tokens WHERE environment = ?1 AND device_id = ?2",
    "DELETE FROM tokens WHERE environment = ?1 AND device_id = ?2 AND token_digest IN "
    "(SELECT token_digest FROM tokens WHERE environment = ?1 AND device_id = ?2 "
    "ORDER BY last_used_at LIMIT ?3)",
    "SELECT mac_key FROM tokens WHERE environment = ?1 AND device_id = ?2 AND token_digest = ?3",
    // At most once a minute: the order of use only matters for which token a full account
    // drops, and a write per request would cost every request a page.
    "UPDATE tokens SET last_used_at = ?4 "
    "WHERE environment = ?1 AND device_id = ?2 AND token_digest = ?3 AND last_used_at < ?4 - 60",
    "SELECT balance FROM accounts WHERE environment = ?1 AND device_id = ?2",
    "SELECT ad_day, ad_granted FROM accounts WHERE environment = ?1 AND device_id = ?2",
    "SELECT 1 FROM entries WHERE environment = ?1 AND device_id = ?2 AND claim = ?3",
    "INSERT INTO entries (environment, device_id, amount, reason, claim, created_at) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
    // ?4: the UTC day of an ad grant, ?5: its amount (both 0 for other entries). A grant
    // dated before the stored day leaves that day's sum alone.
    "INSERT INTO accounts (environment, device_id, balance, entry_count, ad_day, ad_granted) "
    "VALUES (?1, ?2, ?3, 1, ?4, ?5) "
    "ON CONFLICT (environment, device_id) DO UPDATE SET "
    "balance = balance + ?3, entry_count = entry_count + 1, "
    "ad_granted = CASE WHEN ?5 = 0 THEN ad_granted WHEN ?4 > ad_day THEN ?5 "
    "WHEN ?4 = ad_day THEN ad_granted + ?5 ELSE ad_granted END, "
    "ad_day = CASE WHEN ?5 <> 0 AND ?4 > ad_day THEN ?4 ELSE ad_day END",
    "SELECT COALESCE(SUM(amount), 0) FROM entries WHERE environment = ?1 AND device_id = ?2 "
    "AND reason = ?3 AND created_at >= ?4 AND created_at < ?5",
    "SELECT id, amount, reason, claim, created_at FROM entries "
    "WHERE environment = ?1 AND device_id = ?2 ORDER BY id",
    "SELECT environment, device_id, balance, entry_count FROM accounts "
    "ORDER BY device_id, environment",
    "SELECT 1 FROM seen_nonces WHERE random_str = ?1",
    "INSERT INTO seen_nonces (random_str, seen_at) VALUES (?1, ?2)",
    "DELETE FROM seen_nonces WHERE seen_at < ?1",
    "BEGIN IMMEDIATE",
    "BEGIN DEFERRED",
    "COMMIT",
    "ROLLBACK",
};

}  // namespace

Ledger::Ledger(const std::string& path, Open open) {
    const bool create = open == Open::CreateIfMissing;
    // The file holds the devices' mac keys, which the server must be able to read back, so it
    // is created readable by its owner only before SQLite opens it (SQLite's journals copy
    // the file's mode).
    if (create && path != ":memory:" && !path.empty()) {
        // O_EXCL makes this fail on an existing file, which so keeps its content and mode. A
        // failure is not reported here: the SQLite open below decides whether the path is usable.
        // An empty file counts as a new database.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) ::close(fd);
    }
    // Without SQLITE_OPEN_CREATE a missing file is an error, which is how ExistingOnly refuses it.
    if (sqlite3_open_v2(path.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0),
                        nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails; it holds the message and must
        // still be closed. The text is copied first because closing frees it.
        const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw std::runtime_error("cannot open ledger " + path + ": " + message);
    }
    sqlite3_busy_timeout(db_, 2000);
    try {
        // A write-ahead log with normal synchronisation syncs at checkpoints, not at every
        // commit: a crash of the process loses nothing, a power cut at most the last commits.
        Exec("PRAGMA journal_mode = WAL");
        Exec("PRAGMA synchronous = NORMAL");
        Migrate();
        // Runs after Migrate, since preparing fails on a missing table or column. Pushing in the
        // order of kSql makes the positions in statements_ equal the Sql values.
        for (const char* sql : kSql) {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) !=
                SQLITE_OK)
                throw std::runtime_error(std::string("sqlite prepare: ") + sqlite3_errmsg(db_));
            statements_.push_back(stmt);
        }
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the statements
        // prepared so far and the handle are released here.
        Close();
        throw;
    }
}

Ledger::~Ledger() {
    Close();
}

void Ledger::Close() {
    // Statements go before the handle: sqlite3_close refuses to close a connection that still has
    // any.
    for (sqlite3_stmt* stmt : statements_) sqlite3_finalize(stmt);
    statements_.clear();
    sqlite3_close(db_);
    db_ = nullptr;
}

std::string Ledger::JournalMode() {
    return PragmaText("PRAGMA journal_mode");
}

int Ledger::SynchronousLevel() {
    return std::stoi(PragmaText("PRAGMA synchronous"));
}

std::string Ledger::PragmaText(const char* sql) {
    // Prepares a statement of its own because Migrate calls this before statements_ is filled.
    // Without a row, or with a NULL, the result is an empty string, which Migrate takes to mean
    // that the table is absent.
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("sqlite prepare: ") + sqlite3_errmsg(db_));
    std::string value;
    if (sqlite3_step(stmt) == SQLITE_ROW)
        if (const auto* text = sqlite3_column_text(stmt, 0))
            value = reinterpret_cast<const char*>(text);
    sqlite3_finalize(stmt);
    return value;
}

// Only one use of the same statement may be alive at a time, since both would share its bindings
// and its position. In a chain ending in Step() the guard is a temporary, and the reset comes at
// the semicolon; a named guard holds the statement until its scope ends.
Ledger::Statement Ledger::Use(size_t sql) {
    return Statement(db_, statements_[sql]);
}

void Ledger::Exec(const char* sql) {
    char* message = nullptr;
    // Runs every statement in the text in turn and stops at the first that fails, so a script that
    // must apply whole needs a transaction around it.
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        // SQLite allocates the message, so it is copied before being freed and the exception
        // carries the copy.
        std::string text = message ? message : "unknown error";
        sqlite3_free(message);
        throw std::runtime_error("sqlite: " + text);
    }
}

void Ledger::DeferCheckpoints() {
    // Applies to this connection only. The log then keeps growing until some connection
    // checkpoints it.
    Exec("PRAGMA wal_autocheckpoint = 0");
}

void Ledger::Checkpoint() {
    Exec("PRAGMA wal_checkpoint(PASSIVE)");
}

// A version of 0 means either a new file or the first layout; the table "devices" tells them
// apart. Renaming, creating, copying and setting the version share one transaction, so a failure
// leaves the file as it was.
void Ledger::Migrate() {
    const int version = std::stoi(PragmaText("PRAGMA user_version"));
    if (version > kLayoutVersion)
        throw std::runtime_error("the ledger was written by a newer lumo-sandbox (layout " +
                                 std::to_string(version) + ")");
    if (version == kLayoutVersion) {
        Exec(kSchema);
        return;
    }
    Exec("BEGIN IMMEDIATE");
    try {
        // Looked up only after the write lock is held. If two processes open an old file together,
        // the second waits, finds "devices" gone, and just repeats the schema and the version.
        const bool firstLayout =
            PragmaText(
                "SELECT name FROM sqlite_master WHERE type = 'table' AND name = 'devices'") ==
            "devices";
        // The old tables must be out of the way first: IF NOT EXISTS would otherwise take the old
        // entries and seen_nonces for the new ones and skip creating them.
        if (firstLayout) Exec(kMigrateFromFirstLayout);
        Exec(kSchema);
        if (firstLayout) Exec(kMigrateCopy);
        Exec(("PRAGMA user_version = " + std::to_string(kLayoutVersion)).c_str());
        Exec("COMMIT");
    } catch (...) {
        // Called directly and its result ignored, so that a failing rollback cannot replace the
        // exception being passed on.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

std::int64_t Ledger::IssueKeys(const Account& account, const std::string& token,
                               const std::string& macKey, std::int64_t now) {
    // Gives the device an account row at login, so that Devices lists it before it has any entry.
    Use(kEnsureAccount).Bind(1, account.environment).Bind(2, account.deviceId).Step();
    std::int64_t earlier = 0;
    {
        Statement count = Use(kCountTokens);
        count.Bind(1, account.environment).Bind(2, account.deviceId).Step();
        earlier = count.Int(0);
    }
    if (earlier >= kMaxTokensPerAccount) {
        // Makes room for the new token: with 1000 held, 1000 - 1000 + 1 = 1 is dropped, and the
        // new one brings the count back to 1000.
        Use(kDropLeastUsedTokens)
            .Bind(1, account.environment)
            .Bind(2, account.deviceId)
            .Bind(3, earlier - kMaxTokensPerAccount + 1)
            .Step();
    }
    // Issuing a token the account already has replaces its row, and with it the mac key and the
    // time of use.
    Use(kIssueKeys)
        .Bind(1, account.environment)
        .Bind(2, account.deviceId)
        .Bind(3, tokenDigest(token))
        .Bind(4, macKey)
        .Bind(5, now)
        .Step();
    return earlier;
}

std::optional<std::string> Ledger::MacKeyFor(const Account& account, const std::string& token,
                                             std::int64_t now) {
    const std::string digest = tokenDigest(token);
    std::optional<std::string> key;
    {
        Statement query = Use(kMacKeyFor);
        query.Bind(1, account.environment).Bind(2, account.deviceId).Bind(3, digest);
        // An unknown token returns before the update below, so it causes no write.
        if (!query.Step()) return std::nullopt;
        key = query.Text(0);
    }
    // Writes only when the stored time is more than 60 seconds old: for a token last used at 1000,
    // a call at 1060 changes nothing and one at 1061 does.
    Use(kTouchToken)
        .Bind(1, account.environment)
        .Bind(2, account.deviceId)
        .Bind(3, digest)
        .Bind(4, now)
        .Step();
    return key;
}

std::int64_t Ledger::Balance(const Account& account) {
    Statement query = Use(kBalance);
    if (!query.Bind(1, account.environment).Bind(2, account.deviceId).Step()) return 0;
    return query.Int(0);
}

// The claim is checked before the limit, so repeating a claim reports AlreadyClaimed even on a
// full account. The checks and both writes need InTransaction around them, or another connection
// could write in between and an entry could be kept without its balance.
Ledger::Credit Ledger::AddCredit(const Account& account, std::int64_t amount,
                                 const std::string& reason, const std::optional<std::string>& claim,
                                 std::optional<std::int64_t> at) {
    if (amount <= 0) throw std::invalid_argument("a credit must be positive");
    if (claim) {
        Statement query = Use(kClaimed);
        if (query.Bind(1, account.environment).Bind(2, account.deviceId).Bind(3, *claim).Step())
            return Credit::AlreadyClaimed;
    }
    // Subtracting from the limit avoids the overflow that adding a huge amount to the balance
    // could cause. With a balance of 2147483600, 47 is granted and reaches the limit exactly,
    // while 48 is refused.
    if (Balance(account) > kMaxBalance - amount) return Credit::BalanceLimit;
    // Read once, so the entry's date and the ad day derived from it agree even around midnight.
    const std::int64_t when = at ? *at : unixNow();
    {
        Statement insert = Use(kInsertEntry);
        insert.Bind(1, account.environment)
            .Bind(2, account.deviceId)
            .Bind(3, amount)
            .Bind(4, reason);
        // Left unbound, the claim is stored as NULL, which the unique index does not cover.
        if (claim) insert.Bind(5, *claim);
        insert.Bind(6, when);
        insert.Step();
    }
    const bool ad = reason == kAdReason;
    // Keeps the stored balance, count and daily ad sum in step with the entry just inserted. Any
    // other code that adds entries must do this too, since Balance never sums them.
    Use(kAddToAccount)
        .Bind(1, account.environment)
        .Bind(2, account.deviceId)
        .Bind(3, amount)
        .Bind(4, ad ? utcDayStart(when) : std::int64_t{0})
        .Bind(5, ad ? amount : std::int64_t{0})
        .Step();
    return Credit::Granted;
}

// `dayStart` must be an exact UTC midnight, as it is compared with the stored day. The stored sum
// answers for the latest day with ad grants, a later day has none, and an earlier one is summed
// from the entries.
std::int64_t Ledger::AdGrantedOn(const Account& account, std::int64_t dayStart) {
    {
        Statement query = Use(kAdDay);
        if (!query.Bind(1, account.environment).Bind(2, account.deviceId).Step()) return 0;
        const std::int64_t storedDay = query.Int(0);
        const std::int64_t granted = query.Int(1);
        if (storedDay == dayStart) return granted;
        // No ad grant is dated after the stored day.
        if (storedDay < dayStart) return 0;
    }
    return CreditedBetween(account, kAdReason, dayStart, dayStart + kDay);
}

std::int64_t Ledger::CreditedBetween(const Account& account, const std::string& reason,
                                     std::int64_t from, std::int64_t to) {
    Statement query = Use(kCreditedBetween);
    // The row that Step reports needs no check: a sum without GROUP BY yields exactly one row, and
    // COALESCE turns the NULL of an empty range into 0.
    query.Bind(1, account.environment)
        .Bind(2, account.deviceId)
        .Bind(3, reason)
        .Bind(4, from)
        .Bind(5, to)
        .Step();
    return query.Int(0);
}

std::vector<Ledger::Entry> Ledger::Entries(const Account& account) {
    Statement query = Use(kEntries);
    query.Bind(1, account.environment).Bind(2, account.deviceId);
    std::vector<Entry> entries;
    while (query.Step()) {
        Entry entry;
        entry.id = query.Int(0);
        entry.amount = query.Int(1);
        entry.reason = query.Text(2);
        // Keeps an entry without a claim apart from one whose claim is an empty string, as Text
        // returns the same for both.
        if (!query.IsNull(3)) entry.claim = query.Text(3);
        entry.createdAt = query.Int(4);
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<Ledger::Device> Ledger::Devices() {
    Statement query = Use(kDevices);
    std::vector<Device> devices;
    while (query.Step())
        devices.push_back({query.Text(0), query.Text(1), query.Int(2), query.Int(3)});
    return devices;
}

bool Ledger::NonceSeen(const std::string& randomStr) {
    Statement query = Use(kNonceSeen);
    return query.Bind(1, randomStr).Step();
}

void Ledger::RememberNonce(const std::string& randomStr, std::int64_t now) {
    // A plain INSERT on the primary key: remembering a value that is still stored throws. Ask
    // NonceSeen first, in the same InTransaction, so that no other connection can add it in
    // between.
    Use(kRememberNonce).Bind(1, randomStr).Bind(2, now).Step();
}

void Ledger::ForgetNoncesBefore(std::int64_t before) {
    // A value seen exactly at `before` is kept.
    Use(kForgetNonces).Bind(1, before).Step();
}

bool Ledger::InTransaction(const std::function<bool()>& work) {
    // Transactions do not nest: calling this from inside `work` fails at this BEGIN.
    Use(kBegin).Step();
    bool commit = false;
    try {
        commit = work();
    } catch (...) {
        Use(kRollback).Step();
        throw;
    }
    // A commit that fails throws from Step, so true is returned only once the commit has
    // succeeded.
    Use(commit ? kCommit : kRollback).Step();
    return commit;
}

void Ledger::InReadTransaction(const std::function<void()>& work) {
    Use(kBeginRead).Step();
    try {
        work();
    } catch (...) {
        Use(kRollback).Step();
        throw;
    }
    // Ends the read, so the connection stops holding on to an old state that would keep
    // checkpoints from finishing.
    Use(kCommit).Step();
}

}  // namespace lumo::sandbox
