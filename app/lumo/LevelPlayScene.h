#pragma once
// A scene that plays one level on the board with the mouse or touch: the board, its counters,
// undo, reset and hint buttons, the fill tip and a message when the level is complete.

#include <string>

#include "engine/scene/Scene.h"

namespace lumo::app {

/// Builds the scene for the level in `levelText` (a level file's text). The level is played as
/// playing level 1. A level the board cannot set up shows the reason instead (callers check
/// levels first and refuse the ones that fail).
void buildLevelPlayScene(engine::Scene& scene, const std::string& levelText);

}  // namespace lumo::app
