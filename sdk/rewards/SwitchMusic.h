#pragma once
// The wallet's music switch: two looks (`on`, `off`, exactly one visible) and a click that
// flips the state and tells its callback the new one.

#include "game/ui/Switch.h"

namespace lumo {

class SwitchMusic : public ui::Switch {
  public:
    SwitchMusic() : ui::Switch(onMusicSwitchClick) {}

    /// Told the new state after each click.
    Callback onMusicSwitchClick = [](bool) {};
};

}  // namespace lumo
