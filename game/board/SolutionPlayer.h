#pragma once
// Shows a level's solution on the board: the board is set up with a scratch record (the
// player's own record stays as it was), then every solution line is drawn in line order as a
// gesture of its own, one cell at a time, with the board's own painting and sounds, until the
// board is complete. While it holds the board, presses of the player are ignored and nothing
// the board does reaches the level flow: no completion, no hint, no move counted anywhere that
// is kept. It holds the board until the next level is set up (Stop).

#include <cstddef>
#include <functional>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/SoleInstance.h"
#include "engine/ui/Input.h"
#include "game/board/BoardHooks.h"
#include "game/board/LevelSaveData.h"
#include "game/levels/CellPos.h"

namespace lumo {

class GameGrid;
class LevelData;

class SolutionPlayer : public engine::SoleInstance<SolutionPlayer> {
  public:
    /// Game seconds per drawn cell, and the pause after each line.
    static constexpr float kCellSeconds = 0.06f;
    static constexpr float kLinePauseSeconds = 0.3f;
    /// The pointer id of the drawing; no finger or mouse uses it.
    static constexpr int kPointerId = 977;

    /// The board it draws on (set where the scene is built).
    engine::Ref<GameGrid> grid;
    /// Runs once when the last line has been drawn.
    std::function<void()> onFinished = [] {};

    /// Sets the board up with `level` on a scratch record and starts drawing its solution.
    /// False (nothing changed) when there is no board or the level cannot be set up.
    bool Play(LevelData& level);
    /// Draws what is left of the solution at once.
    void Finish();
    /// Gives the board back: its hooks are those it had before Play. Call it right before the
    /// board gets another level (the scratch board must not be played on).
    void Stop();

    /// From Play to Stop: the board shows the solution (being drawn or drawn).
    bool IsActive() const { return active_; }
    /// Lines are still being drawn.
    bool IsPlaying() const { return active_ && next_ < steps_.size(); }
    /// Every line has been drawn.
    bool IsFinished() const { return active_ && next_ >= steps_.size(); }
    /// The level shown.
    const LevelData* Level() const { return level_; }

    void update(float dt) override;
    void onDestroy() override { Stop(); }

  private:
    struct Step {
        engine::PointerPhase phase;
        CellPos cell;
        float waitAfter;
    };
    void Inject(const Step& step);

    std::vector<Step> steps_;
    std::size_t next_ = 0;
    float wait_ = 0.0f;
    bool active_ = false;
    bool driving_ = false;
    BoardHooks saved_;
    LevelSaveData scratch_;
    LevelData* level_ = nullptr;
};

}  // namespace lumo
