/*
 * Ties the header button to the stored check-in cycle: the dot is worked out again on each update,
 * so it follows a collection made elsewhere without any message.
 */
#include "sdk/rewards/DailyEntryController.h"

#include "sdk/base/LumoAppEnvironment.h"
#include "sdk/base/LumoAppInteraction.h"
#include "sdk/rewards/DailyCheckIn.h"
#include "sdk/rewards/DailySystem.h"

namespace lumo {

void DailyEntryController::start() {
    if (LumoAppEnvironment::isFake) gameObject().setActive(false);
}

void DailyEntryController::update(float) {
    engine::GameObject* dot = redPoint.get();
    if (!dot) return;
    const bool pending = DailySystem::GetRedPointStatus();
    // The setter runs only on a change, not on each frame.
    if (dot->activeSelf() != pending) dot->setActive(pending);
}

void DailyEntryController::OnClick() {
    DailyCheckIn::OnShow();
    LumoAppInteraction::GameLogEvent("custom_daily_check_in_entry_click", "");
}

}  // namespace lumo
