#include "app/lumo/StartupScene.h"

#include <fmt/format.h>

#include <cmath>

#include "app/lumo/LumoRewardStartup.h"
#include "engine/core/Engine.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/LocalizedText.h"
#include "sdk/api/LumoAppApi.h"
#include "sdk/base/LoadingController.h"
#include "sdk/base/LumoSystem.h"

namespace lumo::app {

using namespace engine;

void buildStartupScene(Scene& scene) {
    GameObject& root = scene.root();
    GameObject* background = root.addChild("Background");
    background->rect().stretchToParent();
    background->addComponent<Image>(Color::hex(0x1B2838));

    GameObject* title = root.addChild("Title");
    title->rect().setSize({1000, 240});
    title->rect().position = {0, 420};
    title->addComponent<Text>("Lumo", 200.0f, Color::hex(0xFFD166))->bold = true;

    // A few dots as a hint of the board to come.
    const Color dots[] = {Color::hex(0xE63946), Color::hex(0x2A9D8F), Color::hex(0xF4A261),
                          Color::hex(0x457B9D)};
    for (int i = 0; i < 4; ++i) {
        GameObject* dot = root.addChild(fmt::format("Dot{}", i));
        dot->rect().setSize({90, 90});
        dot->rect().position = {-270.0f + 180.0f * i, 80};
        dot->addComponent<Image>(dots[i], Shape::Circle)->blocksPointer = false;
    }

    GameObject* loading = root.addChild("LoadingText");
    loading->rect().setSize({1000, 120});
    loading->rect().position = {0, -300};
    // In the initial country's language until the user info arrives, then in the user's.
    Localize(1096, loading->addComponent<Text>("", 60.0f, Color::hex(0xE0E6F0)));
    // A slow pulse, so a waiting screen does not look frozen.
    scene.root().engine().tweens().counter(loading, 0.0f, 600.0f, 600.0f, [loading](float t) {
        if (auto* text = loading->getComponent<Text>())
            text->color.a = 0.55f + 0.45f * std::abs(std::fmod(t, 2.0f) - 1.0f);
    });

    // Development mode logs in to the reward server itself, through the client of sdk/api.
    LumoSystem::developmentLogin = [](LumoSystem::LoginDone done) {
        LumoAppApi::loginInByDeviceId(
            [done = std::move(done)](const ApiResponse& response) { done(response.body); });
    };
    // The host addresses this object by name; it moves to the persistent root when it wakes.
    root.addChild(LumoSystem::kObjectName)->addComponent<LumoSystem>();
    root.addChild("LoadingController")->addComponent<LoadingController>()->hooks =
        LumoRewardStartup::Hooks();
}

}  // namespace lumo::app
