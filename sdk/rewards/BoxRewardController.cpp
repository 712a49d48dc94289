/*
 * Makes sure the single box window exists, then hands each show request to it.
 */
#include "sdk/rewards/BoxRewardController.h"

#include "engine/core/Engine.h"
#include "sdk/rewards/BoxReward.h"
#include "sdk/rewards/LumoGameUtils.h"

namespace lumo {

void BoxRewardController::OnShow(bool isNewbGuide, int level) {
    InstanceCheck();
    // Read again after the check: without a current engine no window is created, and the request
    // is dropped.
    if (BoxReward* window = BoxReward::instance) window->OnShow(isNewbGuide, level);
}

void BoxRewardController::OnShow(bool isNewbGuide) {
    // The level is fixed here, before the window opens.
    OnShow(isNewbGuide, LumoGameUtils::GetLevelPlaying());
}

void BoxRewardController::SetBalanceUpdatedCallback(std::function<void(int status)> callback) {
    balanceUpdatedCallback = callback ? std::move(callback) : [](int) {};
}

void BoxRewardController::InstanceCheck() {
    if (BoxReward::instance) return;
    if (engine::Engine* e = engine::Engine::current())
        RewardWindow::Instantiate(*e, BoxReward::kResourceName);
}

}  // namespace lumo
