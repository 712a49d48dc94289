// The reward popup's credit answer in the log: the server's body is outside text, so it is
// redacted, escaped and cut however large it is (a 2 MB lucky-draw consolation answer was one
// log line, with whatever it held).

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "rewards/LoopbackRewardsFixture.h"
#include "sdk/rewards/CommonRewardController.h"

namespace lumo::test {
namespace {

using RewardAnswerLog = LoopbackRewardsFixture;

TEST_F(RewardAnswerLog, TheCreditAnswerIsRedactedAndCut) {
    const std::string note(2 << 20, 'n');
    server_.answer(
        200, "{\"token\":\"secret-token-9\",\n\"cash_balance\":100,\"note\":\"" + note + "\"}");
    engine::clearCapturedLog();
    CommonRewardController::OnShow(1000, true, true);
    const std::string heading = "CommonRewardController:obtainCashReward:";
    runUntil([&] { return engine::logContains(heading); });
    ASSERT_TRUE(engine::logContains(heading));
    EXPECT_TRUE(engine::logContains(heading + R"({"token":"***","cash_balance":100,"note":"nnn)"));
    EXPECT_TRUE(engine::logContains("nnn... ("));
    EXPECT_FALSE(engine::logContains("secret-token-9"));
    EXPECT_FALSE(engine::logContains("secret-token-1"));
    for (const std::string& line : engine::capturedLog()) EXPECT_LT(line.size(), 400u);
}

}  // namespace
}  // namespace lumo::test
