#pragma once
// A headless board scene for the view tests: the board, its sounds, the game events and the
// level timer, driven through the engine's pointer input.

#include <memory>
#include <string>

#include "app/lumo/BoardWiring.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioBackend.h"
#include "engine/ui/Input.h"
#include "game/board/GameGrid.h"
#include "game/board/LumoAudio.h"
#include "game/flow/GameEventManager.h"
#include "sdk/rewards/LumoGameUtils.h"
#include "sdk/rewards/LumoTimer.h"
#include "tests/game/BoardFixtures.h"
#include "tests/support/EngineFixture.h"

namespace lumo::test {

class BoardViewFixture : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // A numbered level: the guide level's restrictions are off unless a test asks for them.
        LumoGameUtils::SetLevelPlayingOverride(1);
        engine::GameObject& root = engine().sceneRoot();
        audio = root.addChild("Audio")->addComponent<LumoAudio>();
        events = root.addChild("Events")->addComponent<GameEventManager>();
        timer = root.addChild("Timer")->addComponent<LumoTimer>();
        engine::GameObject* area = root.addChild("Board");
        area->rect().setSize({900, 900});
        grid = area->addComponent<GameGrid>();
        grid->Initialize();
        grid->hooks = MakeBoardHooks(audio, timer);
        events->AddListener(
            GameEventManager::ActiveLevelCompleted,
            [this](const GameEventData& data) { completed.push_back(std::get<int>(data.at(0))); });
        frames(1);
    }

    void TearDown() override {
        LumoGameUtils::SetLevelPlayingOverride(std::nullopt);
        EngineFixture::TearDown();
    }

    /// Sets the level up as the level flow does (set-up, then the start lights).
    bool Load(const std::string& text) {
        level = std::make_unique<LevelData>(engine::TextAsset::fromText(text), "pack", 0);
        record = std::make_unique<LevelSaveData>();
        const bool ok = grid->SetupLevel(*level, *record);
        grid->CheckLightBall();
        return ok;
    }

    /// Runs a gesture script (see BoardFixtures.h) through the engine's input, one frame a step.
    void Run(const std::string& script) {
        for (const auto& step : ParseScript(script)) {
            if (step.kind != 'u')
                last_[step.pointer] =
                    step.offBoard ? engine::Vec2{-2000, -2000} : grid->CellCenter(step.cell);
            const auto phase = step.kind == 'd'   ? engine::PointerPhase::Down
                               : step.kind == 'm' ? engine::PointerPhase::Move
                                                  : engine::PointerPhase::Up;
            engine().input().injectPointer(phase, step.pointer, last_[step.pointer]);
            frames(1);
        }
    }

    GridCell& View(int r, int c) { return *grid->CellView(CellPos(r, c)); }
    std::vector<std::string>& Sounds() {
        return dynamic_cast<engine::SilentAudio&>(engine().audio().backend()).sounds;
    }

    LumoAudio* audio = nullptr;
    GameEventManager* events = nullptr;
    LumoTimer* timer = nullptr;
    GameGrid* grid = nullptr;
    std::unique_ptr<LevelData> level;
    std::unique_ptr<LevelSaveData> record;
    std::vector<int> completed;

  private:
    std::map<int, engine::Vec2> last_;
};

}  // namespace lumo::test
