/*
 * Draws a level's solution by turning its line paths into a queue of pointer steps and feeding
 * them to the board like a finger's gestures. Play swaps in quiet hooks and fills the queue,
 * update sends steps as time passes, Finish sends the rest at once, and Stop puts the saved hooks
 * back.
 */
#include "game/board/SolutionPlayer.h"

#include "engine/core/Log.h"
#include "game/board/GameGrid.h"
#include "game/levels/LevelData.h"

namespace lumo {

bool SolutionPlayer::Play(LevelData& level) {
    GameGrid* board = grid.get();
    if (!board) return false;
    // A solution still on the board has to be released first, or the quiet hooks would be saved as
    // the board's own.
    Stop();
    saved_ = board->hooks;
    // The scratch board is for looking only: the player's presses are ignored, no rule of the
    // guide applies, and nothing it does is reported.
    BoardHooks quiet = saved_;
    quiet.levelPlaying = [] { return 1; };
    quiet.isSideLevel = [] { return true; };
    // The level counts as complete except while Inject or Stop is calling the board, so the drawn
    // gestures get through and the player's presses do not.
    quiet.isLevelComplete = [this] { return !driving_; };
    quiet.completed = [](int) {};
    quiet.hintUsed = [] {};
    quiet.undone = [] {};
    quiet.resetting = [] {};
    quiet.reset = [] {};
    quiet.hideHintGlow = [] {};
    board->hooks = quiet;
    // Set before the board is set up: Stop returns at once while this is false, and the failure
    // path below needs Stop to restore the hooks.
    active_ = true;

    scratch_ = LevelSaveData();
    // The undo snapshot lives on the level (memory only): the scratch board starts without one.
    level.undoPlacedLineSegments.reset();
    level.undoNumMoves = 0;
    level.undoLastChangedLineIndex = -1;
    level_ = &level;
    if (!board->SetupLevel(level, scratch_)) {
        Stop();
        return false;
    }
    steps_.clear();
    next_ = 0;
    wait_ = 0.0f;
    for (const auto& path : level.LinePositions()) {
        if (path.size() < 2) continue;
        // A path of 3 cells becomes Down, Move, Move and Up, which take 3 x 0.06 + 0.3 = 0.48
        // seconds.
        steps_.push_back({engine::PointerPhase::Down, path.front(), kCellSeconds});
        for (size_t i = 1; i < path.size(); ++i)
            steps_.push_back({engine::PointerPhase::Move, path[i], kCellSeconds});
        steps_.push_back({engine::PointerPhase::Up, path.back(), kLinePauseSeconds});
    }
    engine::log().info("solution shown: level {} of pack {}, {} lines", level.LevelIndex(),
                       level.PackId(), level.LinePositions().size());
    return true;
}

void SolutionPlayer::Stop() {
    if (!active_) return;
    active_ = false;
    steps_.clear();
    next_ = 0;
    level_ = nullptr;
    if (GameGrid* board = grid.get()) {
        // A gesture still down ends before the board is handed back.
        if (board->isPointerActive() && board->model().activePointerId() == kPointerId) {
            // The release must come before the hooks are restored, so that the quiet ones still
            // receive whatever it triggers.
            driving_ = true;
            board->OnPointerUp({kPointerId, {}, {}, {}});
            driving_ = false;
        }
        board->hooks = saved_;
    }
}

void SolutionPlayer::Finish() {
    if (!IsPlaying()) return;
    while (next_ < steps_.size()) Inject(steps_[next_++]);
    onFinished();
}

void SolutionPlayer::Inject(const Step& step) {
    GameGrid* board = grid.get();
    if (!board) return;
    engine::PointerEvent event;
    event.pointerId = kPointerId;
    event.position = board->CellCenter(step.cell);
    event.pressPosition = event.position;
    driving_ = true;
    switch (step.phase) {
        case engine::PointerPhase::Down:
            board->OnPointerDown(event);
            break;
        case engine::PointerPhase::Move:
            board->OnDrag(event);
            break;
        case engine::PointerPhase::Up:
            board->OnPointerUp(event);
            break;
    }
    driving_ = false;
}

void SolutionPlayer::update(float dt) {
    if (!IsPlaying()) return;
    wait_ -= dt;
    // Waits are added to the remainder, so a slow frame catches up: from wait_ 0 and dt 0.15,
    // three cell steps run and leave 0.03.
    while (wait_ <= 0.0f && next_ < steps_.size()) {
        const Step& step = steps_[next_++];
        Inject(step);
        wait_ += step.waitAfter;
    }
    // With the queue used up IsPlaying is false, so later updates return early and onFinished is
    // not called again.
    if (next_ >= steps_.size()) {
        engine::log().info("solution drawn: the board is complete");
        onFinished();
    }
}

}  // namespace lumo
