#pragma once
// Every window of the reward layer in one place: registering them adds their templates and
// their gallery samples. A new window adds its one registration call here.

#include "engine/scene/Scene.h"

namespace lumo {

/// Registers the templates of the reward windows and their gallery entries.
void RegisterRewardWindows(engine::TemplateRegistry& templates);

}  // namespace lumo
