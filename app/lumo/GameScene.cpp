#include "app/lumo/GameScene.h"

#include "game/screens/PuzzleScene.h"
#include "sdk/base/LumoAppEnvironment.h"
#include "sdk/rewards/LumoHeaderController.h"

namespace lumo::app {

void buildGameScene(engine::Scene& scene) {
    PuzzleSceneOptions options;
    // The header strip takes room below the top bar only where it shows: fake mode leaves the
    // plain puzzle.
    if (!LumoAppEnvironment::isFake) options.headerRoom = LumoHeaderController::kHeight;
    options.unlockAllPacks = unlockAllForDevelopers;
    options.unlockAllLevels = unlockAllForDevelopers;
    if (!BuildPuzzleScene(scene.root(), std::move(options))) return;
    LumoHeaderController::Build(scene.root());
}

}  // namespace lumo::app
