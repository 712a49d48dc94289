#pragma once
// The start-up sequence, run by the start-up scene: records the launch date, wires the
// user-info callback, starts the host connection and loads the game scene once the first user
// info has been applied.

#include <functional>
#include <string>

#include "engine/scene/Component.h"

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
    /// Run by every user-info message after the game scene was requested; the reward layer
    /// installs its refresh here. Does nothing until then.
    static inline std::function<void()> refreshContinuation = [] {};
    /// Run first when the sequence starts, before the remote-configuration fetch; the reward
    /// layer hides the lucky bag here. Does nothing until then.
    static inline std::function<void()> atSequenceStart = [] {};
    /// Run after the user-info callback is set and before LumoSystem::initialize; the reward
    /// layer installs its host and popup callbacks here. Does nothing until then.
    static inline std::function<void()> beforeInitialize = [] {};
    /// Run by the first continuation right after the game scene was requested; the reward
    /// layer starts its daily test aid here. Does nothing until then.
    static inline std::function<void()> afterSceneRequested = [] {};

    /// Launch-date bookkeeping.
    void awake() override;
    /// The sequence: remote configuration, the user-info callback, LumoSystem::initialize.
    void start() override;

    /// Logs "加载下一个场景"; the first time, requests the game scene and switches the
    /// user-info callback to the refresh continuation.
    static void LoadNextScene();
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
