#pragma once
// A clickable element: a click is a press and release over the same button. Pressing shrinks
// it slightly for feedback.

#include <functional>

#include "engine/scene/Component.h"
#include "engine/ui/Input.h"

namespace engine {

class Button : public Component, public PointerHandler {
  public:
    Button() = default;
    explicit Button(std::function<void()> onClick) : onClick(std::move(onClick)) {}

    /// Runs on click; starts as a do-nothing callback.
    std::function<void()> onClick = [] {};
    bool interactable = true;
    float pressedScale = 0.95f;
    /// Clicks so far (diagnostics and tests).
    int clickCount = 0;

    /// Clicks as if pressed and released (automation and keyboard shortcuts).
    void click();
    bool pressed() const { return pressed_; }

    void onPointerDown(const PointerEvent&) override;
    void onPointerUp(const PointerEvent&) override;
    void onPointerCancel(const PointerEvent&) override;
    void onDisable() override;
    bool raycastTarget() const override { return true; }

  private:
    bool canClick() const;
    void release();
    bool pressed_ = false;
    Vec2 restScale_{1, 1};
};

}  // namespace engine
