#include "tools/lumo-sandbox/Ledger.h"

#include <openssl/crypto.h>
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
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // SHA-256 sets `length` to 32, so the result has 64 hexadecimal digits.
    EVP_Digest(token.data(), token.size(), digest, &length, EVP_sha256(), nullptr);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: the byte 0xAF becomes "af".
        out.push_back(kHex[digest[i] >> 4]);
        out.push_back(kHex[digest[i] & 0x0F]);
    }
    return out;
}

// Wall-clock time, because the values are stored and compared again after a restart, where a
// steady clock would mean nothing.
std::int64_t unixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The time taken does not reveal where two digests first differ. The sizes must match first, as
// the comparison reads a.size() bytes from both.
bool equalInConstantTime(const std::string& a, const std::string& b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

// One use of a prepared statement of the ledger: every value goes in through a bound
// parameter, and the statement is reset for its next use when this ends.
class Ledger::Statement {
  public:
    // Borrows the statement; Ledger::Close finalises it.
    Statement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    ~Statement() {
        // A SELECT left partway through its rows would keep its read lock, and SQLite refuses new
        // bindings on a statement that has not been reset.
        sqlite3_reset(stmt_);
        // Bindings survive a reset. AddCredit leaves the claim unbound when there is none, and
        // without this it would store the claim of an earlier credit.
        sqlite3_clear_bindings(stmt_);
    }
    // A copy would reset the statement while the other object still uses it.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters count from 1, while result columns count from 0. SQLITE_TRANSIENT makes SQLite
    // copy the text, so a temporary such as a fresh digest may be passed.
    Statement& Bind(int index, const std::string& text) {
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
        // An INSERT, UPDATE or DELETE runs completely in one call and gives false. A broken
        // constraint ends up in the exception.
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        throw std::runtime_error(std::string("sqlite step: ") + sqlite3_errmsg(db_));
    }
    std::int64_t Int(int column) { return sqlite3_column_int64(stmt_, column); }
    bool IsNull(int column) { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
    // Copies the text, since SQLite's pointer is good only until the next step or reset. NULL
    // becomes an empty string; IsNull tells the two apart.
    std::string Text(int column) {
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

// Runs at each opening, hence IF NOT EXISTS. UNIQUE (device_id, claim) backs the once-only claims,
// and since SQLite treats NULLs as distinct there, a device can have many entries without a claim.
constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS devices (
    device_id TEXT PRIMARY KEY,
    token_digest TEXT NOT NULL,
    mac_key TEXT NOT NULL
);
CREATE TABLE IF NOT EXISTS entries (
    id INTEGER PRIMARY KEY,
    device_id TEXT NOT NULL,
    amount INTEGER NOT NULL,
    reason TEXT NOT NULL,
    claim TEXT,
    created_at INTEGER NOT NULL DEFAULT (CAST(strftime('%s', 'now') AS INTEGER)),
    UNIQUE (device_id, claim)
);
CREATE TABLE IF NOT EXISTS seen_nonces (
    random_str TEXT PRIMARY KEY,
    seen_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS seen_nonces_by_time ON seen_nonces (seen_at);
CREATE INDEX IF NOT EXISTS entries_by_device_reason_time ON entries (device_id, reason, created_at);
)sql";

// Every statement the ledger runs, prepared once when it opens.
enum Sql : size_t {
    // The order here must match kSql line by line: a new statement goes in at the same place in
    // both lists.
    kIssueKeys,
    kMacKeyFor,
    kBalance,
    kClaimed,
    kInsertEntry,
    kCreditedBetween,
    kEntries,
    kDevices,
    kNonceSeen,
    kRememberNonce,
    kForgetNonces,
    kBegin,
    kCommit,
    kRollback,
    kSqlCount
};

// Parameters are numbered so that one value can be used twice, as ?2 and ?3 are in the upsert. In
// the device list, COUNT(e.id) skips the NULL that the left join yields for a device without
// entries, giving 0 rather than 1. BEGIN IMMEDIATE takes the write lock at the start, so what a
// transaction reads cannot be changed by another connection before it writes.
constexpr const char* kSql[kSqlCount] = {
    "INSERT INTO devices (device_id, token_digest, mac_key) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (device_id) DO UPDATE SET token_digest = ?2, mac_key = ?3",
    "SELECT token_digest, mac_key FROM devices WHERE device_id = ?1",
    "SELECT COALESCE(SUM(amount), 0) FROM entries WHERE device_id = ?1",
    "SELECT 1 FROM entries WHERE device_id = ?1 AND claim = ?2",
    "INSERT INTO entries (device_id, amount, reason, claim, created_at) "
    "VALUES (?1, ?2, ?3, ?4, ?5)",
    "SELECT COALESCE(SUM(amount), 0) FROM entries "
    "WHERE device_id = ?1 AND reason = ?2 AND created_at >= ?3 AND created_at < ?4",
    "SELECT id, amount, reason, claim, created_at FROM entries WHERE device_id = ?1 ORDER BY id",
    "SELECT d.device_id, COALESCE(SUM(e.amount), 0), COUNT(e.id) "
    "FROM (SELECT device_id FROM devices UNION SELECT device_id FROM entries) AS d "
    "LEFT JOIN entries AS e ON e.device_id = d.device_id "
    "GROUP BY d.device_id ORDER BY d.device_id",
    "SELECT 1 FROM seen_nonces WHERE random_str = ?1",
    "INSERT INTO seen_nonces (random_str, seen_at) VALUES (?1, ?2)",
    "DELETE FROM seen_nonces WHERE seen_at < ?1",
    "BEGIN IMMEDIATE",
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
        // O_EXCL leaves an existing file and its mode alone. A failure is ignored here, because
        // opening the database below reports a real problem.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) ::close(fd);
    }
    if (sqlite3_open_v2(path.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0),
                        nullptr) != SQLITE_OK) {
        // SQLite usually gives back a handle even when opening fails; it carries the message and
        // must still be closed.
        const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw std::runtime_error("cannot open ledger " + path + ": " + message);
    }
    // Waits up to 2000 ms for another connection's lock before a statement fails as busy.
    sqlite3_busy_timeout(db_, 2000);
    try {
        // A write-ahead log with normal synchronisation syncs at checkpoints, not at every
        // commit: a crash of the process loses nothing, a power cut at most the last commits.
        Exec("PRAGMA journal_mode = WAL");
        Exec("PRAGMA synchronous = NORMAL");
        // Must come before the preparing below, which looks up the tables by name.
        Exec(kSchema);
        for (const char* sql : kSql) {
            sqlite3_stmt* stmt = nullptr;
            if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) !=
                SQLITE_OK)
                throw std::runtime_error(std::string("sqlite prepare: ") + sqlite3_errmsg(db_));
            // Added only once prepared, so Close finds just the statements that exist.
            statements_.push_back(stmt);
        }
    } catch (...) {
        // The destructor does not run when a constructor throws, so the connection and the
        // statements prepared so far are released here.
        Close();
        throw;
    }
}

