#pragma once
// The header bar of the reward layer. This part holds what the level selection's top bar calls:
// the balance alone during a level, every entry on the selection screens. The balance and the
// entries themselves join it with the reward layer.

#include "engine/scene/GameObject.h"
#include "engine/scene/SoleInstance.h"

namespace lumo {

class LumoHeaderController : public engine::SoleInstance<LumoHeaderController> {
  public:
    /// The balance group, and the group of the other entries.
    engine::ObjectRef cashBalance;
    engine::ObjectRef other;

    /// A level is shown: the balance visible, the other entries hidden.
    void startGame();
    /// A selection screen is shown: both visible.
    void exitGame();
};

}  // namespace lumo
