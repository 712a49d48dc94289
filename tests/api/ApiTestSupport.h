#pragma once
// Shared pieces of the reward-client tests: the environment and deployment they run under, a
// way to wait for a continuation, and an independent signature and form decoding.

#include <gtest/gtest.h>
#include <openssl/sha.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/formats/PercentEncoding.h"
#include "sdk/api/ApiResponse.h"
#include "sdk/api/DeploymentSettings.h"
#include "sdk/base/LumoAppConstant.h"
#include "sdk/base/LumoAppEnvironment.h"
#include "support/EngineFixture.h"
#include "support/IndependentSha1.h"

namespace lumo::test {

using Pairs = std::vector<std::pair<std::string, std::string>>;

inline constexpr const char* kDebugUser = "tester_name";
inline constexpr const char* kDebugPassword = "pass_word";
inline constexpr const char* kProductionUser = "ProdUser00000000000000000001";
inline constexpr const char* kProductionPassword = "ProdPass00000000000000000002";

/// Deployment settings whose base URLs all live under `origin` ("http://127.0.0.1:PORT").
inline DeploymentSettings settingsAt(const std::string& origin) {
    DeploymentSettings d;
    d.BASE_API_DEBUG = origin + "/debug";
    d.BASE_API_STAGING = origin + "/staging";
    d.BASE_API_PRODUCTION = origin + "/production";
    d.BASE_API_DEBUG_CN = origin + "/debug-cn";
    d.BASE_API_STAGING_CN = origin + "/staging-cn";
    d.BASE_API_PRODUCTION_CN = origin + "/production-cn";
    d.BASIC_AUTH_USERNAME_DEBUG = kDebugUser;
    d.BASIC_AUTH_PASSWORD_DEBUG = kDebugPassword;
    d.BASIC_AUTH_USERNAME_PRODUCTION = kProductionUser;
    d.BASIC_AUTH_PASSWORD_PRODUCTION = kProductionPassword;
    return d;
}

/// SHA-1 of the test's own making (see IndependentSha1.h).
inline std::string sha1(const std::string& text) {
    return lumo::test::independentSha1(text);
}

inline Pairs decodePairs(const std::string& text) {
    auto pairs = engine::decodeFormPairs(text);
    EXPECT_TRUE(pairs) << text;
    return pairs ? *pairs : Pairs{};
}

inline std::string valueOf(const Pairs& pairs, const std::string& name) {
    for (const auto& [key, value] : pairs)
        if (key == name) return value;
    return {};
}

inline std::vector<std::string> namesOf(const Pairs& pairs) {
    std::vector<std::string> names;
    for (const auto& pair : pairs) names.push_back(pair.first);
    return names;
}

/// A headless engine with a known environment and the deployment pointed at `origin`; both
/// are put back afterwards.
class ApiFixture : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        LumoAppEnvironment::Reset();
        LumoAppEnvironment::environment = "debug";
        LumoAppEnvironment::country = "us";
        LumoAppEnvironment::deviceId = "device-1";
        LumoAppEnvironment::shumeiDeviceId = "shumei-1";
        LumoAppEnvironment::appChannel = "channel 1";
        LumoAppEnvironment::appVersion = "1.2.0";
        LumoAppEnvironment::token = "tok/en+1";
        LumoAppEnvironment::macKey = "key-1";
    }
    void TearDown() override {
        LumoAppEnvironment::Reset();
        lumo::LoadDeployment(DeploymentSettings{});
        LumoAppConstant::deploymentLoaded = false;
        EngineFixture::TearDown();
    }
    void useDeployment(const std::string& origin) { lumo::LoadDeployment(settingsAt(origin)); }

    /// Starts a request through `send` and runs frames until its continuation ran (at most
    /// about ten seconds); nullopt when it never did.
    template <typename Send>
    std::optional<ApiResponse> await(Send send) {
        std::optional<ApiResponse> result;
        send([&](const ApiResponse& response) { result = response; });
        EXPECT_FALSE(result) << "the continuation ran inside the call";
        for (int i = 0; i < 10000 && !result; ++i) {
            engine().step();
            if (!result) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return result;
    }
};

}  // namespace lumo::test
