#include "game/ui/GameAutomation.h"

#include "game/puzzle/PuzzleAutomation.h"
#include "game/ui/ScreenManager.h"

namespace lumo {

void ScreenState(engine::Json& state) {
    const ScreenManager* screens = ScreenManager::instance;
    state["screen"] = screens && !screens->CurrentScreenId().empty()
                          ? engine::Json(screens->CurrentScreenId())
                          : engine::Json(nullptr);
}

void RegisterStateCommand(engine::ScriptDriver& driver, std::vector<StateProvider> providers) {
    driver.registerCommand("state",
                           [providers = std::move(providers)](const engine::CommandArgs& args) {
                               if (!args.words.empty())
                                   return engine::CommandResult::error("usage: state");
                               engine::Json state = engine::Json::object();
                               for (const auto& provide : providers) provide(state);
                               return engine::CommandResult::done({{"state", state}});
                           });
}

engine::ScriptDriver* AttachAutomation(engine::Engine& engine, const std::string& scriptPath,
                                       const std::string& outPath, std::string& error) {
    engine::ScriptDriver* driver = engine::ScriptDriver::attach(engine, scriptPath, outPath, error);
    if (!driver) return nullptr;
    // Each part of the game adds its members of `state` here, in answer order: the level flow
    // adds "level", "playing", "stars", "hints" and "complete" after "screen".
    RegisterStateCommand(*driver, {ScreenState, LevelFlowState});
    RegisterBoardCommands(*driver);
    return driver;
}

}  // namespace lumo
