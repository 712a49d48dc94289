/*
 * Creates the treasure-box window on demand and passes show requests to it.
 */
#include "sdk/rewards/BoxRewardController.h"

#include "engine/core/Engine.h"
#include "sdk/rewards/BoxReward.h"

namespace lumo {

void BoxRewardController::OnShow(bool isNewbGuide) {
    InstanceCheck();
    // Checked again because InstanceCheck creates nothing when no engine is running.
    if (BoxReward* window = BoxReward::instance) window->OnShow(isNewbGuide);
}

void BoxRewardController::SetBalanceUpdatedCallback(std::function<void(int status)> callback) {
    // Substituting a do-nothing function keeps the callback callable without a check.
    balanceUpdatedCallback = callback ? std::move(callback) : [](int) {};
}

void BoxRewardController::InstanceCheck() {
    if (BoxReward::instance) return;
    if (engine::Engine* e = engine::Engine::current())
        RewardWindow::Instantiate(*e, BoxReward::kResourceName);
}

}  // namespace lumo
