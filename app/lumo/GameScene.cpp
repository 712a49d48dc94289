#include "app/lumo/GameScene.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace lumo::app {

using namespace engine;

// A placeholder until the puzzle screens fill the scene.
void buildGameScene(Scene& scene) {
    GameObject& root = scene.root();
    GameObject* background = root.addChild("Background");
    background->rect().stretchToParent();
    background->addComponent<Image>(Color::hex(0x14213D));

    GameObject* title = root.addChild("Title");
    title->rect().setSize({1000, 240});
    title->rect().position = {0, 200};
    title->addComponent<Text>("Lumo", 180.0f, Color::hex(0xFFD166))->bold = true;
}

}  // namespace lumo::app
