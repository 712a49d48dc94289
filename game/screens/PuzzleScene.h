#pragma once
// The game scene of the puzzle: the level flow and its helpers, the three screens ("bundles",
// "pack_levels", "game"), the top and bottom bars, the popups and the sound and save managers on
// the 1080 x 1920 canvas. Each part is built by its own component (its static Build, next to the
// component's code); this file only puts them together and wires them to each other.
//
// Tree order matters: the save manager and the level flow come first (the flow loads its
// progress before the screens ask for locks), the game event manager comes last (events sent
// while the scene starts wait for it, so every listener has registered by then).

#include <functional>
#include <optional>

#include "engine/scene/GameObject.h"
#include "game/board/BoardHooks.h"
#include "game/flow/FlowHooks.h"
#include "game/levels/ContentConfig.h"

namespace lumo {

class LumoAudio;

struct PuzzleSceneOptions {
    /// The puzzle's calls out to the world (see FlowHooks): the program fills them.
    FlowHooks flowHooks;
    /// The board's outward calls, with its sounds played on `audio`; the level flow's own
    /// questions (complete, the guide's start cell, the in-level helpers) are set over them.
    std::function<BoardHooks(LumoAudio* audio)> boardHooks = [](LumoAudio*) {
        return BoardHooks();
    };
    /// Room left below the top bar for a header strip of the reward layer (canvas units): the
    /// screens' content moves down by it and the lists give it up at their bottom.
    float headerRoom = 0.0f;
    /// The content; empty reads levels/content.json from the engine's resources.
    std::optional<ContentConfig> content;
    /// Level flow settings (see GameManager).
    int startingHints = 1;
    int numLevelsBetweenAds = 0;
    bool unlockAllPacks = false;
    bool unlockAllLevels = false;
    bool freeHints = false;
    int startingStars = 0;
};

/// Fills `root` (a scene root) with the game scene. False, with an error shown on screen and
/// logged, when the content cannot be read.
bool BuildPuzzleScene(engine::GameObject& root, PuzzleSceneOptions options = {});

}  // namespace lumo
