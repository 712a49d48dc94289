#pragma once
// The steps that the program adds to the start-up sequence (LoadingController), filled by the
// one that assembles the game (the reward layer's steps) and owned by the sequence that runs
// them. Each starts as a do-nothing step.

#include <functional>

namespace lumo {

struct StartupHooks {
    /// Run first when the sequence starts, before the remote-configuration fetch (the reward
    /// layer hides the lucky bag here).
    std::function<void()> atSequenceStart = [] {};
    /// Run after the user-info callback is set and before LumoSystem::initialize (the reward
    /// layer installs its host and popup callbacks here).
    std::function<void()> beforeInitialize = [] {};
    /// Run by the first user info right after the game scene was requested (the reward layer
    /// starts its daily test aid here).
    std::function<void()> afterSceneRequested = [] {};
    /// Run by every user-info message after the game scene was requested (the reward layer's
    /// refresh); it outlives the start-up scene.
    std::function<void()> refreshContinuation = [] {};
};

}  // namespace lumo
