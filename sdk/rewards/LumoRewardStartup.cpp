/*
 * Hooks the reward layer into the loading sequence through three slots, and from the second slot
 * registers the callbacks for the host's reward window and a popup's balance update. The steps
 * share one flag, which is set before the connection starts and used up by the first popup that
 * closes.
 */
#include "sdk/rewards/LumoRewardStartup.h"

#include "engine/core/Log.h"
#include "sdk/base/LoadingController.h"
#include "sdk/base/LumoAppEnvironment.h"
#include "sdk/base/LumoSystem.h"
#include "sdk/rewards/CommonRewardController.h"
#include "sdk/rewards/LumoController.h"
#include "sdk/rewards/LumoGameUtils.h"
#include "sdk/rewards/LumoTimer.h"

namespace lumo {
void LumoRewardStartup::Install() {
    LoadingController::atSequenceStart = AtSequenceStart;
    LoadingController::beforeInitialize = BeforeInitialize;
    LoadingController::refreshContinuation = RefreshAfterUserInfo;
}

void LumoRewardStartup::AtSequenceStart() {
    LumoController::GameToggleLuckyBag(0, 0.0f, 0.0f);
}

void LumoRewardStartup::BeforeInitialize() {
    if (LumoSystem* system = LumoSystem::instance)
        system->SetNativeShowRewardWindowCallback(OnShowRewardWindow);
    // Set before the callback below is registered, so the first popup to close already finds the
    // flag.
    checkInWaitsForPopup_ = LoadingController::isFirstLogin;
    CommonRewardController::SetBalanceUpdatedCallback(OnRewardPopupClosed);
}

void LumoRewardStartup::OnRewardPopupClosed() {
    LumoGameUtils::UpdateCashBalanceFromServer();
    if (!checkInWaitsForPopup_) return;
    // Dropped before the check runs, so a popup closing during or after the check cannot start it
    // again.
    checkInWaitsForPopup_ = false;
    auto check = LumoTimer::dailyCheck;
    if (check) check();
}

void LumoRewardStartup::OnShowRewardWindow(int rewardCashAmount,
                                           const std::string& /*rewardCashFormat*/) {
    LumoGameUtils::UpdateCashBalanceFromServer();
    engine::log().info("NativeShowRewardWindow: reward popup for {} ZED", rewardCashAmount);
    CommonRewardController::OnShow(rewardCashAmount, true, false);
}

void LumoRewardStartup::RefreshAfterUserInfo() {
    LumoGameUtils::UpdateCashBalanceFromServer();
    // Without the game scene's timer only the balance is refreshed and the bag is left as it is.
    if (!LumoTimer::instance) return;
    if (LumoAppEnvironment::isFake)
        LumoController::GameToggleLuckyBag(0, 0.0f, 0.0f);
    else
        LumoTimer::SetLuckyBag();
}

}  // namespace lumo
