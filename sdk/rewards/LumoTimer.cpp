#include "sdk/rewards/LumoTimer.h"

#include "engine/core/Engine.h"
#include "game/ui/DisplayInfo.h"
#include "sdk/base/LoadingController.h"
#include "sdk/base/LumoAppEnvironment.h"
#include "sdk/base/LumoAppInteraction.h"
#include "sdk/rewards/AdChannel.h"
#include "sdk/rewards/LumoController.h"

namespace lumo {

void LumoTimer::awake() {
    for (auto& page : initedPages)
        if (engine::GameObject* object = page.get()) object->setActive(true);
}

void LumoTimer::start() {
    if (!gameSceneStart) return;
    // On the first launch the check waits for the first reward popup to close (start-up wiring).
    if (!LoadingController::isFirstLogin) {
        auto check = dailyCheck;
        if (check) check();
    }
    LumoController::GameToggleBanner(1, ToString(AdChannel::toggleBanner_gamescene));
    SetLuckyBag();
    // Read now: a win of this launch, stored while the sign-in is awaited, is not an earlier one.
    earlierRewards_ = LumoController::ReadPendingRewards();
    ResumePendingRewardsWhenSignedIn();
}

void LumoTimer::ResumePendingRewardsWhenSignedIn() {
    // Without a token every request is refused, and a refusal would settle the rewards
    // unpaid: development mode signs in only after the game scene has started.
    if (LumoAppEnvironment::token.empty()) {
        engine().schedule(
            kSignInWaitSeconds, &gameObject(), [this] { ResumePendingRewardsWhenSignedIn(); },
            true);
        return;
    }
    LumoController::ResumePendingRewards(earlierRewards_);
}

float LumoTimer::LuckyBagColumnPercent() {
    if (LumoAppInteraction::Platform() != HostPlatform::Ios) return 0.84f;
    // Example: 2400 x 1080 gives 2.22 and so 0.8.
    return DisplayInfo::AspectRatio() > 1.787037f ? 0.8f : 0.77f;
}

void LumoTimer::SetLuckyBag() {
    LumoController::GameToggleLuckyBag(1, 0.0f, LuckyBagColumnPercent());
}

}  // namespace lumo
