#pragma once
// Scene 0: the loading screen with the start-up sequence (LoadingController) and the
// long-lived host object "LumoSystem".

#include "engine/scene/Scene.h"

namespace lumo::app {

void buildStartupScene(engine::Scene& scene);

}  // namespace lumo::app
