#include "app/lumo/GameScene.h"

#include <string>

#include "app/lumo/GameWiring.h"
#include "engine/scene/ObjectRef.h"
#include "game/ui/ScreenManager.h"
#include "sdk/base/LumoAppEnvironment.h"
#include "sdk/rewards/LumoHeaderController.h"

namespace lumo::app {
namespace {

// The header strip follows the screens: its game row on the board, its other row on the lists.
void FollowScreens(LumoHeaderController& header) {
    ScreenManager* screens = ScreenManager::instance;
    if (!screens) return;
    engine::Ref<LumoHeaderController> self(&header);
    screens->AddSwitchListener(&header.gameObject(),
                               [self](const std::string&, const std::string& to) {
                                   LumoHeaderController* h = self.get();
                                   if (!h) return;
                                   if (to == "bundles" || to == "pack_levels")
                                       h->exitGame();
                                   else if (to == "game")
                                       h->startGame();
                               });
}

}  // namespace

void buildGameScene(engine::Scene& scene) {
    PuzzleSceneOptions options;
    // The header strip takes room below the top bar only where it shows: fake mode leaves the
    // plain puzzle.
    if (!LumoAppEnvironment::isFake) options.headerRoom = LumoHeaderController::kHeight;
    options.unlockAllPacks = unlockAllForDevelopers;
    options.unlockAllLevels = unlockAllForDevelopers;
    if (!BuildWiredPuzzleScene(scene.root(), std::move(options))) return;
    if (LumoHeaderController* header = LumoHeaderController::Build(scene.root()))
        FollowScreens(*header);
}

}  // namespace lumo::app
