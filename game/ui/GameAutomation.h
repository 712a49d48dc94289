#pragma once
// The game's side of the automation driver: starts it and adds the game's commands.
//
//   state    {"screen":"game",...}: the current screen id (null before the screens exist),
//            then the members every other part of the game adds through its StateProvider
//            (the game adds WindowsState first: "windows", the shown reward windows).
// Other command sets (the board's, for one) are passed in by the program that wires the game.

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

/// Adds a set of commands to a driver.
using CommandSet = std::function<void(engine::ScriptDriver& driver)>;

/// Starts the automation driver on `engine` reading `scriptPath` and answering to `outPath`
/// (standard output when empty), with `state` (the screen, then `stateProviders` in order) and
/// `commandSets`. Null and `error` set on failure.
engine::ScriptDriver* AttachAutomation(engine::Engine& engine, const std::string& scriptPath,
                                       const std::string& outPath, std::string& error,
                                       std::vector<StateProvider> stateProviders = {},
                                       const std::vector<CommandSet>& commandSets = {});

/// Registers `state` on `driver`: an object filled by `providers` in order.
void RegisterStateCommand(engine::ScriptDriver& driver, std::vector<StateProvider> providers);

/// The screen framework's members of `state`: "screen".
void ScreenState(engine::Json& state);
/// The reward windows' member of `state`: "windows", the resource names of the shown windows,
/// topmost last.
void WindowsState(engine::Json& state);

}  // namespace lumo
