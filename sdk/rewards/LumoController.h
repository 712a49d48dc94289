#pragma once
// The level hooks and ad gates of the reward layer. The puzzle calls them at fixed points; they
// report the level to the host, advance the newbie tasks, ask for a rating, grant the level
// reward or open a box, and decide which ads the host is asked for. Every level number here is
// the playing level number.

#include <functional>
#include <optional>
#include <string>

#include "sdk/rewards/AdChannel.h"
#include "sdk/rewards/LumoGameUtils.h"

namespace lumo {

struct ApiResponse;

class LumoController {
  public:
    /// A level has started (level flow): "gameEnterLevel" with the playing level.
    static void OnLevelEnter();
    /// The level complete page is shown (level flow): the win sequence. Returns at once; the
    /// reward request and the one-second delays complete later on the main thread.
    static void OnLevelWin();
    /// The player leaves a level: "gameExitLevel" with the playing level.
    static void OnLevelExit();

    /// Asks the host for an interstitial on `channel` unless the playing level is at or below
    /// remote_game_interstitial_until_level, or the last request was at most
    /// remote_interstitial_ad_interval whole seconds ago. A request that passes is remembered
    /// whether or not the host shows an ad. Remote values are read at each call.
    static void GameShowInterstitialAd(const std::string& channel);
    static void GameShowInterstitialAd(AdChannel channel);
    /// The banner with `status` (1 show, 0 hide), or hidden when remote_unity_show_banner is 0;
    /// the host is always called.
    static void GameToggleBanner(int status, const std::string& channel);
    /// The medium rectangle with `status` when remote_show_mrec is not 0; otherwise nothing.
    static void GameToggleMrec(int status, const std::string& channel);
    /// The lucky bag with `status` (always hidden in fake mode) at the given screen fractions.
    static void GameToggleLuckyBag(int status, float rowPercent, float columnPercent);
    /// Outside fake mode, a newbie winning the guide level (playing level 0) gets the newbie
    /// box at once.
    static void CheckNewbieReward();

    /// When an interstitial was last requested in this run (empty before the first).
    static std::optional<LumoGameUtils::DateTime> LastInterDateTime();
    /// Forgets the last request, as at process start.
    static void ClearLastInterDateTime();

  private:
    static void OnLevelRewardResponse(const ApiResponse& response);
};

}  // namespace lumo
