// The frame in which a scene is built is drawn before any start() runs: screens and popups must
// already show only what should be visible then, not every screen with a popup on top.

#include <gtest/gtest.h>

#include "app/lumo/GameWiring.h"
#include "engine/ui/FadeGroup.h"
#include "game/screens/PuzzleScene.h"
#include "support/EngineFixture.h"
#include "ui/ScreenScene.h"

namespace lumo::test {
namespace {

// Whether the canvas draws `object`: it and its ancestors active, no fade group at zero.
bool Drawn(const engine::GameObject& object) {
    for (const engine::GameObject* o = &object; o; o = o->parent()) {
        if (!o->activeSelf() || o->destroyPending()) return false;
        if (auto* fade = o->getComponent<engine::FadeGroup>(); fade && fade->alpha <= 0.0005f)
            return false;
    }
    return true;
}

void ExpectOnlyHomeDrawn(engine::GameObject& root, const char* when) {
    int screens = 0, popups = 0;
    std::function<void(engine::GameObject&)> walk = [&](engine::GameObject& node) {
        if (auto* screen = node.getComponent<Screen>()) {
            ++screens;
            EXPECT_EQ(Drawn(node), screen->id == ScreenManager::kHomeScreenId)
                << when << ": screen " << screen->id;
        }
        if (auto* popup = node.getComponent<Popup>()) {
            ++popups;
            EXPECT_FALSE(Drawn(node)) << when << ": popup " << popup->id;
        }
        for (const auto& child : node.children()) walk(*child);
    };
    walk(root);
    EXPECT_GE(screens, 3) << when;
    EXPECT_GE(popups, 2) << when;
}

class FirstFrameTest : public EngineFixture {};

TEST_F(FirstFrameTest, ScreensAndPopupsAreHiddenInTheFrameThatBuildsThem) {
    ScreenScene scene;
    scene.load(engine(), /*now=*/false);
    frames(1);  // the scene is built at the end of this frame and drawn in it
    ASSERT_NE(engine().scenes().activeScene(), nullptr);
    ExpectOnlyHomeDrawn(engine().sceneRoot(), "first frame");
    frames(30);
    ExpectOnlyHomeDrawn(engine().sceneRoot(), "settled");
    // Hidden from the start means no input either: a tap on a closed popup reaches nothing.
    auto* fade =
        scene.popups->GetPopup("pack_locked")->gameObject().getComponent<engine::FadeGroup>();
    ASSERT_NE(fade, nullptr);
    EXPECT_FALSE(fade->blocksRaycasts);
    // Shown later, they draw as before.
    scene.popups->Show("pack_locked");
    scene.manager->Show("game");
    frames(30);
    EXPECT_TRUE(Drawn(scene.popups->GetPopup("pack_locked")->gameObject()));
    EXPECT_TRUE(Drawn(scene.screen("game")->gameObject()));
    EXPECT_FALSE(Drawn(scene.screen("bundles")->gameObject()));
}

TEST_F(FirstFrameTest, TheGameSceneShowsOnlyItsHomeScreenInItsFirstFrame) {
    engine().scenes().registerScene(
        1, "Game", [](engine::Scene& scene) { app::BuildWiredPuzzleScene(scene.root()); });
    engine().scenes().loadScene(1);
    frames(1);
    ASSERT_NE(engine().scenes().activeScene(), nullptr);
    ExpectOnlyHomeDrawn(engine().sceneRoot(), "first frame");
    frames(30);
    ExpectOnlyHomeDrawn(engine().sceneRoot(), "settled");
}

}  // namespace
}  // namespace lumo::test
