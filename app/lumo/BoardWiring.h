#pragma once
// The game's usual wiring of the board's hooks, shared by the game scene, a lone level
// (`lumo --level`, the replay) and the board's tests.

#include "game/board/BoardHooks.h"

namespace lumo {

class LumoAudio;
class LumoTimer;

/// Hooks that ask the reward layer for the playing level number, play the board's sounds on
/// `audio`, send the game event "ActiveLevelCompleted" with the move count, count a hint
/// towards the newbie hint task, report undo and reset to analytics, and, when a reset comes
/// more than 29 whole seconds after `timer`'s level start, ask for the replay interstitial and
/// restart the timer. A null or destroyed part is skipped. The level flow's own questions
/// (complete, guide start cell, hint glow, fill tip) are left to the caller.
BoardHooks MakeBoardHooks(LumoAudio* audio, LumoTimer* timer);

}  // namespace lumo
