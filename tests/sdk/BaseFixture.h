#pragma once
// A headless engine with the process-wide state of the start-up layer back at its launch
// values, in development mode unless a test configures another.

#include <memory>

#include "sdk/api/LumoAppApi.h"
#include "sdk/base/LoadingController.h"
#include "sdk/base/LumoAppEnvironment.h"
#include "sdk/base/LumoAppInteraction.h"
#include "sdk/base/LumoSystem.h"
#include "sdk/base/RecordingHostTransport.h"
#include "sdk/base/RemoteConfigController.h"
#include "sdk/base/Toast.h"
#include "support/EngineFixture.h"

namespace lumo::test {

class BaseFixture : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        LumoAppEnvironment::Reset();
        RemoteConfigController::RestoreDefaults();
        LoadingController::isFirstLogin = false;
        LoadingController::_loaded = false;
        LumoAppInteraction::Configure(RunMode::Development, HostPlatform::Editor, nullptr);
        // The start-up wiring's development-mode login, as app/lumo sets it.
        LumoSystem::developmentLogin = [](LumoSystem::LoginDone done) {
            LumoAppApi::loginInByDeviceId(
                [done = std::move(done)](const ApiResponse& response) { done(response.body); });
        };
    }
    void TearDown() override {
        LumoAppInteraction::Configure(RunMode::Development, HostPlatform::Editor, nullptr);
        EngineFixture::TearDown();
    }

    /// Switches to hosted mode with a recording transport.
    RecordingHostTransport& hosted() {
        host_ = std::make_shared<RecordingHostTransport>();
        LumoAppInteraction::Configure(RunMode::Hosted, HostPlatform::Android, host_);
        return *host_;
    }

    std::shared_ptr<RecordingHostTransport> host_;
};

}  // namespace lumo::test
