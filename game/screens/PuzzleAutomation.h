#pragma once
// The puzzle's part of the automation driver:
//
//   state               adds "level" (the global level number), "playing" (the playing level
//                       number), "stars", "hints" and "complete" (a completed level waits for
//                       its page); none of them before the level flow exists
//   board down R C      pointer 0 goes down at the centre of board cell (R, C)
//   board drag R C      pointer 0 moves to the centre of board cell (R, C)
//   board up R C        pointer 0 goes up at the centre of board cell (R, C)
//   board solve         plays the active level's solution as real gestures: line by line in
//                       line-index order, each from its first solution position, one cell a
//                       frame, with 1.2 s of game time between lines; answers "lines"
//
// Board commands answer after the frame that delivered their (last) pointer event and fail when
// no level is on the board.

#include "engine/automation/ScriptDriver.h"
#include "engine/formats/Json.h"

namespace lumo {

/// Game time between two lines of `board solve`, in seconds.
inline constexpr double kSolvePauseSeconds = 1.2;

/// The level flow's members of `state`.
void LevelFlowState(engine::Json& state);

/// Registers the "board" command on `driver`.
void RegisterBoardCommands(engine::ScriptDriver& driver);

}  // namespace lumo
