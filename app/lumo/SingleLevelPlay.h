#pragma once
// One level on the board without the level flow: the board, its sounds, the game events and the
// level timer, and the little of the level flow a lone level needs (presses are ignored once the
// level is complete, the dots of connected lines light up at the start). `lumo --level` and the
// replay tool play levels through it.

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "game/board/LevelSaveData.h"
#include "game/levels/LevelData.h"

namespace engine {
class GameObject;
}

namespace lumo {

class GameEventManager;
class GameGrid;
class LumoAudio;
class LumoTimer;

class SingleLevelPlay : public engine::Component {
  public:
    /// Creates the board objects under `root`: a board area of `boardSize` canvas units centred
    /// at `boardPosition` (offset from the root's centre), with the sounds, events and timer.
    static SingleLevelPlay* Create(engine::GameObject& root, engine::Vec2 boardSize,
                                   engine::Vec2 boardPosition = {0, 0});

    /// Starts the level in `levelText` with a fresh record: the timer starts, the board is set
    /// up and the lights of connected lines come on. False, with `error` set, when the board
    /// cannot set the level up.
    bool StartLevel(const std::string& levelText, std::string& error);

    /// Runs when the board reports the level complete, with the move count.
    std::function<void(int moves)> onCompleted = [](int) {};

    GameGrid* grid = nullptr;
    LumoAudio* audio = nullptr;
    GameEventManager* events = nullptr;
    LumoTimer* timer = nullptr;
    /// Set from completion until the next StartLevel: presses on the board are ignored.
    bool isComplete = false;

    const LevelData* level() const { return level_.get(); }
    const LevelSaveData* record() const { return record_.get(); }

  private:
    std::unique_ptr<LevelData> level_;
    std::unique_ptr<LevelSaveData> record_;
};

}  // namespace lumo
