#include "app/lumo/GameScene.h"

#include "game/screens/PuzzleScene.h"

namespace lumo::app {

void buildGameScene(engine::Scene& scene) {
    BuildPuzzleScene(scene.root());
}

}  // namespace lumo::app
