#pragma once
// The game scene's timer: when the current level started (or was restarted) and when the
// player last acted. The hint glow and the replay interstitial read it.

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "sdk/rewards/LumoGameUtils.h"

namespace lumo {

class LumoTimer : public engine::Component {
  public:
    /// The live timer, or null.
    static inline LumoTimer* instance = nullptr;

    /// Objects made active when the timer is created (set in the scene).
    std::vector<engine::ObjectRef> initedPages;

    /// Registers the timer and activates `initedPages`.
    void awake() override;
    void onDestroy() override;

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
