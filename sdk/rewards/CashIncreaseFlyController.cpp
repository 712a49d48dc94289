/*
 * Screens and converts what reaches the cash flight: fake mode and negative amounts stop here, the
 * overlay is made when none exists, and it then gets the amount in cash hundredths instead of ZED.
 */
#include "sdk/rewards/CashIncreaseFlyController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "sdk/base/LumoAppEnvironment.h"
#include "sdk/rewards/CashIncreaseFly.h"
#include "sdk/rewards/LumoAppCurrency.h"

namespace lumo {

void CashIncreaseFlyController::OnShow(int incrByZED) {
    if (LumoAppEnvironment::isFake) return;
    // An amount below zero comes from a broken caller or answer: nothing flies.
    if (incrByZED < 0) {
        engine::log().warn("CashIncreaseFlyController: refused amount {}", incrByZED);
        return;
    }
    engine::Engine* e = engine::Engine::current();
    if (!e) return;
    if (!CashIncreaseFly::instance) RewardWindow::Instantiate(*e, CashIncreaseFly::kResourceName);
    // Instantiate's outcome is not looked at, so the instance is tested again before it is used.
    if (!CashIncreaseFly::instance) return;
    CashIncreaseFly::instance->OnShow(LumoAppCurrency::convertZEDAmountToCashAmount(incrByZED));
}

}  // namespace lumo
