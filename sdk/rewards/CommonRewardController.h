#pragma once
// The one exit of every cash reward (level win, box, daily check-in, the host's reward window,
// the lucky-draw win): opens the reward popup for an amount in ZED.

#include <functional>
#include <string>

#include "sdk/api/ApiResponse.h"

namespace lumo {

class CommonRewardController {
  public:
    /// Run every time the popup closes; does nothing until the start-up wiring sets it.
    static inline std::function<void()> balanceUpdatedCallback = [] {};

    /// The server's answer to the credit of an amount that OnShow was asked to obtain.
    using Settled = std::function<void(const ApiResponse& response)>;

    /// Opens the popup for `cashAmountZED` (ZED). Nothing in fake mode or for an amount of 0 or
    /// less. With `obtain` the popup first credits the amount on the server and opens only
    /// once the server confirmed it (ApiResponse::Success); a failed credit is logged with the
    /// amount and the reason and opens nothing, as nothing was credited. `settled` then learns
    /// which it was (the payer keeps its reward pending on a failure). Without `obtain` the
    /// server credited already and the popup opens at once. A popup that is open takes the
    /// new amount (one window, reused). Returns at once.
    static void OnShow(int cashAmountZED, bool isDouble, bool obtain, Settled settled = nullptr);
    /// Opens the popup with the free text `content` instead of an amount.
    static void OnContentShow(const std::string& content);
    /// Replaces balanceUpdatedCallback (an empty function becomes a do-nothing one).
    static void SetBalanceUpdatedCallback(std::function<void()> callback);
    /// Creates the window from the resource "CommonReward" if none exists.
    static void InstanceCheck();
    /// The withdraw limit of the popup in ZED: 50000 hundredths for "in", 10000 otherwise.
    static int CreateWithdrawLimitZED();
};

}  // namespace lumo
