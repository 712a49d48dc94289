/*
 * Decides whether and when a reward may open the popup, and makes the window when there is none.
 * An amount still to be obtained goes to the server first and reaches the window from the answer;
 * one already credited goes there directly. Both ways end in the local ShowWindow, which does
 * nothing if no window could be made.
 */
#include "sdk/rewards/CommonRewardController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "sdk/api/LumoAppApi.h"
#include "sdk/base/LumoAppEnvironment.h"
#include "sdk/base/RedactSecrets.h"
#include "sdk/rewards/CommonReward.h"
#include "sdk/rewards/LumoAppCurrency.h"

namespace lumo {
namespace {

void ShowWindow(int cashAmountZED, bool isDouble) {
    CommonRewardController::InstanceCheck();
    if (CommonReward* window = CommonReward::instance) window->OnShow(cashAmountZED, isDouble);
}

}  // namespace

void CommonRewardController::OnShow(int amountZED, bool doubleByVideo, bool obtain,
                                    Settled settled) {
    if (LumoAppEnvironment::isFake) return;
    if (amountZED <= 0) {
        engine::log().info("CommonRewardController: no popup for amount {}", amountZED);
        return;
    }
    if (!obtain) {
        ShowWindow(amountZED, doubleByVideo);
        return;
    }
    // The popup shows money the server holds: it opens once the credit is confirmed.
    LumoAppApi::obtainCashReward(
        amountZED,
        [amountZED, doubleByVideo, settled = std::move(settled)](const ApiResponse& response) {
            std::string why;
            const bool credited = response.Success(&why).has_value();
            if (credited) {
                engine::log().info("CommonRewardController:obtainCashReward:{}",
                                   engine::logText(RedactSecrets(response.body)));
            } else {
                engine::log().warn("CommonRewardController:obtainCashReward: {} ZED refused: {}",
                                   amountZED, why);
            }
            // Called for a success and a refusal alike and before the popup opens, so the caller's
            // bookkeeping does not depend on whether a window appears.
            if (settled) settled(response);
            // Fake mode is tested again because it may have been switched on while the request was
            // under way.
            if (!credited || LumoAppEnvironment::isFake) return;
            ShowWindow(amountZED, doubleByVideo);
        });
}

void CommonRewardController::OnContentShow(const std::string& content) {
    InstanceCheck();
    if (CommonReward* window = CommonReward::instance) window->OnContentShow(content);
}

void CommonRewardController::SetBalanceUpdatedCallback(std::function<void()> callback) {
    // CommonReward::OnClose calls this without a test, and calling an empty std::function throws.
    balanceUpdatedCallback = callback ? std::move(callback) : [] {};
}

void CommonRewardController::InstanceCheck() {
    if (CommonReward::instance) return;
    if (engine::Engine* e = engine::Engine::current())
        RewardWindow::Instantiate(*e, CommonReward::kResourceName);
}

int CommonRewardController::CreateWithdrawLimitZED() {
    // Given in cash hundredths, so 500 or 100 in whole money before the conversion to ZED.
    return LumoAppCurrency::convertCashAmountToZEDAmount(
        LumoAppEnvironment::country == "in" ? 50000 : 10000);
}

}  // namespace lumo
