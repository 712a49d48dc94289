#pragma once
// The hint button's idle glow: it shows when the player has been idle for ten seconds during a
// level, and goes when a line is touched. Also reports leaving a level.

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace lumo {

class HintButtonController : public engine::Component {
  public:
    /// The live controller, or null.
    static inline HintButtonController* instance = nullptr;
    /// Frames between two idle checks.
    static constexpr int kCheckEveryFrames = 10;
    /// Whole idle seconds after which the glow shows (strictly more).
    static constexpr int kIdleSeconds = 9;

    /// The glow around the hint button.
    engine::ObjectRef tipGlow;
    /// Frames counted since the last idle check.
    int _updateTimes = 0;
    /// The glow is showing.
    bool _playingAni = false;
    /// A level is running.
    bool _isStrart = false;

    ~HintButtonController() override;
    void awake() override;
    void onEnable() override;
    void update(float dt) override;
    void onDestroy() override;

    /// A level starts: the glow is armed.
    void GameStart();
    /// The level ends: the glow is disarmed.
    void GameExit();
    /// Hides the glow and restarts the idle time.
    void HideAni();
    /// Shows the glow until the next HideAni.
    void ShowAni();
    /// The in-level exit button: tells the reward layer the level is left.
    void ExitGame();
};

}  // namespace lumo
