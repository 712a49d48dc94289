#pragma once
// The board's short celebration when a level is won, before the complete popup opens over it:
// a wave of light across the board and a burst of confetti in the level's line colours.

#include "engine/scene/GameObject.h"
#include "engine/scene/SoleInstance.h"

namespace lumo {

class GameGrid;

class WinCelebration : public engine::SoleInstance<WinCelebration> {
  public:
    /// Pieces of confetti in one burst.
    static constexpr int kPieces = 42;
    /// How long a piece falls, seconds (the longest).
    static constexpr float kSeconds = 1.9f;

    engine::Ref<GameGrid> grid;

    void update(float dt) override;
    /// Starts the celebration now.
    void Celebrate();
    /// Confetti pieces on screen.
    int PiecesShown() const;

  private:
    bool wasComplete_ = false;
    unsigned bursts_ = 0;
};

}  // namespace lumo
