#pragma once
// A row of header buttons that moves up 100 units on short iOS screens (height ÷ width below
// 1.787037), where it would otherwise crowd the bar below; elsewhere it stays put. The buttons
// shown stand side by side from the right, `pitch` apart, so a hidden entry leaves no gap.

#include "engine/scene/Component.h"

namespace lumo {

class ButtonContainer : public engine::Component {
  public:
    static constexpr float kShortRatio = 1.787037f;
    static constexpr float kLift = 100.0f;

    /// Whether the row moves on this platform and display.
    static bool ShouldLift();

    /// Where the first shown button stands (local x of its centre), and the step to the next.
    float rightX = 0.0f;
    float pitch = 0.0f;

    void start() override;
    void update(float) override;
};

}  // namespace lumo
