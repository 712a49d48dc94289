// The reward popup's credit answer in the log: the server's body is outside text, so it is
// redacted, escaped and cut however large it is (a 2 MB lucky-draw consolation answer was one
// log line, with whatever it held).

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "api/ApiTestSupport.h"
#include "api/RecordingServer.h"
#include "engine/core/Log.h"
#include "rewards/RewardsFixture.h"
#include "sdk/base/LumoAppConstant.h"
#include "sdk/rewards/CommonRewardController.h"

namespace lumo::test {
namespace {

class RewardAnswerLog : public RewardsFixture {
  protected:
    void SetUp() override {
        RewardsFixture::SetUp();
        LumoAppEnvironment::environment = "debug";
        lumo::LoadDeployment(settingsAt(server_.baseUrl("")));
    }
    void TearDown() override {
        lumo::LoadDeployment(DeploymentSettings{});
        LumoAppConstant::deploymentLoaded = false;
        RewardsFixture::TearDown();
    }

    RecordingServer server_;
};

TEST_F(RewardAnswerLog, TheCreditAnswerIsRedactedAndCut) {
    const std::string note(2 << 20, 'n');
    server_.answer(
        200, "{\"token\":\"secret-token-9\",\n\"cash_balance\":100,\"note\":\"" + note + "\"}");
    engine::clearCapturedLog();
    CommonRewardController::OnShow(1000, true, true);
    const std::string heading = "CommonRewardController:obtainCashReward:";
    for (int i = 0; i < 10000 && !engine::logContains(heading); ++i) {
        engine().step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(engine::logContains(heading));
    EXPECT_TRUE(engine::logContains(heading + R"({"token":"***","cash_balance":100,"note":"nnn)"));
    EXPECT_TRUE(engine::logContains("nnn... ("));
    EXPECT_FALSE(engine::logContains("secret-token-9"));
    for (const std::string& line : engine::capturedLog()) EXPECT_LT(line.size(), 400u);
}

}  // namespace
}  // namespace lumo::test
