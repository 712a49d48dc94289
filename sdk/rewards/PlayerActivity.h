#pragma once
// What the cash path sees the player do that the programmes built on it count (the newbie
// withdraw's tasks): a rewarded video watched to its end, a level won. The cash path reports;
// a programme above it listens, registering at start-up, so the cash path calls nothing above
// itself.

#include <functional>

namespace lumo {

class PlayerActivity {
  public:
    struct Listeners {
        /// A rewarded video of the cash path (doubling, box, check-in, speed-up) was watched.
        std::function<void()> rewardVideoWatched = [] {};
        /// Level `level` (1 and up) was won; told inside the step that takes the win.
        std::function<void(int level)> levelWon = [](int) {};
    };

    /// Replaces the listeners (an empty member becomes a do-nothing one).
    static void Listen(Listeners listeners);
    /// Back to listeners that do nothing (tests).
    static void Reset();

    static void RewardVideoWatched();
    static void LevelWon(int level);

  private:
    static Listeners listeners_;
};

}  // namespace lumo
