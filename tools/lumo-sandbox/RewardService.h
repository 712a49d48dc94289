#pragma once
// The reward server's rules, apart from HTTP: routing under the deployment's base-URL paths, the
// basic-authentication and signature checks, the replay guard and the ledger operations.

#include "engine/formats/Json.h"
#include "sdk/api/DeploymentSettings.h"
#include "tools/lumo-sandbox/Ledger.h"
#include "tools/lumo-sandbox/SandboxEconomy.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace lumo::sandbox {

/// One request as the service sees it; `query` and `body` are still percent-encoded.
struct SandboxRequest {
    std::string method;
    std::string path;
    std::string authorization;
    std::string contentType;
    std::string query;
    std::string body;
};

/// The answer: a status and a JSON body, with a short reason for the log (never a secret).
struct SandboxReply {
    int status = 200;
    engine::Json body;
    std::string reason;
    /// Set when the basic-authentication credentials were refused (WWW-Authenticate is due).
    bool challenge = false;
};

/// The package id the game uses unless its host supplies another.
inline constexpr const char* kDefaultPackageId = "unity.lumo.level_challenge.tandor";

class RewardService {
  public:
    /// The rules of one reward server, fixed for its lifetime.
    struct Options {
        DeploymentSettings deployment;
        std::string packageId = kDefaultPackageId;
        std::string dbPath = ":memory:";
        /// Unix time in seconds; the system clock when empty. Daily limits follow its UTC date.
        std::function<std::int64_t()> clock;
        /// What the endpoints pay, and the limits of ad grants.
        SandboxEconomy economy;
    };

    static constexpr std::int64_t kTimestampWindowSeconds = 300;

    /// Opens the ledger and reads the base-URL paths and credentials; throws
    /// std::invalid_argument for incomplete settings or a base URL that is not absolute http(s),
    /// and std::runtime_error when the ledger cannot be opened.
    explicit RewardService(Options options);
    ~RewardService();
    RewardService(const RewardService&) = delete;
    RewardService& operator=(const RewardService&) = delete;

    /// The environment of each base-URL setting: "debug", "debug_cn", "staging", "staging_cn",
    /// "production", "production_cn". Base URLs that share a path share the first one's.
    static std::string EnvironmentOf(const std::string& settingName);

    /// Answers one request. Safe to call from several threads; a rejected request changes
    /// nothing.
    SandboxReply Handle(const SandboxRequest& request);

  private:
    struct Credentials {
        std::string username;
        std::string password;
    };
    // What one base-URL path serves: its environment's accounts, with these credential pairs.
    struct Base {
        std::string environment;
        std::vector<Credentials> accepted;
    };
    enum class Endpoint { Login, Balance, CashReward, NewbieReward, LevelReward };
    using Params = std::map<std::string, std::string>;

    SandboxReply Checked(const SandboxRequest& request);
    SandboxReply Perform(Endpoint endpoint, const Account& account, const Params& params,
                         std::int64_t now);

    Options options_;
    // Base-URL path (without a trailing "/") -> what it serves.
    std::map<std::string, Base> prefixes_;
    // The one writer of the ledger: held for a request's transaction only, as SQLite's own
    // write lock would be; routing, parsing and the basic-authentication check run outside.
    std::mutex ledgerMutex_;
    Ledger ledger_;
    std::int64_t lastPrune_ = 0;
    // A ledger file's checkpoints run here, on a connection of their own, so that no request
    // waits for the file's sync.
    std::unique_ptr<Ledger> checkpoints_;
    std::mutex checkpointMutex_;
    std::condition_variable checkpointWake_;
    bool stopping_ = false;
    std::thread checkpointer_;
};

}  // namespace lumo::sandbox
