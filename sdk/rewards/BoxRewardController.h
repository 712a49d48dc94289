#pragma once
// Entry of the treasure-box popup (see BoxReward).

#include <functional>

namespace lumo {

class BoxRewardController {
  public:
    /// Called with 2 when the player refuses a box; does nothing unless replaced.
    static inline std::function<void(int status)> balanceUpdatedCallback = [](int) {};

    /// Creates the window from the resource "BoxReward" if none exists and shows it;
    /// `isNewbGuide` shows the newbie box (no video, no close button). A regular box pays the
    /// reward of playing level `level`, the level won, whatever is played when it is opened.
    static void OnShow(bool isNewbGuide, int level);
    /// The same for the playing level read now.
    static void OnShow(bool isNewbGuide);
    /// Replaces balanceUpdatedCallback (an empty function becomes a do-nothing one).
    static void SetBalanceUpdatedCallback(std::function<void(int status)> callback);
    /// Creates the window if none exists.
    static void InstanceCheck();
};

}  // namespace lumo
