#pragma once
// For the level hooks and start-up steps: a headless engine in hosted mode with a recording host, a
// recording reward server, the reward layer's process-wide state back at its launch values, and a
// fixed playing level.

#include <chrono>
#include <thread>

#include "api/ApiTestSupport.h"
#include "api/RecordingServer.h"
#include "app/lumo/RewardWindows.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "sdk/base/LoadingController.h"
#include "sdk/base/LumoAppInteraction.h"
#include "sdk/base/RecordingHostTransport.h"
#include "sdk/base/RemoteConfigController.h"
#include "sdk/rewards/LumoController.h"
#include "sdk/rewards/LumoGameUtils.h"
#include "sdk/rewards/LumoHeaderController.h"
#include "sdk/rewards/LumoTimer.h"
#include "sdk/rewards/PlayerActivity.h"

namespace lumo::test {

class HooksFixture : public ApiFixture {
  protected:
    void SetUp() override {
        ApiFixture::SetUp();
        // The programmes join the cash path as at start-up, and leave it with the test.
        JoinRewardProgrammes();
        LumoAppEnvironment::isFake = false;
        RemoteConfigController::RestoreDefaults();
        LumoController::ClearLastInterDateTime();
        LoadingController::isFirstLogin = false;
        LumoTimer::dailyCheck = [this] { ++dailyChecks_; };
        host_ = std::make_shared<RecordingHostTransport>();
        LumoAppInteraction::Configure(RunMode::Hosted, HostPlatform::Android, host_);
        useDeployment(server_.baseUrl(""));
    }
    void TearDown() override {
        LumoGameUtils::SetLevelPlayingOverride(std::nullopt);
        LumoTimer::dailyCheck = [] {};
        LumoAppInteraction::Configure(RunMode::Development, HostPlatform::Editor, nullptr);
        RemoteConfigController::RestoreDefaults();
        PlayerActivity::Reset();
        LumoHeaderController::hooks = {};
        ApiFixture::TearDown();
    }

    void playing(int level) { LumoGameUtils::SetLevelPlayingOverride(level); }
    RecordingHostTransport& host() { return *host_; }

    /// The recorded host calls of `method`, as protocol lines.
    std::vector<std::string> linesOf(const std::string& method) const {
        std::vector<std::string> out;
        const auto calls = host_->calls();
        const auto lines = host_->lines();
        for (size_t i = 0; i < calls.size(); ++i)
            if (calls[i].method == method) out.push_back(lines[i]);
        return out;
    }
    /// Runs frames until the server has seen `count` requests (about five seconds at most).
    void awaitRequests(size_t count) {
        for (int i = 0; i < 5000 && server_.seen().size() < count; ++i) {
            engine().step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    /// Runs frames until every request in flight has had its continuation run.
    void settle() {
        for (int i = 0; i < 5000 && engine().http().inFlight() > 0; ++i) {
            engine().step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        engine().step();
    }

    /// Captured log lines containing `needle`.
    static size_t logCount(const std::string& needle) {
        size_t n = 0;
        for (const auto& line : engine::capturedLog())
            if (line.find(needle) != std::string::npos) ++n;
        return n;
    }

    RecordingServer server_;
    std::shared_ptr<RecordingHostTransport> host_;
    int dailyChecks_ = 0;
};

}  // namespace lumo::test
