#pragma once
// The game's wiring: the puzzle's calls out to the world (its hook structs and the framework's
// text source) filled with the reward layer's calls. Every program that plays the real game
// (lumo, the gallery, the tests and benchmarks that play through it) builds its puzzle here.

#include "engine/scene/GameObject.h"
#include "game/flow/FlowHooks.h"
#include "game/screens/PuzzleScene.h"

namespace lumo {
class LumoTimer;
}

namespace lumo::app {

/// Points the framework's texts (Texts) at the reward layer's language tables: the text of a
/// number in the table of the current country, and that country as the language.
void UseLanguageTables();

/// The level flow's hooks: the reward layer's level hooks (enter, complete, win, exit) and
/// the playing level number, the level timer `timer` (start, last action), interstitials and
/// rewarded videos through the host bridge, analytics events, the toast, the first launch and
/// the environment.
FlowHooks MakeFlowHooks(LumoTimer* timer);

/// The game scene's puzzle under `root` (a scene root) with the reward layer's timer and the
/// game's hooks: `options` as given, its hooks filled here. See BuildPuzzleScene.
bool BuildWiredPuzzleScene(engine::GameObject& root, PuzzleSceneOptions options = {});

}  // namespace lumo::app
