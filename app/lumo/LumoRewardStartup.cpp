/*
 * Supplies the start-up sequence with its reward steps and shows the host's reward requests one
 * popup at a time. OnShowRewardWindow either opens the popup or queues the amount;
 * OnRewardPopupClosed, run through the balance-updated callback, opens the next queued amount and,
 * once the queue is empty, releases a held-back daily check-in. The queue and the check-in flag
 * are static, so BeforeInitialize has to reset both and set the callbacks before the host can ask
 * for a window.
 */
#include "app/lumo/LumoRewardStartup.h"

#include "engine/core/Log.h"
#include "sdk/base/LoadingController.h"
#include "sdk/base/LumoAppEnvironment.h"
#include "sdk/base/LumoSystem.h"
#include "sdk/rewards/CommonReward.h"
#include "sdk/rewards/CommonRewardController.h"
#include "sdk/rewards/DailyCheckIn.h"
#include "sdk/rewards/LumoController.h"
#include "sdk/rewards/LumoGameUtils.h"
#include "sdk/rewards/LumoHeaderController.h"
#include "sdk/rewards/LumoTimer.h"
#include "sdk/rewards/Wallet.h"

namespace lumo {
StartupHooks LumoRewardStartup::Hooks() {
    StartupHooks hooks;
    hooks.atSequenceStart = AtSequenceStart;
    hooks.beforeInitialize = BeforeInitialize;
    hooks.refreshContinuation = RefreshAfterUserInfo;
    // The daily check-in's test aid ("debug" only) runs from the first user info on.
    hooks.afterSceneRequested = [] { DailyCheckIn::AutoAddDay(300); };
    return hooks;
}

void LumoRewardStartup::Install() {
    Wallet::SetOnSpeedSuccessCallback(
        [](int /*rewardZED*/, int balanceZED) { LumoGameUtils::CashBalance(balanceZED); });
    // The day is credited already (PayDay): the popup shows it and offers to double it.
    DailyCheckIn::showReward = [](int rewardZED) {
        CommonRewardController::OnShow(rewardZED, true, false);
    };
}

void LumoRewardStartup::AtSequenceStart() {
    LumoController::GameToggleLuckyBag(0, 0.0f, 0.0f);
}

void LumoRewardStartup::BeforeInitialize() {
    waitingWindows_.clear();
    if (LumoSystem* system = LumoSystem::instance)
        system->SetNativeShowRewardWindowCallback(OnShowRewardWindow);
    // Read once here and cleared by the close that runs the check-in, so later closes of the same
    // session do not run it again.
    checkInWaitsForPopup_ = LoadingController::isFirstLogin;
    CommonRewardController::SetBalanceUpdatedCallback(OnRewardPopupClosed);
}

void LumoRewardStartup::OnRewardPopupClosed() {
    LumoGameUtils::UpdateCashBalanceFromServer();
    // The queue goes before the check-in: with 50 and 80 waiting, this close opens 50, the next
    // opens 80, and the one after that reaches the check-in.
    if (!waitingWindows_.empty()) {
        // The next host reward window opens now; a waiting check-in waits for it too.
        const int amount = waitingWindows_.front();
        // Removed before OnShow, so a close reported from inside that call would not show the same
        // amount twice.
        waitingWindows_.pop_front();
        engine::log().info("NativeShowRewardWindow: reward popup for {} ZED", amount);
        CommonRewardController::OnShow(amount, true, false);
        return;
    }
    if (!checkInWaitsForPopup_) return;
    checkInWaitsForPopup_ = false;
    // The copy keeps the callable alive while it runs, even if the call replaces
    // LumoTimer::dailyCheck.
    auto check = LumoTimer::dailyCheck;
    if (check) check();
}

void LumoRewardStartup::OnShowRewardWindow(int rewardCashAmount,
                                           const std::string& /*rewardCashFormat*/) {
    LumoGameUtils::UpdateCashBalanceFromServer();
    if (CommonReward* popup = CommonReward::instance;
        popup && popup->IsShown() && !LumoAppEnvironment::isFake && rewardCashAmount > 0) {
        // With 16 amounts waiting, the 17th is dropped; the balance was refreshed above all the
        // same.
        if (waitingWindows_.size() >= kMaxWaitingWindows) {
            engine::log().error(
                "NativeShowRewardWindow: {} reward windows wait already; {} ZED dropped",
                waitingWindows_.size(), rewardCashAmount);
            return;
        }
        engine::log().info("NativeShowRewardWindow: reward popup for {} ZED waits for the open one",
                           rewardCashAmount);
        waitingWindows_.push_back(rewardCashAmount);
        return;
    }
    engine::log().info("NativeShowRewardWindow: reward popup for {} ZED", rewardCashAmount);
    CommonRewardController::OnShow(rewardCashAmount, true, false);
}

void LumoRewardStartup::RefreshAfterUserInfo() {
    LumoGameUtils::UpdateCashBalanceFromServer();
    // Fake mode may have been switched either way: the header and its cash entries follow.
    if (LumoHeaderController* header = LumoHeaderController::instance) header->UpdateFake();
    if (!LumoTimer::instance) return;
    if (LumoAppEnvironment::isFake)
        LumoController::GameToggleLuckyBag(0, 0.0f, 0.0f);
    else
        LumoTimer::SetLuckyBag();
}

}  // namespace lumo
