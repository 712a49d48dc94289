#pragma once
// The wallet's sound switch: two looks (`on`, `off`, exactly one visible) and a click that
// flips the state and tells its callback the new one.

#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace lumo {

class SwitchSound : public engine::Component {
  public:
    using Callback = std::function<void(bool isOn)>;

    engine::ObjectRef on;
    engine::ObjectRef off;
    /// Told the new state after each click.
    Callback onSoundSwitchClick = [](bool) {};

    bool IsOn() const { return isOn_; }
    /// Sets the state and redraws; the callback is not told.
    void SetIsOn(bool isOn);
    /// Replaces the click callback (none: do nothing).
    void SetCallback(Callback callback);
    /// Flips the state, redraws and tells the callback.
    void OnClick();

  private:
    void Redraw();
    bool isOn_ = true;
};

}  // namespace lumo
