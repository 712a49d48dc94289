#pragma once
// Every call the board makes outward, in one place: what it asks (the playing level number,
// the guide's start cell, whether the level waits for its complete page), the sounds it asks
// for, what it reports (completion, a hint used, undo and reset) and the in-level helpers it
// drives. Each starts as a do-nothing callback or a neutral answer, so a bare board plays on
// its own; the code that builds a scene wires them once (app/lumo's MakeBoardHooks for the game's
// usual wiring).

#include <functional>

#include "game/levels/CellPos.h"

namespace lumo {

struct BoardHooks {
    // --- questions -----------------------------------------------------------------------
    /// The playing level number; 0 is the guide level, whose gestures start only on
    /// guideStartCell.
    std::function<int()> levelPlaying = [] { return 1; };
    /// The guide level's start cell: the only cell a gesture may begin on.
    std::function<CellPos()> guideStartCell = [] { return CellPos(0, 0); };
    /// The level is played apart from the numbered levels (the daily puzzle): its playing level
    /// number is 0 as well, but no rule of the guide applies.
    std::function<bool()> isSideLevel = [] { return false; };
    /// The level is complete and waits for its complete page: pointer down is ignored.
    std::function<bool()> isLevelComplete = [] { return false; };

    // --- sounds ----------------------------------------------------------------------------
    /// A gesture crossed line i (the sound plays once per line and gesture).
    std::function<void(int line)> lineBroken = [](int) {};
    /// Line i is cut, or whole again.
    std::function<void(int line)> lineCut = [](int) {};
    std::function<void(int line)> lineRestored = [](int) {};
    /// A gesture ended.
    std::function<void()> gestureEnded = [] {};
    /// Two dots of a line lit up together; `connectedLines` are connected now.
    std::function<void(int connectedLines)> lineConnected = [](int) {};

    // --- reports ---------------------------------------------------------------------------
    /// The release or hint that completed the level, with the move count.
    std::function<void(int moves)> completed = [](int) {};
    /// A hint was shown.
    std::function<void()> hintUsed = [] {};
    /// A move was undone.
    std::function<void()> undone = [] {};
    /// The board is about to be reset: the replay interstitial's moment.
    std::function<void()> resetting = [] {};
    /// The board was reset.
    std::function<void()> reset = [] {};
    /// The guide level refused a gesture that began anywhere but on its start cell.
    std::function<void()> gestureRefused = [] {};

    // --- in-level helpers ------------------------------------------------------------------
    /// A gesture starts on a line: the hint button stops glowing.
    std::function<void()> hideHintGlow = [] {};
    /// Every completion check shows or hides the fill tip.
    std::function<void()> showFillTip = [] {};
    std::function<void()> hideFillTip = [] {};
};

}  // namespace lumo
