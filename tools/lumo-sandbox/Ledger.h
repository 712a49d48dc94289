#pragma once
// The sandbox's durable state on SQLite: the login keys of each device, the cash ledger with its
// one-time claims and stored balances, and the random_str values already accepted. Every
// environment (the base URL a request came to: "debug", "production", ...) keeps accounts of
// its own: a device's tokens and money in one are unknown in another.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace lumo::sandbox {

/// One device in one environment.
struct Account {
    std::string environment;
    std::string deviceId;
};

/// Not thread-safe: the owner serialises every call. Several Ledger objects (in one process or
/// several) may use the same file at once; SQLite serialises their writes.
class Ledger {
  public:
    /// Outcome of a credit.
    enum class Credit { Granted, AlreadyClaimed, BalanceLimit };

    /// Whether opening may create the file.
    enum class Open { CreateIfMissing, ExistingOnly };

    /// One entry of a device's ledger.
    struct Entry {
        std::int64_t id = 0;
        std::int64_t amount = 0;
        std::string reason;
        std::optional<std::string> claim;
        /// Unix seconds.
        std::int64_t createdAt = 0;
    };

    /// A device that logged in or holds entries, in one environment.
    struct Device {
        std::string environment;
        std::string deviceId;
        std::int64_t balance = 0;
        std::int64_t entries = 0;
    };

    /// The largest balance a device may hold: the client reads balances as 32-bit integers.
    static constexpr std::int64_t kMaxBalance = 2147483647;
    /// The reason of ad grants, whose sum per UTC day is kept with the balance.
    static constexpr const char* kAdReason = "cash";
    /// The environment that the entries and tokens of a ledger file written before
    /// environments existed belong to.
    static constexpr const char* kLegacyEnvironment = "debug";
    /// Tokens a device keeps in one environment; a login beyond this drops the token used
    /// least recently.
    static constexpr std::int64_t kMaxTokensPerAccount = 1000;

    /// Opens (creating it if needed and allowed) the database at `path`; ":memory:" gives a
    /// private one. A new file is readable by its owner only. A file is kept with a write-ahead
    /// log and normal synchronisation. A file of the layout before stored balances is brought
    /// to the current one (its content going to kLegacyEnvironment). Throws std::runtime_error
    /// on failure.
    explicit Ledger(const std::string& path, Open open = Open::CreateIfMissing);
    ~Ledger();
    Ledger(const Ledger&) = delete;
    Ledger& operator=(const Ledger&) = delete;

    /// Stores a new login token and mac key for the account, dated `now` (Unix seconds). The
    /// account's earlier tokens stay valid (up to kMaxTokensPerAccount); returns how many it
    /// held before.
    std::int64_t IssueKeys(const Account& account, const std::string& token,
                           const std::string& macKey, std::int64_t now);

    /// The mac key that goes with `token` when it is one of the account's tokens, else nullopt.
    /// A token found is marked used at `now`.
    std::optional<std::string> MacKeyFor(const Account& account, const std::string& token,
                                         std::int64_t now);

    /// The account's stored balance in ZED (the sum of its entries); 0 for an unknown one.
    std::int64_t Balance(const Account& account);

    /// Adds an entry of `amount` (> 0) ZED, dated `at` (Unix seconds; now when absent), and
    /// adds it to the stored balance in the same transaction. With a claim name the entry is
    /// added at most once per account and claim. Nothing is added unless the result is Granted.
    Credit AddCredit(const Account& account, std::int64_t amount, const std::string& reason,
                     const std::optional<std::string>& claim = std::nullopt,
                     std::optional<std::int64_t> at = std::nullopt);

    /// Sum in ZED of the account's kAdReason entries dated on the UTC day that starts at
    /// `dayStart`, from the stored daily sum when that day is the latest with such entries.
    std::int64_t AdGrantedOn(const Account& account, std::int64_t dayStart);

    /// Sum in ZED of the account's entries of `reason` dated in [from, to) (Unix seconds).
    std::int64_t CreditedBetween(const Account& account, const std::string& reason,
                                 std::int64_t from, std::int64_t to);

    /// The account's entries, oldest first.
    std::vector<Entry> Entries(const Account& account);
    /// Every account that logged in or holds entries, by device id, then environment.
    std::vector<Device> Devices();

    /// True when `randomStr` was remembered and has not been forgotten since.
    bool NonceSeen(const std::string& randomStr);
    /// Remembers `randomStr` as accepted at `now` (Unix seconds).
    void RememberNonce(const std::string& randomStr, std::int64_t now);
    /// Forgets the random_str values accepted before `before` (Unix seconds).
    void ForgetNoncesBefore(std::int64_t before);

    /// Runs `work` in one write transaction: committed when it returns true, rolled back when
    /// it returns false or throws (the exception passes on). Returns what `work` returned.
    bool InTransaction(const std::function<bool()>& work);
    /// Runs `work` in one read transaction: everything it reads comes from one state of the
    /// file, whatever other connections commit meanwhile.
    void InReadTransaction(const std::function<void()>& work);

    /// Commits on this connection no longer copy the write-ahead log back into the file (and
    /// sync it) every thousand pages: another connection calls Checkpoint instead.
    void DeferCheckpoints();
    /// Copies what the write-ahead log holds into the file as far as readers allow, without
    /// waiting for any writer or reader.
    void Checkpoint();

    /// The database's journal mode ("wal" for a file, "memory" for ":memory:").
    std::string JournalMode();
    /// The connection's synchronous setting (0 off, 1 normal, 2 full, 3 extra).
    int SynchronousLevel();

  private:
    class Statement;

    Statement Use(size_t sql);
    void Exec(const char* sql);
    std::string PragmaText(const char* sql);
    void Migrate();
    void Close();

    sqlite3* db_ = nullptr;
    // Prepared once at opening, indexed by the statement list of Ledger.cpp.
    std::vector<sqlite3_stmt*> statements_;
};

}  // namespace lumo::sandbox
