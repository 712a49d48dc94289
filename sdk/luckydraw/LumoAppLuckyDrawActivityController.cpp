/*
 * Opens the lucky draw window, instantiating it from a resource for the user's language only while
 * no activity is live.
 */
#include "sdk/luckydraw/LumoAppLuckyDrawActivityController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/ui/RewardWindow.h"
#include "sdk/base/LumoAppEnvironment.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivity.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivityAudio.h"

namespace lumo {

void LumoAppLuckyDrawActivityController::OnShow() {
    LumoAppLuckyDrawActivityAudio::Click();
    Show();
}

void LumoAppLuckyDrawActivityController::Show() {
    if (!LumoAppLuckyDrawActivity::instance) {
        engine::Engine* engine = engine::Engine::current();
        if (!engine) return;
        const std::string resource =
            LumoAppLuckyDrawActivity::ResourceName(LumoAppEnvironment::language);
        if (!RewardWindow::Instantiate(*engine, resource)) return;
    }
    // The instance is looked up again because instantiating may have just set it; if it is still
    // absent, only a log entry results.
    if (LumoAppLuckyDrawActivity* activity = LumoAppLuckyDrawActivity::instance)
        activity->OnShow();
    else
        engine::log().error("lucky draw: the activity window could not be made");
}

void LumoAppLuckyDrawActivityController::SetBalanceUpdatedCallback(
    BalanceUpdatedCallback callback) {
    // An empty callback becomes a no-op, since the ticket code calls it untested and an empty
    // std::function would throw.
    balanceUpdatedCallback = callback ? std::move(callback) : [] {};
}

}  // namespace lumo
