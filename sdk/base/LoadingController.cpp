#include "sdk/base/LoadingController.h"

#include <filesystem>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/ui/SaveManager.h"
#include "sdk/base/LumoGameArchive.h"
#include "sdk/base/LumoSystem.h"
#include "sdk/base/RemoteConfigController.h"

namespace lumo {

void LoadingController::awake() {
    const std::string today = engine().clock().localDateText();
    const std::string last = LumoGameArchive::GetLastLoginDate();
    // A key-value store that cannot be opened at all starts empty at every launch; the save
    // file, written at the first pause or quit, still tells of an earlier one.
    std::error_code ec;
    const bool saved = !engine().dataDir().empty() &&
                       std::filesystem::exists(engine().dataDir() / SaveManager::kFileName, ec);
    if (last.empty() && !saved) isFirstLogin = true;
    if (last != today) LumoGameArchive::SetLastLoginDate(today);
}

void LoadingController::start() {
    if (auto first = hooks.atSequenceStart) first();
    RemoteConfigController::InitRemoteConfig();
    LumoSystem* system = LumoSystem::instance;
    if (!system) {
        engine::log().error("start-up: no LumoSystem object; the game scene cannot load");
        return;
    }
    // Copies: the callback outlives this controller, which goes with the start-up scene.
    system->SetOnUserInfoUpdatedCallback(
        [refresh = hooks.refreshContinuation, after = hooks.afterSceneRequested] {
            LoadNextScene(refresh);
            if (after) after();
        });
    if (auto wiring = hooks.beforeInitialize) wiring();
    system->initialize(
        engine::parseJsonObject(InitializeConfig()).value_or(engine::Json::object()));
}

void LoadingController::LoadNextScene(std::function<void()> refreshContinuation) {
    engine::log().info("加载下一个场景");
    if (_loaded) return;
    _loaded = true;
    if (engine::Engine* engine = engine::Engine::current())
        engine->scenes().loadScene(kGameSceneIndex);
    if (LumoSystem* system = LumoSystem::instance)
        system->SetOnUserInfoUpdatedCallback([refresh = std::move(refreshContinuation)] {
            if (refresh) refresh();
        });
}

}  // namespace lumo
