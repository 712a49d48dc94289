#pragma once
// The title screen: the game's name and a button that answers clicks.

#include "engine/scene/Scene.h"

namespace lumo::app {

void buildTitleScene(engine::Scene& scene);

}  // namespace lumo::app
