#pragma once
// The reward layer's steps in the start-up sequence: the lucky bag hidden at the start, the
// host's reward-window requests answered with the reward popup, the balance refreshed whenever
// a popup closes (on the first launch the daily check-in waits for that), and the refresh run
// by every user info after the game scene was requested.

#include <string>

namespace lumo {

class LumoRewardStartup {
  public:
    /// Fills the start-up sequence's slots (LoadingController) with the steps below. Called once
    /// before the start-up scene starts.
    static void Install();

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
    static void OnShowRewardWindow(int rewardCashAmount, const std::string& rewardCashFormat);
    /// Every later user info: refresh the balance, show or hide the header by fake mode
    /// (UpdateFake), and with the game scene's timer up, hide the lucky bag in fake mode and
    /// place it otherwise.
    static void RefreshAfterUserInfo();

  private:
    static inline bool checkInWaitsForPopup_ = false;
};

}  // namespace lumo
