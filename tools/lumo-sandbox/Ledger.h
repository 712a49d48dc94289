#pragma once
// The sandbox's durable state on SQLite: the login keys of each device, the cash ledger with its
// one-time claims, and the random_str values already accepted.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace lumo::sandbox {

/// Not thread-safe: the owner serialises every call.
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

    /// A device that logged in or holds entries.
    struct Device {
        std::string deviceId;
        std::int64_t balance = 0;
        std::int64_t entries = 0;
    };

    /// The largest balance a device may hold: the client reads balances as 32-bit integers.
    static constexpr std::int64_t kMaxBalance = 2147483647;

    /// Opens (creating it if needed and allowed) the database at `path`; ":memory:" gives a
    /// private one. A new file is readable by its owner only. A file is kept with a write-ahead
    /// log and normal synchronisation. Throws std::runtime_error on failure.
    explicit Ledger(const std::string& path, Open open = Open::CreateIfMissing);
    ~Ledger();
    Ledger(const Ledger&) = delete;
    Ledger& operator=(const Ledger&) = delete;

    /// Stores a new login token and mac key for `deviceId`, replacing the earlier pair.
    void IssueKeys(const std::string& deviceId, const std::string& token,
                   const std::string& macKey);

    /// The mac key of `deviceId` when `token` is the token last issued to it, else nullopt.
    std::optional<std::string> MacKeyFor(const std::string& deviceId, const std::string& token);

    /// Sum of the device's ledger entries in ZED; 0 for a device without entries.
    std::int64_t Balance(const std::string& deviceId);

    /// Adds an entry of `amount` (> 0) ZED, dated `at` (Unix seconds; now when absent). With a
    /// claim name the entry is added at most once per device and claim. Nothing is added unless
    /// the result is Granted.
    Credit AddCredit(const std::string& deviceId, std::int64_t amount, const std::string& reason,
                     const std::optional<std::string>& claim = std::nullopt,
                     std::optional<std::int64_t> at = std::nullopt);

    /// Sum in ZED of the device's entries of `reason` dated in [from, to) (Unix seconds).
    std::int64_t CreditedBetween(const std::string& deviceId, const std::string& reason,
                                 std::int64_t from, std::int64_t to);

    /// The device's entries, oldest first.
    std::vector<Entry> Entries(const std::string& deviceId);
    /// Every device that logged in or holds entries, by id.
    std::vector<Device> Devices();

    /// True when `randomStr` was remembered and has not been forgotten since.
    bool NonceSeen(const std::string& randomStr);
    /// Remembers `randomStr` as accepted at `now` (Unix seconds).
    void RememberNonce(const std::string& randomStr, std::int64_t now);
    /// Forgets the random_str values accepted before `before` (Unix seconds).
    void ForgetNoncesBefore(std::int64_t before);

    /// Runs `work` in one transaction: committed when it returns true, rolled back when it
    /// returns false or throws (the exception passes on). Returns what `work` returned.
    bool InTransaction(const std::function<bool()>& work);

    /// The database's journal mode ("wal" for a file, "memory" for ":memory:").
    std::string JournalMode();
    /// The connection's synchronous setting (0 off, 1 normal, 2 full, 3 extra).
    int SynchronousLevel();

  private:
    class Statement;

    Statement Use(size_t sql);
    void Exec(const char* sql);
    std::string PragmaText(const char* sql);
    void Close();

    sqlite3* db_ = nullptr;
    // Prepared once at opening, indexed by the statement list of Ledger.cpp.
    std::vector<sqlite3_stmt*> statements_;
};

}  // namespace lumo::sandbox
