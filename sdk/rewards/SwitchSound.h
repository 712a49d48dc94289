#pragma once
// The wallet's sound switch: two looks (`on`, `off`, exactly one visible) and a click that
// flips the state and tells its callback the new one.

#include "game/ui/Switch.h"

namespace lumo {

class SwitchSound : public ui::Switch {
  public:
    SwitchSound() : ui::Switch(onSoundSwitchClick) {}

    /// Told the new state after each click.
    Callback onSoundSwitchClick = [](bool) {};
};

}  // namespace lumo
