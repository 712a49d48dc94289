#pragma once
// A row of header buttons that moves up 100 units on short iOS screens (height ÷ width below
// 1.787037), where it would otherwise crowd the bar below; elsewhere it stays put.

#include "engine/scene/Component.h"

namespace lumo {

class ButtonContainer : public engine::Component {
  public:
    static constexpr float kShortRatio = 1.787037f;
    static constexpr float kLift = 100.0f;

    /// Whether the row moves on this platform and display.
    static bool ShouldLift();

    void start() override;
};

}  // namespace lumo