Ledger::~Ledger() {
    Close();
}

void Ledger::Close() {
    // Statements go first: sqlite3_close refuses to close a connection that still has some.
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

// `sql` is a Sql enumerator. Only one Statement per enumerator may be alive at a time, since two
// would share bindings and position.
Ledger::Statement Ledger::Use(size_t sql) {
    return Statement(db_, statements_[sql]);
}

void Ledger::Exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        // Copied before the message is freed, as the exception is built from it afterwards.
        std::string text = message ? message : "unknown error";
        sqlite3_free(message);
        throw std::runtime_error("sqlite: " + text);
    }
}

void Ledger::IssueKeys(const std::string& deviceId, const std::string& token,
                       const std::string& macKey) {
    // The temporary Statement lives to the end of this line, so the reset comes after the step.
    // Replacing the row makes the device's earlier token stop matching.
    Use(kIssueKeys).Bind(1, deviceId).Bind(2, tokenDigest(token)).Bind(3, macKey).Step();
}

std::optional<std::string> Ledger::MacKeyFor(const std::string& deviceId,
                                             const std::string& token) {
    Statement query = Use(kMacKeyFor);
    query.Bind(1, deviceId);
    if (!query.Step()) return std::nullopt;
    // A wrong token gives the same result as an unknown device, so the caller cannot tell them
    // apart.
    if (!equalInConstantTime(query.Text(0), tokenDigest(token))) return std::nullopt;
    return query.Text(1);
}

