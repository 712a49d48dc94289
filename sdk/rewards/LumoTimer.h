#pragma once
// The game scene's timer: when the current level started (or was restarted) and when the
// player last acted (the hint glow and the replay interstitial read it). When the game scene
// starts it runs the daily check-in check (not on the first launch), shows the banner, places
// the lucky bag and, once signed in, resumes the rewards an earlier launch left pending.

#include <functional>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/SoleInstance.h"
#include "sdk/rewards/DailyCheckIn.h"
#include "sdk/rewards/LumoController.h"
#include "sdk/rewards/LumoGameUtils.h"

namespace lumo {

class LumoTimer : public engine::SoleInstance<LumoTimer> {
  public:
    /// Objects made active when the timer is created (set in the scene).
    std::vector<engine::ObjectRef> initedPages;
    /// False for a timer outside the game scene (a level played on its own): it only keeps the
    /// two times, with no check-in, banner or lucky bag when it starts.
    bool gameSceneStart = true;

    /// The daily check-in check, run when the game scene starts on a launch that is not the
    /// first and after the first launch's first reward popup: DailyCheckIn::DailyCheck (tests
    /// may replace it).
    static inline std::function<void()> dailyCheck = [] { DailyCheckIn::DailyCheck(); };

    /// Activates `initedPages`.
    void awake() override;
    /// The daily check-in check (unless this is the first launch), the game scene's banner,
    /// SetLuckyBag(), then ResumePendingRewardsWhenSignedIn().
    void start() override;
    /// LumoController::ResumePendingRewards, for the records read when the scene started, once
    /// a token is there; looked for again every kSignInWaitSeconds (unscaled) while this timer
    /// lives.
    void ResumePendingRewardsWhenSignedIn();
    static constexpr float kSignInWaitSeconds = 0.25f;

    /// Shows the lucky bag at row 0 and column 0.84; on iOS 0.8 on displays taller than
    /// 1.787037 x their width and 0.77 on others.
    static void SetLuckyBag();
    /// The column fraction SetLuckyBag uses.
    static float LuckyBagColumnPercent();

    /// The level starts (or restarts) now.
    void StartGame() { _gameStartTime = LumoGameUtils::Now(); }
    /// The player acts now.
    void GameOpt() { _gameOptTime = LumoGameUtils::Now(); }
    LumoGameUtils::DateTime GetStartTime() const { return _gameStartTime; }
    LumoGameUtils::DateTime GetLastOptTime() const { return _gameOptTime; }

  private:
    LumoController::EarlierRewards earlierRewards_;
    LumoGameUtils::DateTime _gameStartTime = LumoGameUtils::Now();
    LumoGameUtils::DateTime _gameOptTime = LumoGameUtils::Now();
};

}  // namespace lumo
