#pragma once
// When and how the player sees a level's solution: after the level was completed (from its
// complete popup), or in a level opened at least three times without being solved. Showing it
// hands the board to the SolutionPlayer (the player's progress, stars, hints and board record
// stay as they were) and hides the in-level buttons; closing it goes back to the complete
// popup of a completed level, or starts the unsolved level afresh.

#include "engine/scene/GameObject.h"
#include "engine/scene/SoleInstance.h"

namespace lumo {

class LevelData;
class SolutionPlayer;

class SolutionController : public engine::SoleInstance<SolutionController> {
  public:
    /// Opens without a solve after which the solution is offered.
    static constexpr int kOpensForSolution = 3;

    /// The board's solution player.
    engine::Ref<SolutionPlayer> player;
    /// Shown while a solution is on the board, drawn or being drawn (its close button calls
    /// Close).
    engine::ObjectRef bar;
    /// Shown while the level on the board offers its solution (it calls Show).
    engine::ObjectRef offer;

    /// Whether `level`'s solution may be shown: completed before, or opened at least
    /// kOpensForSolution times without a solve.
    static bool CanShow(const LevelData& level);
    /// Shows the solution of the level on the board (the one just completed, or the active one
    /// when it may be shown). False when there is none.
    bool Show();
    /// Ends the solution view (see above). Nothing when none is shown.
    void Close();
    bool IsShown() const;
    /// Whether the drawing has ended on the complete board.
    bool IsFinished() const;

    void awake() override;
    void start() override;
    /// Keeps the offer in step with the level on the board.
    void update(float) override;

  private:
    bool completedLevel_ = false;
    // The offer is worked out again when a level starts or completes, not every frame.
    bool offerDirty_ = true;
    bool seenComplete_ = false;
};

}  // namespace lumo
