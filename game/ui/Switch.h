#pragma once
// An on/off switch of two looks (`on`, `off`, exactly one visible) and a click that flips the
// state and tells the switch's callback the new one. A kind of switch names its own callback
// member (the wallet's music and sound switches keep theirs) and hands it to this base.

#include <functional>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace lumo::ui {

class Switch : public engine::Component {
  public:
    using Callback = std::function<void(bool isOn)>;

    engine::ObjectRef on;
    engine::ObjectRef off;

    bool IsOn() const { return isOn_; }
    /// Sets the state and redraws; the callback is not told.
    void SetIsOn(bool isOn);
    /// Replaces the click callback (none: do nothing).
    void SetCallback(Callback callback);
    /// Flips the state, redraws and tells the callback.
    void OnClick();

  protected:
    /// `callback` is the derived switch's own member, told after each click.
    explicit Switch(Callback& callback) : callback_(callback) {}

  private:
    void Redraw();
    Callback& callback_;
    bool isOn_ = true;
};

}  // namespace lumo::ui
