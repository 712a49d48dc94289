#pragma once
// The screen a level is played on ("game"): the counters, the board, the fill tip, the in-level
// buttons, the win's confetti and the guide, built by Build. The level flow and the board do the
// playing; the screen only holds what they are shown with.

#include "engine/scene/GameObject.h"
#include "game/ui/Screen.h"

namespace engine {
class Text;
}

namespace lumo {

class GameGrid;
class GameManagerController;
class SolutionController;

class GameScreen : public Screen {
  public:
    static constexpr const char* kScreenId = "game";

    GameScreen() : Screen(kScreenId) {}

    /// The board.
    engine::Ref<GameGrid> grid;
    /// The hint count on the hint button's badge.
    engine::Ref<engine::Text> hintAmount;

    /// Builds the screen into `screens`; the level flow's helpers get the fill tip, the in-level
    /// buttons' row and the guide's finger.
    static GameScreen* Build(engine::GameObject& screens, GameManagerController& helpers);
    /// Adds the solution's parts to the screen: the offer of a level that resists, and the bar
    /// shown under a drawn solution.
    void BuildSolutionParts(SolutionController& solution);
};

}  // namespace lumo
