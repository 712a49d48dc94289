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
//   board hint          the board shows a hint (as its hint button does on a lone level)
//   board undo          the board undoes its last move
//   board reset         the board is reset
//   board state         answers the board (BoardState): "lines", "connected", "cut", "moves",
//                       "linesText", "fillText", "fillTip", "undo", "complete"
//   settings [state]    answers the settings (SettingsState): "open", "music", "sound",
//                       "colourBlind"
//   settings open|close opens / closes the settings sheet
//   settings music|sound|colourblind|howtoplay
//                       presses that switch or button of the open sheet (an error while it is
//                       closed), then answers the settings
//
// Pointer commands answer after the frame that delivered their (last) pointer event, the others
// at once; every board command fails when no level is on the board. lumo-replay runs its hint,
// undo, reset and state through BoardCommand and prints BoardState as its state line.

#include "engine/automation/ScriptDriver.h"
#include "engine/formats/Json.h"

namespace lumo {

class GameGrid;

/// Game time between two lines of `board solve`, in seconds.
inline constexpr double kSolvePauseSeconds = 1.2;

/// The level flow's members of `state`.
void LevelFlowState(engine::Json& state);

/// The board as `board state` answers it: each line's positions from its start dot
/// ([[r,c],...]), one connected flag per line, the cut cells, the move count, the line and fill
/// counters as shown, whether the fill tip shows, whether undo is enabled, and whether the
/// level is complete.
engine::Json BoardState(const GameGrid& grid);

/// Runs the "board" command with `args` (the words after "board") on the live board.
engine::CommandResult BoardCommand(const engine::CommandArgs& args);

/// Whether the settings sheet is open and how its switches stand.
engine::Json SettingsState();

/// Runs the "settings" command with `args` (the words after "settings").
engine::CommandResult SettingsCommand(const engine::CommandArgs& args);

/// Registers the "board" and "settings" commands on `driver`.
void RegisterBoardCommands(engine::ScriptDriver& driver);

}  // namespace lumo
