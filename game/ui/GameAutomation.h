#pragma once
// The game's side of the automation driver: starts it and adds the game's commands.
//
//   state    {"screen":"game",...}: the current screen id (null before the screens exist),
//            then the members every other part of the game adds through its StateProvider
//            (the level flow's, game/puzzle/PuzzleAutomation.h).
//   board    the board commands of game/puzzle/PuzzleAutomation.h.

#include <functional>
#include <string>
#include <vector>

#include "engine/automation/ScriptDriver.h"
#include "engine/formats/Json.h"

namespace engine {
class Engine;
}

namespace lumo {

/// Adds members to the answer of `state`.
using StateProvider = std::function<void(engine::Json& state)>;

/// Starts the automation driver on `engine` reading `scriptPath` and answering to `outPath`
/// (standard output when empty), with the game's commands. Null and `error` set on failure.
engine::ScriptDriver* AttachAutomation(engine::Engine& engine, const std::string& scriptPath,
                                       const std::string& outPath, std::string& error);

/// Registers `state` on `driver`: an object filled by `providers` in order.
void RegisterStateCommand(engine::ScriptDriver& driver, std::vector<StateProvider> providers);

/// The screen framework's members of `state`: "screen".
void ScreenState(engine::Json& state);

}  // namespace lumo
