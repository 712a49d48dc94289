#pragma once
// The in-level buttons (undo, reset, hint) look and act disabled while a win is being shown,
// from the release that completes the level until the next level starts.

#include "engine/scene/GameObject.h"

namespace engine {
class Button;
}

namespace lumo {

class GameGrid;

class InLevelButtons : public engine::Component {
  public:
    engine::Ref<engine::Button> undo;
    engine::Ref<engine::Button> reset;
    engine::Ref<engine::Button> hint;
    engine::Ref<GameGrid> grid;

    void update(float dt) override;
};

}  // namespace lumo
