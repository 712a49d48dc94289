/*
 * Builds a board with its own sounds, events and timer, and runs single levels on it. Create wires
 * the parts once; StartLevel can then be called again for each level. The two meet in isComplete,
 * which the completion event sets, StartLevel clears and the board reads through a hook.
 */
#include "app/lumo/SingleLevelPlay.h"

#include "app/lumo/BoardWiring.h"
#include "engine/scene/GameObject.h"
#include "game/board/GameGrid.h"
#include "game/board/LumoAudio.h"
#include "game/flow/GameEventManager.h"
#include "sdk/rewards/LumoTimer.h"

namespace lumo {

SingleLevelPlay* SingleLevelPlay::Create(engine::GameObject& root, engine::Vec2 boardSize,
                                         engine::Vec2 boardPosition) {
    engine::GameObject* object = root.addChild("LevelPlay");
    object->rect().stretchToParent();
    auto* play = object->addComponent<SingleLevelPlay>();
    play->audio = object->addChild("LumoAudio")->addComponent<LumoAudio>();
    play->events = object->addChild("GameEventManager")->addComponent<GameEventManager>();
    play->timer = object->addChild("LumoTimer")->addComponent<LumoTimer>();
    play->timer->gameSceneStart = false;
    engine::GameObject* board = object->addChild("Board");
    board->rect().setSize(boardSize);
    board->rect().position = boardPosition;
    play->grid = board->addComponent<GameGrid>();
    play->grid->Initialize();
    play->grid->hooks = MakeBoardHooks(play->audio, play->timer);
    play->grid->hooks.isLevelComplete = [play] { return play->isComplete; };
    play->events->AddListener(
        GameEventManager::ActiveLevelCompleted,
        [play](const GameEventData& data) {
            // Set before onCompleted runs, so a handler that calls StartLevel at once ends with
            // the flag cleared for the new level.
            play->isComplete = true;
            play->onCompleted(std::get<int>(data.at(0)));
        },
        object);
    return play;
}

bool SingleLevelPlay::StartLevel(const std::string& levelText, std::string& error) {
    level_ = std::make_unique<LevelData>(engine::TextAsset::fromText(levelText), "single", 0);
    record_ = std::make_unique<LevelSaveData>();
    isComplete = false;
    timer->StartGame();
    if (!grid->SetupLevel(*level_, *record_)) {
        // The level is checked only after the set-up failed, to find the reason; when the check
        // finds none, the fixed text is used.
        error = LineModel::CheckLevel(*level_).value_or("the level cannot be set up");
        return false;
    }
    grid->CheckLightBall();
    return true;
}

}  // namespace lumo
