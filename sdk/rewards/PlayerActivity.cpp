/*
 * Holds one set of listeners and forwards each report to the matching one; Listen replaces the
 * whole set.
 */
#include "sdk/rewards/PlayerActivity.h"

namespace lumo {

PlayerActivity::Listeners PlayerActivity::listeners_;

void PlayerActivity::Listen(Listeners listeners) {
    // Calling an empty std::function throws, so filling the gaps here lets the report functions
    // call without a check.
    if (!listeners.rewardVideoWatched) listeners.rewardVideoWatched = [] {};
    if (!listeners.levelWon) listeners.levelWon = [](int) {};
    listeners_ = std::move(listeners);
}

void PlayerActivity::Reset() {
    listeners_ = Listeners{};
}

void PlayerActivity::RewardVideoWatched() {
    // A copy: a listener may replace the listeners.
    auto listener = listeners_.rewardVideoWatched;
    listener();
}

void PlayerActivity::LevelWon(int level) {
    auto listener = listeners_.levelWon;
    listener(level);
}

}  // namespace lumo
