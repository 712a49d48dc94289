#pragma once
// The real game scene in-process on a headless engine, with the small made-up content of
// support/MadeUpContent.h.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/lumo/GameWiring.h"
#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/PrefsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/flow/GameEventManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameManagerController.h"
#include "game/screens/PuzzleScene.h"
#include "game/ui/DisplayInfo.h"
#include "game/ui/ScreenManager.h"
#include "sdk/base/LoadingController.h"
#include "sdk/base/LumoAppEnvironment.h"
#include "sdk/base/LumoAppInteraction.h"
#include "sdk/base/LumoSystem.h"
#include "sdk/common/LanguageController.h"
#include "sdk/rewards/LumoGameUtils.h"
#include "support/EngineFixture.h"
#include "support/MadeUpContent.h"

namespace lumo::test {

class FlowTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        LoadingController::isFirstLogin = false;
        GameManagerController::guidePlayed = false;
        LumoAppEnvironment::environment = "debug";
        // The screens read English, so tests can say what a player reads.
        LumoAppEnvironment::country = "us";
        LanguageController::Unload();
        LumoAppInteraction::Configure(RunMode::Development, HostPlatform::Editor, nullptr);
        LumoGameUtils::SetLevelPlayingOverride(std::nullopt);
        DisplayInfo::width = 1080;
        DisplayInfo::height = 1920;
        GameManagerController::startCellPos = CellPos(0, 0);
        // The host object lives on across scenes, as after the start-up scene.
        engine().persistentRoot().addChild(LumoSystem::kObjectName)->addComponent<LumoSystem>();
    }
    void TearDown() override {
        LoadingController::isFirstLogin = false;
        LumoAppEnvironment::environment = "debug";
        LumoAppEnvironment::country = "cn";
        LanguageController::Unload();
        LumoAppInteraction::Configure(RunMode::Development, HostPlatform::Editor, nullptr);
        DisplayInfo::width = 1080;
        DisplayInfo::height = 1920;
        EngineFixture::TearDown();
    }

    /// Builds the game scene and runs its first frames.
    void Load(PuzzleSceneOptions options = {}) {
        if (!options.content) options.content = MakeContent();
        // Each load builds from a copy: the scene may be loaded again (the progress reset).
        engine().scenes().registerScene(1, "Game", [options](engine::Scene& scene) {
            ASSERT_TRUE(app::BuildWiredPuzzleScene(scene.root(), options));
        });
        engine().scenes().loadSceneNow(1);
        frames(2);
        if (ScreenManager* screens = ScreenManager::instance)
            screens->quitApp = [this] { quitAsked = true; };
    }

    GameManager& flow() { return *GameManager::instance; }
    PackInfo& pack(int bundle, int index) {
        return flow()
            .bundleInfos.at(static_cast<size_t>(bundle))
            .PackInfos()
            .at(static_cast<size_t>(index));
    }
    LevelData& level(int bundle, int packIndex, int index) {
        return pack(bundle, packIndex).LevelDatas().at(static_cast<size_t>(index));
    }
    std::string screen() const {
        return ScreenManager::instance ? ScreenManager::instance->CurrentScreenId() : "";
    }

    /// The visible object at `path` below the scene root, or null.
    engine::GameObject* find(const std::string& path) {
        engine::GameObject* object = engine().sceneRoot().find(path);
        return object && object->activeInHierarchy() ? object : nullptr;
    }
    bool visible(const std::string& path) { return find(path) != nullptr; }
    std::string text(const std::string& path) {
        engine::GameObject* object = engine().sceneRoot().find(path);
        auto* t = object ? object->getComponent<engine::Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    /// Clicks the button at `path` (if it may be clicked) and lets transitions end.
    void click(const std::string& path) {
        engine::GameObject* object = find(path);
        ASSERT_NE(object, nullptr) << path << " is not visible";
        auto* button = object->getComponent<engine::Button>();
        ASSERT_NE(button, nullptr) << path << " is not a button";
        button->click();
        frames(20);
    }
    /// The board reports the active level complete with `moves`, and the page comes.
    void complete(int moves) {
        SendGameEvent(GameEventManager::ActiveLevelCompleted, {GameEventItem{moves}});
        seconds(1.1);
    }
    int flag(const std::string& packId) { return engine().prefs().getInt(packId, -1); }

    bool quitAsked = false;
};

/// A flow test whose game scene is loaded before each test, with a way to start a level.
class LoadedFlowTest : public FlowTest {
  protected:
    void SetUp() override {
        FlowTest::SetUp();
        Load();
    }
    void start(int bundle, int packIndex, int index) {
        flow().StartLevel(pack(bundle, packIndex), level(bundle, packIndex, index));
        frames(20);
    }
};

}  // namespace lumo::test
