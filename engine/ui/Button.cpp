/*
 * Turns a press and release on one button into a single guarded callback. The press saves the
 * scale and shrinks the object. Release, cancel and disabling all restore it through release(),
 * which pressed_ limits to once per press.
 */
#include "engine/ui/Button.h"

#include "engine/core/Engine.h"
#include "engine/ui/FadeGroup.h"

namespace engine {

bool Button::canClick() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        if (auto* group = o->getComponent<FadeGroup>();
            group && group->enabled() && !group->interactable)
            return false;
    return true;
}

void Button::click() {
    if (!canClick()) return;
    ++clickCount;
    auto callback = onClick;  // the callback may replace itself
    Engine::guarded("button click", [&] { callback(); });
}

void Button::onPointerDown(const PointerEvent&) {
    if (!canClick()) return;
    pressed_ = true;
    restScale_ = gameObject().rect().scale;
    gameObject().rect().scale = restScale_ * pressedScale;
}

void Button::release() {
    if (!pressed_) return;
    pressed_ = false;
    gameObject().rect().scale = restScale_;
}

void Button::onPointerUp(const PointerEvent& e) {
    if (!pressed_) return;
    // The scale comes back before the hit test, so the full resting rectangle counts. click() then
    // asks canClick() again, as the answer may have changed while held.
    release();
    if (gameObject().worldRect().contains(e.position)) click();
}

void Button::onPointerCancel(const PointerEvent&) {
    release();
}

void Button::onDisable() {
    release();
}

}  // namespace engine
