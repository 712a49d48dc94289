/*
 * Lifts the row once at start, then places its active children anew each frame, so showing or
 * hiding a button closes the gaps by itself.
 */
#include "sdk/rewards/ButtonContainer.h"

#include "engine/scene/GameObject.h"
#include "game/ui/DisplayInfo.h"
#include "sdk/base/LumoAppInteraction.h"

namespace lumo {

bool ButtonContainer::ShouldLift() {
    return LumoAppInteraction::Platform() == HostPlatform::Ios &&
           DisplayInfo::AspectRatio() < kShortRatio;
}

void ButtonContainer::start() {
    if (ShouldLift()) gameObject().rect().position.y += kLift;
}

void ButtonContainer::update(float) {
    if (pitch <= 0.0f) return;
    float x = rightX;
    for (const auto& child : gameObject().children()) {
        if (!child->activeSelf()) continue;
        child->rect().position.x = x;
        // With rightX 400 and pitch 120, shown buttons stand at 400, 280, 160.
        x -= pitch;
    }
}

}  // namespace lumo
