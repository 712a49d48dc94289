#pragma once
// Scene 1: the game scene.

#include "engine/scene/Scene.h"

namespace lumo::app {

void buildGameScene(engine::Scene& scene);

}  // namespace lumo::app
