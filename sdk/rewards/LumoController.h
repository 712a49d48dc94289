#pragma once
// The level hooks and ad gates of the reward layer. The puzzle calls them at fixed points; they
// report the level to the host, advance the newbie tasks, ask for a rating, grant the level
// reward or open a box, and decide which ads the host is asked for. Every level number here is
// the playing level number.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sdk/rewards/AdChannel.h"
#include "sdk/rewards/LumoGameUtils.h"

namespace lumo {

struct ApiResponse;

class LumoController {
  public:
    /// A level has started (level flow): "gameEnterLevel" with the playing level.
    static void OnLevelEnter();
    /// The board of a level has just been completed (level flow), one second before the
    /// complete page: stores the win of the playing level as pending, so that a quit before the
    /// page does not lose its win step, and returns that level for OnLevelWin.
    static int OnLevelCompleted();
    /// The level complete page is shown (level flow): the win sequence for playing level
    /// `level`, captured when the board was completed. Its first step, in one transaction, takes
    /// the pending win and stores what the win earned (the level reward, a box, the newbie box)
    /// as pending, with the newbie task counts and rating flags; it runs once per win. Returns
    /// at once; the reward request and the one-second delays complete later on the main thread.
    static void OnLevelWin(int level);
    /// The win sequence for the playing level read now.
    static void OnLevelWin();
    /// The pending rewards an earlier launch left, read when the game scene starts.
    struct EarlierRewards {
        std::vector<int> wins;
        std::vector<int> levelRewards;
        std::vector<int> boxRewards;
        std::vector<int> boxes;
        bool newbieBox = false;
    };
    static EarlierRewards ReadPendingRewards();
    /// What an earlier launch left pending runs once. A win whose step never ran runs it; a
    /// level or box reward not yet answered is asked for again; a box or newbie box not yet
    /// opened is offered again (one window at a time; the rest at a later launch). Only records
    /// of `earlier` that are still pending are taken up, so a win of this launch is never run
    /// twice. In fake mode only the wins run; the rewards wait.
    static void ResumePendingRewards(const EarlierRewards& earlier);
    /// The same for the records stored now.
    static void ResumePendingRewards();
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
    static void RequestLevelReward(int level);
    static void OnLevelRewardResponse(const ApiResponse& response);
};

}  // namespace lumo
