#pragma once
// The reward layer's steps in the start-up sequence: the lucky bag hidden at the start, the
// host's reward-window requests answered with the reward popup, the balance refreshed whenever
// a popup closes (on the first launch the daily check-in waits for that), and the refresh run
// by every user info after the game scene was requested.

#include <cstddef>
#include <deque>
#include <string>

#include "sdk/base/StartupHooks.h"

namespace lumo {

class LumoRewardStartup {
  public:
    /// Wires the reward layer's own callbacks (wallet speed-up, check-in popup). Called once
    /// before the start-up scene starts.
    static void Install();
    /// The start-up sequence's steps (LoadingController's hooks): the ones below, and the daily
    /// check-in's test aid once the game scene was requested.
    static StartupHooks Hooks();

    /// First step of the sequence: the host's lucky bag hidden.
    static void AtSequenceStart();
    /// Before the host connection starts: the reward-window callback and the popup's
    /// balance-updated callback.
    static void BeforeInitialize();
    /// A reward popup closed (its balance-updated callback): refresh the balance; after the
    /// first launch's first popup also the daily check-in the game scene's timer skipped.
    static void OnRewardPopupClosed();
    /// The host asks for the reward window: refresh the balance, then the popup for
    /// `rewardCashAmount` ZED as a doubled reward not yet obtained. The format is not used.
    /// While the reward popup is open (its video perhaps playing) the new one waits and opens
    /// when it closes, rather than replacing it.
    static void OnShowRewardWindow(int rewardCashAmount, const std::string& rewardCashFormat);
    /// Every later user info: refresh the balance, show or hide the header by fake mode
    /// (UpdateFake), and with the game scene's timer up, hide the lucky bag in fake mode and
    /// place it otherwise.
    static void RefreshAfterUserInfo();

    /// At most this many host reward windows wait for the open popup; more are logged and
    /// dropped (a host that sends that many at once is broken).
    static constexpr size_t kMaxWaitingWindows = 16;

  private:
    static inline bool checkInWaitsForPopup_ = false;
    static inline std::deque<int> waitingWindows_;
};

}  // namespace lumo
