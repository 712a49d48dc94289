#pragma once
// The newbie withdraw programme's entry class. The puzzle and the reward layer report the
// player's activity through IncrTaskProgress; the windows join it with the programme's screens.

namespace lumo {

class NewbWithdraw {
  public:
    /// Task ids fed by the rest of the game.
    static constexpr int TASK_LEVELS_WON = 0;
    static constexpr int TASK_LEVEL_REACHED = 1;
    static constexpr int TASK_VIDEOS_WATCHED = 2;
    static constexpr int TASK_HINTS_USED = 3;

    /// With `accumulate` the stored counter of `taskId` grows by `incrBy`; without it the
    /// counter becomes `incrBy`. Any id is accepted; its key is created on first use.
    static void IncrTaskProgress(int taskId, int incrBy, bool accumulate);
};

}  // namespace lumo
