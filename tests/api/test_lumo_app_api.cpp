// The reward-server client against a real HTTP server on loopback that records what arrives.
// Signatures and encodings are recomputed here from the protocol, not with the client's code.

#include "sdk/api/LumoAppApi.h"

#include "engine/formats/JsonReaders.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <regex>

#include "api/ApiTestSupport.h"
#include "api/RecordingServer.h"
#include "support/LoopbackSocket.h"

namespace lumo::test {
namespace {

std::int64_t RealUnixSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

const std::vector<std::string> kCommon = {
    "token",       "timestamp",   "random_str",     "mac", "device_id", "shumei_device_id",
    "app_channel", "app_version", "device_country",
};
constexpr const char* kDebugAuthorization = "Basic dGVzdGVyX25hbWU6cGFzc193b3Jk";
constexpr const char* kProductionAuthorization =
    "Basic UHJvZFVzZXIwMDAwMDAwMDAwMDAwMDAwMDAwMTpQcm9kUGFzczAwMDAwMDAwMDAwMDAwMDAwMDAy";
constexpr const char* kPackage = "unity.lumo.level_challenge.tandor";

struct EndpointCase {
    const char* name;
    std::function<void(ApiCallback)> call;
    const char* method;
    std::string path;  // under the base URL's path
    Pairs own;
    bool login;
};

std::vector<EndpointCase> endpointCases() {
    return {
        {"login",
         [](ApiCallback done) { LumoAppApi::loginInByDeviceId(std::move(done)); },
         "POST",
         "/debug/tokens/device",
         {},
         true},
        {"balance",
         [](ApiCallback done) { LumoAppApi::GetCashBalance(std::move(done)); },
         "GET",
         "/debug/bonus_cash/balance",
         {},
         false},
        {"cash",
         [](ApiCallback done) { LumoAppApi::obtainCashReward(300, std::move(done)); },
         "POST",
         "/debug/ad/receive_screen_reward",
         {{"reward_type", "cash"}, {"reward_amount", "300"}},
         false},
        {"newb",
         [](ApiCallback done) { LumoAppApi::obtainNewbReward(std::move(done)); },
         "POST",
         std::string("/debug/sandbox_games/") + kPackage + "/receive_special_newb_reward",
         {},
         false},
        {"level",
         [](ApiCallback done) { LumoAppApi::obtainLevelReward(6, std::move(done)); },
         "POST",
         std::string("/debug/sandbox_games/level_challenge/") + kPackage + "/rewards",
         {{"progress_index", "6"}},
         false},
    };
}

class LumoAppApiTest : public ApiFixture {
  protected:
    void SetUp() override {
        ApiFixture::SetUp();
        useDeployment(server_.baseUrl(""));
    }

    // The parameters of one recorded request, from the query of a GET or the body of a POST.
    Pairs parametersOf(const SeenRequest& seen) {
        return decodePairs(seen.method == "GET" ? seen.query : seen.body);
    }

