#pragma once
// The in-level buttons (undo, reset, hint) look and act disabled while a win is being shown,
// from the release that completes the level until the next level starts.

#include "engine/scene/GameObject.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace lumo {

class GameGrid;

class InLevelButtons : public engine::Component {
  public:
    /// Builds the row of the in-level buttons ("Buttons": undo, reset and hint, the hint's glow
    /// and its badge) into `screen` for `grid`; returns its component.
    static InLevelButtons* Build(engine::GameObject& screen, GameGrid& grid);

    engine::Ref<engine::Button> undo;
    engine::Ref<engine::Button> reset;
    engine::Ref<engine::Button> hint;
    engine::Ref<GameGrid> grid;
    /// The hint count on the hint button's badge.
    engine::Ref<engine::Text> hintAmount;

    void update(float dt) override;
};

}  // namespace lumo
