/*
 * Fades a page in through the FadeGroup of its parent object: OnShow makes it transparent and
 * update then raises its alpha.
 */
#include "sdk/base/PageShowAni.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/FadeGroup.h"

namespace lumo {

void PageShowAni::OnShow() {
    // Without a parent or a FadeGroup, canvas stays empty and update does nothing.
    engine::GameObject* parent = gameObject().parent();
    canvas = parent ? parent->getComponent<engine::FadeGroup>() : nullptr;
    if (engine::FadeGroup* fade = canvas.get()) fade->alpha = 0.0f;
}

void PageShowAni::update(float) {
    engine::FadeGroup* fade = canvas.get();
    // The step is per update, whatever time has passed, and min stops it overshooting 1.
    if (fade && fade->alpha < 1.0f) fade->alpha = std::min(1.0f, fade->alpha + kStep);
}

}  // namespace lumo
