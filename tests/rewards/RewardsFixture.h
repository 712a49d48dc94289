#pragma once
// A headless engine on a fresh data directory with the reward layer's process-wide state back
// at its launch values, fake mode off and the "us" overseas deployment.

#include <filesystem>
#include <string>

#include "app/lumo/RewardWindows.h"
#include "engine/core/Engine.h"
#include "sdk/BaseFixture.h"
#include "sdk/base/LumoArchiveController.h"
#include "sdk/rewards/DailySystem.h"
#include "sdk/rewards/LumoHeaderController.h"
#include "sdk/rewards/PlayerActivity.h"
#include "sdk/rewards/Wallet.h"
#include "ui/TempDir.h"

namespace lumo::test {

class RewardsFixture : public BaseFixture {
  protected:
    void SetUp() override {
        BaseFixture::SetUp();
        // The programmes join the cash path as at start-up, and leave it with the test.
        JoinRewardProgrammes();
        engine().setDataDir(dir_.path());
        LumoAppEnvironment::isFake = false;
        LumoAppEnvironment::isOversea = true;
        LumoAppEnvironment::country = "us";
        LumoAppEnvironment::language = "en";
        DailySystem::dailyRewardAmount = DailySystem::DefaultRewardAmount();
        Wallet::SetOnSpeedSuccessCallback(nullptr);
        Wallet::SetBalanceUpdatedCallback(nullptr);
    }
    void TearDown() override {
        LumoAppEnvironment::Reset();
        PlayerActivity::Reset();
        LumoHeaderController::hooks = {};
        BaseFixture::TearDown();
    }

    /// Moves the engine's clock by whole days.
    void days(int n) { engine().clock().shift(std::chrono::hours(24 * n)); }
    std::string today() { return engine().clock().localDateText(); }

    TempDir dir_;
};

}  // namespace lumo::test
