/*
 * Runs the server inside the test process and sends it requests built by hand, each of which can
 * depart from a correct one in a chosen way. SetUp starts a server with an in-memory ledger. Login
 * has to come before the other signed calls, because it fills the token and MAC key that
 * SignedPairs puts into later requests. Send signs, encodes and sends the pairs, then turns the
 * answer into a Reply. The signatures and the server's clock both read now_, so moving that one
 * field moves both sides together.
 */
#pragma once
// A sandbox reward server on an ephemeral loopback port and a client that signs its requests
// from the description of the protocol rather than with the game's client code.

#include "engine/formats/Json.h"
#include "engine/formats/Uuid.h"
#include "support/IndependentSha1.h"
#include "tools/lumo-sandbox/SandboxServer.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lumo::test {

using Pairs = std::vector<std::pair<std::string, std::string>>;

inline constexpr const char* kDebugUser = "tester_name";
inline constexpr const char* kDebugPassword = "pass_word";
inline constexpr const char* kProductionUser = "ProdUser00000000000000000001";
inline constexpr const char* kProductionPassword = "ProdPass00000000000000000002";
inline constexpr const char* kPackage = "unity.lumo.level_challenge.tandor";
inline constexpr const char* kForm = "application/x-www-form-urlencoded";

inline const std::string kNewbiePath =
    std::string("sandbox_games/") + kPackage + "/receive_special_newb_reward";
inline const std::string kLevelPath =
    std::string("sandbox_games/level_challenge/") + kPackage + "/rewards";

// Requests are matched by the path of these URLs, such as /debug; the port in them is not the one
// the tests connect to.
inline lumo::DeploymentSettings testSettings() {
    lumo::DeploymentSettings d;
    d.BASE_API_DEBUG = "http://127.0.0.1:18080/debug";
    // This one ends in a slash, yet requests to /staging/tokens/device must still match it.
    d.BASE_API_STAGING = "http://127.0.0.1:18080/staging/";
    d.BASE_API_PRODUCTION = "http://127.0.0.1:18080/production";
    d.BASE_API_DEBUG_CN = "http://127.0.0.1:18080/debug-cn";
    d.BASE_API_STAGING_CN = "http://127.0.0.1:18080/staging-cn";
    d.BASE_API_PRODUCTION_CN = "http://127.0.0.1:18080/production-cn";
    d.BASIC_AUTH_USERNAME_DEBUG = kDebugUser;
    d.BASIC_AUTH_PASSWORD_DEBUG = kDebugPassword;
    d.BASIC_AUTH_USERNAME_PRODUCTION = kProductionUser;
    d.BASIC_AUTH_PASSWORD_PRODUCTION = kProductionPassword;
    return d;
}

inline std::string sha1Hex(const std::string& text) {
    return independentSha1(text);
}

// Keeps the order of the pairs and writes a space as %20, not as a plus: {a, "b c"}, {d, ""} gives
// a=b%20c&d=.
inline std::string formEncode(const Pairs& pairs) {
    std::string out;
    for (const auto& [name, value] : pairs) {
        if (!out.empty()) out += '&';
        for (const std::string* part : {&name, &value}) {
            // Unsigned, because std::isalnum is undefined for negative values and a sign-extended
            // byte would print more than two hex digits.
            for (unsigned char c : *part) {
                if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
                    out += static_cast<char>(c);
                } else {
                    // Percent sign, two hex digits and the terminator fill the four bytes exactly.
                    char escape[4];
                    std::snprintf(escape, sizeof escape, "%%%02X", c);
                    out += escape;
                }
            }
            // Compares addresses, so a value with the same text as its name gets no second equals
            // sign.
            if (part == &name) out += '=';
        }
    }
    return out;
}

inline std::int64_t unixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// How one request departs from a correctly signed one.
struct Tweak {
    std::string base = "/debug";
    std::string user = kDebugUser;
    std::string password = kDebugPassword;
    std::int64_t timestampOffset = 0;
    // Replaces the computed timestamp in both the MAC and the parameter, so the signature still
    // fits.
    std::optional<std::string> timestampText;
    std::optional<std::string> randomStr;
    std::optional<std::string> token;
    bool corruptMac = false;
    // Removed after signing; the MAC still covers a dropped token, timestamp or random_str.
    std::string dropParameter;
    std::optional<std::string> method;
    std::optional<std::string> contentType;
    // Used for POST only; a GET carries the pairs in its query.
    std::optional<std::string> body;
};

struct Reply {
    // Stays 0 when no HTTP answer arrived at all.
    int status = 0;
    engine::Json body;
};

class SandboxFixture : public ::testing::Test {
  protected:
    void SetUp() override { StartServer(":memory:"); }

