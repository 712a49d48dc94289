#pragma once
// The level hooks and ad gates of the reward layer. This part holds the interstitial gate and the
// call points of the level start, win and exit hooks; their reward work and the other gates
// join it with the reward layer.

#include <optional>
#include <string>

#include "sdk/rewards/AdChannel.h"
#include "sdk/rewards/LumoGameUtils.h"

namespace lumo {

class LumoController {
  public:
    /// Asks the host for an interstitial on `channel` unless the playing level is at or below
    /// remote_game_interstitial_until_level, or the last request was at most
    /// remote_interstitial_ad_interval whole seconds ago. A request that passes is remembered
    /// whether or not the host shows an ad.
    static void GameShowInterstitialAd(const std::string& channel);
    static void GameShowInterstitialAd(AdChannel channel);

    /// Asks the host to show (1) or hide (0) the medium rectangle on `channel` when
    /// remote_show_mrec is not 0; otherwise does nothing at all.
    static void GameToggleMrec(int status, const std::string& channel);

    /// A level has started and its board is set up (level flow). Logs the playing level.
    static void OnLevelEnter();
    /// The level complete page is shown (level flow). Logs the playing level.
    static void OnLevelWin();
    /// The player leaves a level by its exit button. Logs the playing level.
    static void OnLevelExit();

    /// When an interstitial was last requested in this run (empty before the first).
    static std::optional<LumoGameUtils::DateTime> LastInterDateTime();
    /// Forgets the last request, as at process start.
    static void ClearLastInterDateTime();
};

}  // namespace lumo
