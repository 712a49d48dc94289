#pragma once
// The hint button's idle glow: it shows when the player has been idle for ten seconds during a
// level, and goes when a line is touched. Also reports leaving a level.

#include "engine/scene/GameObject.h"
#include "engine/scene/SoleInstance.h"

namespace lumo {

class HintButtonController : public engine::SoleInstance<HintButtonController> {
  public:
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

    /// Hears the screen switches: leaving the game screen leaves the level.
    void awake() override;
    void onEnable() override;
    void update(float dt) override;

    /// A level starts: the glow is armed.
    void GameStart();
    /// The level ends: the glow is disarmed.
    void GameExit();
    /// Hides the glow and restarts the idle time.
    void HideAni();
    /// Shows the glow until the next HideAni.
    void ShowAni();
    /// The level is left (the exit button, the back key, the complete popup's level list):
    /// tells the reward layer once per level start.
    void ExitGame();

  private:
    // Set by GameStart, cleared when the exit is reported.
    bool exitPending_ = false;
};

}  // namespace lumo
