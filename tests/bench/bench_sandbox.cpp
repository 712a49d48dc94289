// Signed requests per second against an in-process sandbox reward server on 127.0.0.1: a
// balance request (which also records its random_str, so every request commits a write), sent
// by 1 to 16 clients at once, each on its own keep-alive connection, against a ledger in memory
// and a ledger file.

#include "engine/formats/Crypto.h"
#include "engine/formats/PercentEncoding.h"
#include "engine/formats/Uuid.h"
#include "tools/lumo-sandbox/SandboxServer.h"

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

namespace {

constexpr const char* kUser = "bench_userx";
constexpr const char* kPassword = "bench_pwd";
// Requests each client sends per benchmark iteration.
constexpr int kRequestsPerClient = 50;

lumo::DeploymentSettings benchSettings() {
    lumo::DeploymentSettings d;
    // Each address pair gets the same value. The clients send their requests under /debug, the
    // path of the debug address, and so log in with the debug user name and password set below.
    d.BASE_API_DEBUG = d.BASE_API_DEBUG_CN = "http://127.0.0.1/debug";
    d.BASE_API_STAGING = d.BASE_API_STAGING_CN = "http://127.0.0.1/staging";
    d.BASE_API_PRODUCTION = d.BASE_API_PRODUCTION_CN = "http://127.0.0.1/production";
    d.BASIC_AUTH_USERNAME_DEBUG = kUser;
    d.BASIC_AUTH_PASSWORD_DEBUG = kPassword;
    d.BASIC_AUTH_USERNAME_PRODUCTION = "BenchProductionUser000000001";
    d.BASIC_AUTH_PASSWORD_PRODUCTION = "BenchProductionPass000000002";
    return d;
}

// The nine common parameters, signed with `key` after `prefix`.
std::string signedQuery(const std::string& token, const std::string& prefix, const std::string& key,
                        const std::string& deviceId) {
    const std::string timestamp =
        std::to_string(std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count());
    const std::string randomStr = engine::newUuidV4();
    // The hashed parts are joined without separators and in a fixed order, so moving one changes
    // the mac. A login passes an empty prefix and the text starts at "timestamp="; a balance
    // request puts "token=" and its token in front.
    const std::string mac = engine::sha1Hex(prefix + "timestamp=" + timestamp +
                                            "random_str=" + randomStr + "mac_key=" + key);
    return engine::encodeFormPairs({{"token", token},
                                    {"timestamp", timestamp},
                                    {"random_str", randomStr},
                                    {"mac", mac},
                                    {"device_id", deviceId},
                                    {"shumei_device_id", "bench-shumei"},
                                    {"app_channel", "googleplay_lite_us_tandor"},
                                    {"app_version", "1.2.0"},
                                    {"device_country", "us"}});
}

// One client: its own device, login and keep-alive connection.
struct BenchClient {
    BenchClient(int port, std::string device)
        : http("127.0.0.1", port), deviceId(std::move(device)) {
        http.set_keep_alive(true);
        // Otherwise Nagle's algorithm could hold back small writes on the reused connection, and
        // the benchmark would measure that wait.
        http.set_tcp_nodelay(true);
        http.set_basic_auth(kUser, kPassword);
    }

    // Has to succeed before Balance(), which signs with the token and macKey stored here. No
    // session key exists yet, so this request carries an empty token and is signed with the SHA-1
    // hex of user name and password joined.
    bool Login() {
        const auto login = http.Post(
            "/debug/tokens/device",
            signedQuery("", "", engine::sha1Hex(std::string(kUser) + kPassword), deviceId),
            "application/x-www-form-urlencoded");
        const auto keys = login ? engine::parseJsonObject(login->body) : std::nullopt;
        // The HTTP status is not looked at: a failed connection, an unusable body and a reply
        // without a token all count as a failed login.
        if (!keys || !keys->contains("token")) return false;
        token = (*keys)["token"];
        macKey = (*keys)["mac_key"];
        return true;
    }

    bool Balance() {
        const auto reply = http.Get(
            ("/debug/bonus_cash/balance?" + signedQuery(token, "token=" + token, macKey, deviceId))
                .c_str());
        return reply && reply->status == 200;
    }

    httplib::Client http;
    std::string deviceId;
    std::string token;
    std::string macKey;
};

// range(0): 0 for a ledger in memory, 1 for a ledger file; range(1): clients at once.
void BM_SignedBalanceRequests(benchmark::State& state) {
    const bool onFile = state.range(0) != 0;
    const int clients = static_cast<int>(state.range(1));
    const auto dir = std::filesystem::temp_directory_path() /
                     ("lumo-bench-sandbox-" + std::to_string(::getpid()));
    // The name depends on the process id alone, so every run of this function in one process gets
    // the same folder. Clearing it first makes each run start with an empty ledger.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);

    lumo::sandbox::RewardService::Options options;
    options.deployment = benchSettings();
    if (onFile) options.dbPath = (dir / "sandbox.db").string();
    {
        // The inner block destroys the pool first and then the server, so the ledger file is no
        // longer in use when the folder is removed below.
        lumo::sandbox::SandboxServer server(std::move(options), /*quiet=*/true);
        const int port = server.Start(0);
        if (port < 0) {
            state.SkipWithError("cannot bind 127.0.0.1");
            return;
        }
        std::vector<std::unique_ptr<BenchClient>> pool;
        for (int i = 0; i < clients; ++i) {
            // Clients are held by pointer so that their addresses stay valid while the vector
            // grows. Logins happen here, outside the timed loop.
            pool.push_back(
                std::make_unique<BenchClient>(port, "bench-device-" + std::to_string(i)));
            if (!pool.back()->Login()) {
                state.SkipWithError("login failed");
                return;
            }
        }

        // Shared by all client threads: after one failure the others stop before their next
        // request instead of finishing their 50.
        std::atomic<bool> failed{false};
        for (auto _ : state) {
            std::vector<std::thread> threads;
            // The client pointer is copied into the lambda, so a thread keeps its own client when
            // the loop moves on.
            for (auto& client : pool)
                threads.emplace_back([&, c = client.get()] {
                    for (int i = 0; i < kRequestsPerClient && !failed; ++i)
                        if (!c->Balance()) failed = true;
                });
            // Starting and joining the threads is part of the measured time; the 50 requests per
            // client spread that cost.
            for (auto& thread : threads) thread.join();
            if (failed) {
                state.SkipWithError("balance request failed");
                break;
            }
        }
        // With 16 clients one iteration counts as 16 * 50 = 800 requests.
        state.SetItemsProcessed(state.iterations() * clients * kRequestsPerClient);
        state.counters["requests/s"] = benchmark::Counter(
            static_cast<double>(state.iterations()) * clients * kRequestsPerClient,
            benchmark::Counter::kIsRate);
    }
    std::filesystem::remove_all(dir);
}
// Two ledgers times three client counts give six runs. Real time is needed because the work
// happens in other threads, which the main thread's CPU time would miss.
BENCHMARK(BM_SignedBalanceRequests)
    ->ArgNames({"file", "clients"})
    ->ArgsProduct({{0, 1}, {1, 4, 16}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
