#pragma once
// RewardsFixture with the deployment pointed at a recording server on loopback, in the debug
// environment with a token and signing key; the deployment is put back afterwards.

#include <chrono>
#include <functional>
#include <thread>

#include "api/ApiTestSupport.h"
#include "api/RecordingServer.h"
#include "rewards/RewardsFixture.h"
#include "sdk/base/LumoAppConstant.h"

namespace lumo::test {

class LoopbackRewardsFixture : public RewardsFixture {
  protected:
    void SetUp() override {
        RewardsFixture::SetUp();
        LumoAppEnvironment::environment = "debug";
        LumoAppEnvironment::token = "secret-token-1";
        LumoAppEnvironment::macKey = "secret-key-1";
        lumo::LoadDeployment(settingsAt(server_.baseUrl("")));
    }
    void TearDown() override {
        lumo::LoadDeployment(DeploymentSettings{});
        LumoAppConstant::deploymentLoaded = false;
        RewardsFixture::TearDown();
    }
    // Runs frames until `done()` or about ten seconds passed.
    void runUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 10000 && !done(); ++i) {
            engine().step();
            if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    void runUntil(const bool& done) {
        runUntil([&done] { return done; });
    }

    RecordingServer server_;
};

}  // namespace lumo::test
