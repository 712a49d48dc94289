#pragma once
// The game scene's timer: when the current level started (or was restarted) and when the
// player last acted. The hint glow and the replay interstitial read it.

#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/SoleInstance.h"
#include "sdk/rewards/LumoGameUtils.h"

namespace lumo {

class LumoTimer : public engine::SoleInstance<LumoTimer> {
  public:
    /// Objects made active when the timer is created (set in the scene).
    std::vector<engine::ObjectRef> initedPages;

    /// Activates `initedPages`.
    void awake() override;

    /// The level starts (or restarts) now.
    void StartGame() { _gameStartTime = LumoGameUtils::Now(); }
    /// The player acts now.
    void GameOpt() { _gameOptTime = LumoGameUtils::Now(); }
    LumoGameUtils::DateTime GetStartTime() const { return _gameStartTime; }
    LumoGameUtils::DateTime GetLastOptTime() const { return _gameOptTime; }

  private:
    LumoGameUtils::DateTime _gameStartTime = LumoGameUtils::Now();
    LumoGameUtils::DateTime _gameOptTime = LumoGameUtils::Now();
};

}  // namespace lumo