    RecordingServer server_;
};

TEST_F(LumoAppApiTest, EveryEndpointSendsItsSignedRequest) {
    const std::regex uuid("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    for (const EndpointCase& c : endpointCases()) {
        SCOPED_TRACE(c.name);
        const std::string timestamp = std::to_string(RealUnixSeconds());
        const auto response = await(c.call);
        ASSERT_TRUE(response);
        EXPECT_EQ(response->status, 200);
        EXPECT_EQ(response->body, "{}");

        const SeenRequest seen = server_.seen().back();
        EXPECT_EQ(seen.method, c.method);
        EXPECT_EQ(seen.path, c.path);
        EXPECT_EQ(seen.authorization, std::vector<std::string>{kDebugAuthorization});
        if (seen.method == "GET") {
            EXPECT_TRUE(seen.body.empty());
        } else {
            EXPECT_TRUE(seen.query.empty());
            EXPECT_EQ(seen.contentType, "application/x-www-form-urlencoded");
        }

        const Pairs sent = parametersOf(seen);
        std::vector<std::string> names = kCommon;
        for (const auto& pair : c.own) names.push_back(pair.first);
        EXPECT_EQ(namesOf(sent), names);
        for (const auto& [name, value] : c.own) EXPECT_EQ(valueOf(sent, name), value) << name;
        EXPECT_EQ(valueOf(sent, "token"), "tok/en+1");
        EXPECT_EQ(valueOf(sent, "timestamp"), timestamp);
        EXPECT_EQ(valueOf(sent, "device_id"), "device-1");
        EXPECT_EQ(valueOf(sent, "shumei_device_id"), "shumei-1");
        EXPECT_EQ(valueOf(sent, "app_channel"), "channel 1");
        EXPECT_EQ(valueOf(sent, "app_version"), "1.2.0");
        EXPECT_EQ(valueOf(sent, "device_country"), "us");
        const std::string randomStr = valueOf(sent, "random_str");
        EXPECT_TRUE(std::regex_match(randomStr, uuid)) << randomStr;

        const std::string signingText =
            c.login ? "timestamp=" + timestamp + "random_str=" + randomStr +
                          "mac_key=" + sha1(std::string(kDebugUser) + kDebugPassword)
                    : "token=tok/en+1timestamp=" + timestamp + "random_str=" + randomStr +
                          "mac_key=key-1";
        EXPECT_EQ(valueOf(sent, "mac"), sha1(signingText));
    }
    EXPECT_EQ(server_.seen().size(), endpointCases().size());
}

// The game clock may be anywhere (--now, many headless frames): the signed timestamp is the real
// UTC time, which the server checks against its own clock.
TEST_F(LumoAppApiTest, SigningUsesTheRealClockWhateverTheGameClockSays) {
    for (const auto shift : {std::chrono::hours(-24 * 365 * 5), std::chrono::hours(10)}) {
        engine().clock().shift(shift);
        const std::int64_t before = RealUnixSeconds();
        ASSERT_TRUE(await([](ApiCallback done) { LumoAppApi::GetCashBalance(std::move(done)); }));
        const std::int64_t after = RealUnixSeconds();
        const Pairs sent = parametersOf(server_.seen().back());
        const std::int64_t timestamp = std::stoll(valueOf(sent, "timestamp"));
        EXPECT_GE(timestamp, before);
        EXPECT_LE(timestamp, after);
        EXPECT_EQ(valueOf(sent, "mac"),
                  sha1("token=tok/en+1timestamp=" + valueOf(sent, "timestamp") +
                       "random_str=" + valueOf(sent, "random_str") + "mac_key=key-1"));
    }
}

TEST_F(LumoAppApiTest, EmptyTokenAndKeyStillSign) {
    LumoAppEnvironment::token.clear();
    LumoAppEnvironment::macKey.clear();
    ASSERT_TRUE(await([](ApiCallback done) { LumoAppApi::GetCashBalance(std::move(done)); }));
    const Pairs sent = parametersOf(server_.seen().back());
    EXPECT_EQ(valueOf(sent, "token"), "");
    EXPECT_EQ(valueOf(sent, "mac"), sha1("token=timestamp=" + valueOf(sent, "timestamp") +
                                         "random_str=" + valueOf(sent, "random_str") + "mac_key="));
}

TEST_F(LumoAppApiTest, RequestsInOneSecondDifferInRandomAndMac) {
    // Two requests signed in one second of the real clock; a pair that straddles a second's
    // edge (a loaded machine) is sent again.
    for (int attempt = 0; attempt < 5; ++attempt) {
        int done = 0;
        LumoAppApi::GetCashBalance([&](const ApiResponse&) { ++done; });
        LumoAppApi::GetCashBalance([&](const ApiResponse&) { ++done; });
        for (int i = 0; i < 10000 && done < 2; ++i) {
            engine().step();
            usleep(1000);
        }
        ASSERT_EQ(done, 2);
        const auto seen = server_.seen();
        ASSERT_GE(seen.size(), 2u);
        const Pairs a = parametersOf(seen[seen.size() - 2]), b = parametersOf(seen.back());
        if (valueOf(a, "timestamp") != valueOf(b, "timestamp")) continue;
        EXPECT_NE(valueOf(a, "random_str"), valueOf(b, "random_str"));
        EXPECT_NE(valueOf(a, "mac"), valueOf(b, "mac"));
        return;
    }
    FAIL() << "no two requests were signed within one second";
}

TEST_F(LumoAppApiTest, UnknownEnvironmentTalksToDebugServerWithProductionCredentials) {
    LumoAppEnvironment::environment = "qa";
    ASSERT_TRUE(await([](ApiCallback done) { LumoAppApi::loginInByDeviceId(std::move(done)); }));
    const SeenRequest seen = server_.seen().back();
    EXPECT_EQ(seen.path, "/debug/tokens/device");
    EXPECT_EQ(seen.authorization, std::vector<std::string>{kProductionAuthorization});
    const Pairs sent = parametersOf(seen);
    EXPECT_EQ(valueOf(sent, "mac"), sha1("timestamp=" + valueOf(sent, "timestamp") +
                                         "random_str=" + valueOf(sent, "random_str") + "mac_key=" +
                                         sha1(std::string(kProductionUser) + kProductionPassword)));
}

TEST_F(LumoAppApiTest, PackageIdCannotLeaveItsPathSegment) {
    LumoAppEnvironment::packageId = "../../tokens/device?x=1#";
    ASSERT_TRUE(await([](ApiCallback done) { LumoAppApi::obtainNewbReward(std::move(done)); }));
    EXPECT_EQ(
        server_.seen().back().path,
        "/debug/sandbox_games/..%2F..%2Ftokens%2Fdevice%3Fx%3D1%23/receive_special_newb_reward");
    LumoAppEnvironment::packageId = "..";
    ASSERT_TRUE(await([](ApiCallback done) { LumoAppApi::obtainLevelReward(0, std::move(done)); }));
    EXPECT_EQ(server_.seen().back().path, "/debug/sandbox_games/level_challenge/%2E%2E/rewards");
}

TEST_F(LumoAppApiTest, WithoutDeploymentSettingsEveryRequestIsNoAnswer) {
    LumoAppConstant::deploymentLoaded = false;
    for (const EndpointCase& c : endpointCases()) {
        const auto response = await(c.call);
        ASSERT_TRUE(response) << c.name;
        EXPECT_FALSE(response->answered()) << c.name;
        EXPECT_EQ(response->status, 0) << c.name;
    }
    EXPECT_TRUE(server_.seen().empty());
    EXPECT_TRUE(engine::logContains("no deployment settings"));
}

TEST_F(LumoAppApiTest, ContinuationMayBeEmpty) {
    LumoAppApi::obtainCashReward(300, nullptr);
    for (int i = 0; i < 10000 && server_.seen().empty(); ++i) {
        engine().step();
        usleep(1000);
    }
    frames(10);
    EXPECT_EQ(server_.seen().size(), 1u);
}

struct BodyCase {
    const char* name;
    int status;
    std::string body;
    const char* contentType;
    bool answered;
    bool readable;  // the body parses as a JSON object
};

TEST_F(LumoAppApiTest, BadAnswersReachTheCallerWithoutHarm) {
    const std::vector<BodyCase> cases = {
        {"empty", 200, "", "application/json", false, false},
        {"html error", 502, "<html><body>Bad Gateway</body></html>", "text/html", true, false},
        {"garbage", 200, std::string("\x00\xff{\"balance\"", 12), "application/json", true, false},
        {"array", 200, "[1,2,3]", "application/json", true, false},
        {"1 MB object", 200, "{\"balance\":5,\"pad\":\"" + std::string(1 << 20, 'x') + "\"}",
         "application/json", true, true},
        {"9 MB", 200, std::string(9 << 20, 'x'), "text/plain", false, false},
    };
    for (const BodyCase& c : cases) {
        SCOPED_TRACE(c.name);
        server_.answer(c.status, c.body, c.contentType);
        const auto response =
            await([](ApiCallback done) { LumoAppApi::GetCashBalance(std::move(done)); });
        ASSERT_TRUE(response);
        EXPECT_EQ(response->answered(), c.answered);
        if (c.answered) {
            EXPECT_EQ(response->status, c.status);
        }
        EXPECT_EQ(engine::parseJsonObject(response->body).has_value(), c.readable);
    }
}

TEST_F(ApiFixture, DroppedConnectionAndRefusedPortAreNoAnswer) {
    for (const bool drop : {true, false}) {
        SCOPED_TRACE(drop ? "dropped" : "refused");
        lumo::test::LoopbackSocket port;
        if (drop) port.acceptAndClose();
        useDeployment(port.origin());
        const auto response =
            await([](ApiCallback done) { LumoAppApi::obtainCashReward(300, std::move(done)); });
        ASSERT_TRUE(response);
        EXPECT_FALSE(response->answered());
        EXPECT_EQ(response->status, 0);
    }
    EXPECT_TRUE(engine::logContains("no answer"));
}

struct ServerChoice {
    const char* environment;
    const char* country;
    const char* baseUrl;
    const char* username;
    const char* password;
};

TEST_F(ApiFixture, BaseUrlAndCredentialsFollowEnvironmentAndCountry) {
    useDeployment("https://s");
    const ServerChoice cases[] = {
        {"production", "cn", "https://s/production-cn", kProductionUser, kProductionPassword},
        {"production", "in", "https://s/production", kProductionUser, kProductionPassword},
        {"production", "us", "https://s/production", kProductionUser, kProductionPassword},
        {"staging", "us", "https://s/staging", kProductionUser, kProductionPassword},
        {"staging", "cn", "https://s/staging-cn", kProductionUser, kProductionPassword},
        {"debug", "us", "https://s/debug", kDebugUser, kDebugPassword},
        {"debug", "cn", "https://s/debug-cn", kDebugUser, kDebugPassword},
        {"qa", "us", "https://s/debug", kProductionUser, kProductionPassword},
        {"qa", "cn", "https://s/debug-cn", kProductionUser, kProductionPassword},
        {"Production", "in", "https://s/debug", kProductionUser, kProductionPassword},
        {"", "us", "https://s/debug", kProductionUser, kProductionPassword},
        {"debug", "CN", "https://s/debug", kDebugUser, kDebugPassword},
    };
    for (const ServerChoice& c : cases) {
        SCOPED_TRACE(std::string(c.environment) + "/" + c.country);
        LumoAppEnvironment::environment = c.environment;
        LumoAppEnvironment::country = c.country;
        EXPECT_EQ(LumoAppApi::CreateBaseUrl(), c.baseUrl);
        EXPECT_EQ(LumoAppApi::CreateBasicAuthUsername(), c.username);
        EXPECT_EQ(LumoAppApi::CreateBasicAuthPassword(), c.password);
    }
}

TEST(ApiClientUrl, JoinsBaseAndPathWithOneSlash) {
    const std::pair<const char*, const char*> cases[][2] = {
        {{"http://h/base", "tokens/device"}, {"http://h/base/tokens/device", ""}},
        {{"http://h/base", "/sandbox_games/x/rewards"},
         {"http://h/base/sandbox_games/x/rewards", ""}},
        {{"http://h/base/", "/a"}, {"http://h/base/a", ""}},
        {{"http://h/base//", "//a"}, {"http://h/base/a", ""}},
        {{"http://h", "a/b/"}, {"http://h/a/b/", ""}},
    };
    for (const auto& c : cases) {
        const ApiClient client(c[0].first, "u", "p");
        EXPECT_EQ(client.UrlFor(c[0].second), c[1].first) << c[0].first << " + " << c[0].second;
    }
}

}  // namespace
}  // namespace lumo::test
