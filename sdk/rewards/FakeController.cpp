/*
 * Turns the environment, the platform and the remote switch into one yes or no, which start
 * applies to its own object.
 */
#include "sdk/rewards/FakeController.h"

#include "engine/scene/GameObject.h"
#include "sdk/base/LumoAppEnvironment.h"
#include "sdk/base/LumoAppInteraction.h"
#include "sdk/base/RemoteConfigController.h"

namespace lumo {

bool FakeController::Visible(FakeType type) {
    switch (type) {
        case FakeType::None:
            return !LumoAppEnvironment::isFake;
        case FakeType::Slot:
            return LumoAppInteraction::Platform() != HostPlatform::Ios;
        case FakeType::Lottery:
            return !LumoAppEnvironment::isFake &&
                   RemoteConfigController::remote_activity_lottery_entry_on.load() == 1;
    }
    // Reached only by a number cast to FakeType that matches no case; such an entry stays hidden.
    return false;
}

void FakeController::start() {
    gameObject().setActive(Visible(fakeType));
}

}  // namespace lumo
