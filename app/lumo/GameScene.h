#pragma once
// Scene 1: the game scene.

#include "engine/scene/Scene.h"

namespace lumo::app {

/// The level flow's developer switches unlockAllPacks and unlockAllLevels (--unlock-all); the
/// level flow honours them only in the "debug" environment.
inline bool unlockAllForDevelopers = false;

void buildGameScene(engine::Scene& scene);

}  // namespace lumo::app
