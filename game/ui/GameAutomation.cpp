/*
 * Answers the driver's `state` command by passing one JSON object through a list of provider
 * functions, each writing its own members into it. AttachAutomation starts the driver, puts the
 * screen provider ahead of the caller's, registers `state` and then lets the command sets add
 * theirs. The providers run when the command arrives, so they report the UI as it is at that
 * moment.
 */
#include "game/ui/GameAutomation.h"

#include "game/ui/RewardWindow.h"
#include "game/ui/ScreenManager.h"

namespace lumo {

void ScreenState(engine::Json& state) {
    const ScreenManager* screens = ScreenManager::instance;
    // The key is written in both cases: no manager and an empty id both give null.
    state["screen"] = screens && !screens->CurrentScreenId().empty()
                          ? engine::Json(screens->CurrentScreenId())
                          : engine::Json(nullptr);
}

void WindowsState(engine::Json& state) {
    engine::Json names = engine::Json::array();
    for (const std::string& name : RewardWindow::OpenWindowNames()) names.push_back(name);
    state["windows"] = std::move(names);
}

void RegisterStateCommand(engine::ScriptDriver& driver, std::vector<StateProvider> providers) {
    driver.registerCommand("state",
                           [providers = std::move(providers)](const engine::CommandArgs& args) {
                               if (!args.words.empty())
                                   return engine::CommandResult::error("usage: state");
                               // Built anew for each command, so nothing from an earlier answer
                               // carries over.
                               engine::Json state = engine::Json::object();
                               for (const auto& provide : providers) provide(state);
                               return engine::CommandResult::done({{"state", state}});
                           });
}

engine::ScriptDriver* AttachAutomation(engine::Engine& engine, const std::string& scriptPath,
                                       const std::string& outPath, std::string& error,
                                       std::vector<StateProvider> stateProviders,
                                       const std::vector<CommandSet>& commandSets) {
    engine::ScriptDriver* driver = engine::ScriptDriver::attach(engine, scriptPath, outPath, error);
    if (!driver) return nullptr;
    // Placed first, so a caller's provider that also sets "screen" would replace this value.
    stateProviders.insert(stateProviders.begin(), ScreenState);
    RegisterStateCommand(*driver, std::move(stateProviders));
    for (const CommandSet& add : commandSets) add(*driver);
    return driver;
}

}  // namespace lumo