    // Options of the next StartServer; tests change them before starting.
    lumo::sandbox::RewardService::Options Options(const std::string& dbPath) {
        lumo::sandbox::RewardService::Options options;
        options.deployment = testSettings();
        options.dbPath = dbPath;
        // Reads now_ at each call, so a test can move the time of a running server.
        options.clock = [this] { return now_; };
        // The rejection table's cases assume this per-request cap of ad grants.
        options.economy.adRewardMax = 100000;
        return options;
    }

    void StartServer(const std::string& dbPath) { StartServer(Options(dbPath)); }
    void StartServer(lumo::sandbox::RewardService::Options options,
                     lumo::sandbox::SandboxServer::Limits limits = {}) {
        // The old server goes first, so a ledger file is closed before the next server opens it.
        server_.reset();
        server_ = std::make_unique<lumo::sandbox::SandboxServer>(std::move(options),
                                                                 /*quiet=*/true, limits);
        // Port 0 lets the system choose a free port, so http_ has to be rebuilt after each start.
        port_ = server_->Start(0);
        ASSERT_GT(port_, 0);
        http_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
    }

    // The parameters of a request to `path` (relative to the base URL), signed as the game
    // signs them, with the endpoint's own parameters after the nine common ones.
    Pairs SignedPairs(const std::string& path, const Pairs& own = {}, const Tweak& tweak = {}) {
        const bool login = path == "tokens/device";
        const std::string token = tweak.token.value_or(token_);
        const std::string timestamp =
            tweak.timestampText.value_or(std::to_string(now_ + tweak.timestampOffset));
        const std::string randomStr = tweak.randomStr.value_or(engine::newUuidV4());
        // A login has no MAC key yet and signs with the SHA-1 of user and password joined; later
        // requests use the key that login returned.
        const std::string key = login ? sha1Hex(tweak.user + tweak.password) : macKey_;
        const std::string prefix = login ? "" : "token=" + token;
        // The parts are joined without separators, as in
        // token=Ttimestamp=1777679940random_str=Rmac_key=K; a login leaves out the token part.
        std::string mac = sha1Hex(prefix + "timestamp=" + timestamp + "random_str=" + randomStr +
                                  "mac_key=" + key);
        // Swaps the first digit for a different one, so the MAC is wrong whatever it was.
        if (tweak.corruptMac) mac[0] = mac[0] == 'a' ? 'b' : 'a';
        Pairs pairs = {{"token", token},
                       {"timestamp", timestamp},
                       {"random_str", randomStr},
                       {"mac", mac},
                       {"device_id", deviceId_},
                       {"shumei_device_id", "shumei-1"},
                       {"app_channel", "googleplay_lite_us_tandor"},
                       {"app_version", "1.2.0"},
                       {"device_country", "us"}};
        pairs.insert(pairs.end(), own.begin(), own.end());
        std::erase_if(pairs, [&](const auto& p) { return p.first == tweak.dropParameter; });
        return pairs;
    }

    Reply Send(const std::string& method, const std::string& path, const Pairs& own = {},
               const Tweak& tweak = {}) {
        const Pairs pairs = SignedPairs(path, own, tweak);
        const std::string url = tweak.base + "/" + path;
        const httplib::Headers headers = {
            httplib::make_basic_authentication_header(tweak.user, tweak.password)};
        const std::string verb = tweak.method.value_or(method);
        httplib::Result result =
            verb == "GET"
                ? http_->Get((url + "?" + formEncode(pairs)).c_str(), headers)
                : http_->Post(url.c_str(), headers, tweak.body.value_or(formEncode(pairs)),
                              tweak.contentType.value_or(kForm).c_str());
        Reply reply;
        if (!result) return reply;
        reply.status = result->status;
        // Parsing without exceptions: a body that is not JSON becomes a discarded value, which is
        // why tests check is_object() before reading error fields.
        reply.body = engine::Json::parse(result->body, nullptr, false);
        return reply;
    }

    // A failed ASSERT leaves this function only; the calling test goes on with the old token and
    // key.
    void Login() {
        const Reply reply = Send("POST", "tokens/device");
        ASSERT_EQ(reply.status, 200);
        token_ = reply.body.value("token", "");
        macKey_ = reply.body.value("mac_key", "");
    }

    // Signs with a fresh random_str, so it can be called repeatedly; -1 stands for an answer
    // without a balance.
    std::int64_t Balance() {
        const Reply reply = Send("GET", "bonus_cash/balance");
        EXPECT_EQ(reply.status, 200);
        return reply.body.value("balance", -1);
    }

    // The server's clock, fixed for the test.
    std::int64_t now_ = unixNow();
    // Declared after now_, so it is destroyed before the field its clock reads.
    std::unique_ptr<lumo::sandbox::SandboxServer> server_;
    std::unique_ptr<httplib::Client> http_;
    int port_ = -1;
    // Changing this does not change the token; a test that acts as another device has to log in
    // again.
    std::string deviceId_ = "device-1";
    std::string token_;
    std::string macKey_;
};

}  // namespace lumo::test
