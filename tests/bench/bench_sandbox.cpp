// Requests per second of a signed balance request against an in-process sandbox reward server,
// over one keep-alive connection on 127.0.0.1.

#include "engine/formats/Crypto.h"
#include "engine/formats/PercentEncoding.h"
#include "engine/formats/Uuid.h"
#include "tools/lumo-sandbox/SandboxServer.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <chrono>

namespace {

constexpr const char* kUser = "bench_userx";
constexpr const char* kPassword = "bench_pwd";

lumo::DeploymentSettings benchSettings() {
    lumo::DeploymentSettings d;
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
std::string signedQuery(const std::string& token, const std::string& prefix,
                        const std::string& key) {
    const std::string timestamp =
        std::to_string(std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count());
    const std::string randomStr = engine::newUuidV4();
    const std::string mac = engine::sha1Hex(prefix + "timestamp=" + timestamp +
                                            "random_str=" + randomStr + "mac_key=" + key);
    return engine::encodeFormPairs({{"token", token},
                                    {"timestamp", timestamp},
                                    {"random_str", randomStr},
                                    {"mac", mac},
                                    {"device_id", "bench-device"},
                                    {"shumei_device_id", "bench-shumei"},
                                    {"app_channel", "googleplay_lite_us_tandor"},
                                    {"app_version", "1.2.0"},
                                    {"device_country", "us"}});
}

void BM_SignedBalanceRequest(benchmark::State& state) {
    lumo::sandbox::RewardService::Options options;
    options.deployment = benchSettings();
    lumo::sandbox::SandboxServer server(std::move(options), /*quiet=*/true);
    const int port = server.Start(0);
    if (port < 0) {
        state.SkipWithError("cannot bind 127.0.0.1");
        return;
    }
    httplib::Client client("127.0.0.1", port);
    client.set_keep_alive(true);
    client.set_tcp_nodelay(true);
    client.set_basic_auth(kUser, kPassword);

    const auto login =
        client.Post("/debug/tokens/device",
                    signedQuery("", "", engine::sha1Hex(std::string(kUser) + kPassword)),
                    "application/x-www-form-urlencoded");
    const auto keys = login ? engine::parseJsonObject(login->body) : std::nullopt;
    if (!keys || !keys->contains("token")) {
        state.SkipWithError("login failed");
        return;
    }
    const std::string token = (*keys)["token"];
    const std::string macKey = (*keys)["mac_key"];

    for (auto _ : state) {
        const auto reply = client.Get(
            ("/debug/bonus_cash/balance?" + signedQuery(token, "token=" + token, macKey)).c_str());
        if (!reply || reply->status != 200) {
            state.SkipWithError("balance request failed");
            break;
        }
        benchmark::DoNotOptimize(reply->body.data());
    }
    state.counters["requests/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SignedBalanceRequest)->UseRealTime();

}  // namespace
