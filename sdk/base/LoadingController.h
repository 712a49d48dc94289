#pragma once
// The start-up sequence, run by the start-up scene: records the launch date, wires the
// user-info callback, starts the host connection and loads the game scene once the first user
// info has been applied.

#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "sdk/base/StartupHooks.h"

namespace lumo {

class LoadingController : public engine::Component {
  public:
    /// The build index of the game scene.
    static constexpr int kGameSceneIndex = 1;

    /// True when this launch is the first since installation: no launch date was stored and
    /// there is no save file.
    static inline bool isFirstLogin = false;
    /// Set once the game scene has been requested.
    static inline bool _loaded = false;
    /// The program's steps in this sequence; set by the scene that adds the controller, before
    /// it starts. Each does nothing until set.
    StartupHooks hooks;

    /// Launch-date bookkeeping.
    void awake() override;
    /// The sequence: remote configuration, the user-info callback, LumoSystem::initialize.
    void start() override;

    /// Logs "加载下一个场景"; the first time, requests the game scene and switches the
    /// user-info callback to `refreshContinuation` (none: later user infos only update).
    static void LoadNextScene(std::function<void()> refreshContinuation = nullptr);
    /// The country development mode makes up for its user info ("in" unless `--country` says).
    static inline std::string developmentCountry = "in";
    /// The configuration the sequence passes to LumoSystem::initialize.
    static std::string InitializeConfig() {
        // "cn" is the domestic deployment; the others are overseas.
        const char* oversea = developmentCountry == "cn" ? "false" : "true";
        return std::string(R"({"isOversea":)") + oversea + R"(,"isFake":false,"deviceCountry":")" +
               developmentCountry + R"("})";
    }
};

}  // namespace lumo