std::int64_t Ledger::Balance(const std::string& deviceId) {
    Statement query = Use(kBalance);
    // An aggregate without GROUP BY yields one row even when no entry matches, so the result of
    // Step needs no check.
    query.Bind(1, deviceId).Step();
    return query.Int(0);
}

Ledger::Credit Ledger::AddCredit(const std::string& deviceId, std::int64_t amount,
                                 const std::string& reason, const std::optional<std::string>& claim,
                                 std::optional<std::int64_t> at) {
    if (amount <= 0) throw std::invalid_argument("a credit must be positive");
    if (claim) {
        Statement query = Use(kClaimed);
        if (query.Bind(1, deviceId).Bind(2, *claim).Step()) return Credit::AlreadyClaimed;
    }
    // Subtracting from the limit cannot overflow for a positive amount, whereas adding a huge
    // amount to the balance could. At a balance of 2147483600, a credit of 47 is granted and lands
    // exactly on the limit; 48 is refused.
    if (Balance(deviceId) > kMaxBalance - amount) return Credit::BalanceLimit;
    Statement insert = Use(kInsertEntry);
    insert.Bind(1, deviceId).Bind(2, amount).Bind(3, reason);
    // Left unbound, the parameter is NULL, which marks an entry without a claim.
    if (claim) insert.Bind(4, *claim);
    insert.Bind(5, at ? *at : unixNow());
    insert.Step();
    return Credit::Granted;
}

// `to` is excluded, so adjoining ranges do not count an entry twice: one dated 200 belongs to
// [200, 300), not to [100, 200).
std::int64_t Ledger::CreditedBetween(const std::string& deviceId, const std::string& reason,
                                     std::int64_t from, std::int64_t to) {
    Statement query = Use(kCreditedBetween);
    query.Bind(1, deviceId).Bind(2, reason).Bind(3, from).Bind(4, to).Step();
    return query.Int(0);
}

std::vector<Ledger::Entry> Ledger::Entries(const std::string& deviceId) {
    Statement query = Use(kEntries);
    // Rows come by id, so an entry dated back through `at` keeps its place of insertion.
    query.Bind(1, deviceId);
    std::vector<Entry> entries;
    while (query.Step()) {
        Entry entry;
        entry.id = query.Int(0);
        entry.amount = query.Int(1);
        entry.reason = query.Text(2);
        // Keeps an absent claim apart from an empty one, which Text alone would merge.
        if (!query.IsNull(3)) entry.claim = query.Text(3);
        entry.createdAt = query.Int(4);
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::vector<Ledger::Device> Ledger::Devices() {
    Statement query = Use(kDevices);
    std::vector<Device> devices;
    while (query.Step()) devices.push_back({query.Text(0), query.Int(1), query.Int(2)});
    return devices;
}

bool Ledger::NonceSeen(const std::string& randomStr) {
    Statement query = Use(kNonceSeen);
    return query.Bind(1, randomStr).Step();
}

void Ledger::RememberNonce(const std::string& randomStr, std::int64_t now) {
    // The value is the primary key, so remembering it a second time throws; NonceSeen tells
    // beforehand.
    Use(kRememberNonce).Bind(1, randomStr).Bind(2, now).Step();
}

void Ledger::ForgetNoncesBefore(std::int64_t before) {
    // Strictly earlier: with `before` at 1000, a value seen at 999 goes and one seen at 1000
    // stays.
    Use(kForgetNonces).Bind(1, before).Step();
}

bool Ledger::InTransaction(const std::function<bool()>& work) {
    // Outside the try block, since a failed BEGIN leaves nothing to roll back. SQLite refuses a
    // BEGIN within a transaction, so `work` must not call InTransaction again.
    Use(kBegin).Step();
    bool commit = false;
    try {
        commit = work();
    } catch (...) {
        Use(kRollback).Step();
        throw;
    }
    Use(commit ? kCommit : kRollback).Step();
    return commit;
}

}  // namespace lumo::sandbox
