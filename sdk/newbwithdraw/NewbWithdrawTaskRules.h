#pragma once
// The rules that turn the task counters and the programme's tables into what the windows show:
// a task's running target, shown progress and status for a day, the red dot of a day tab,
// claiming a task and the one-time withdrawal. Plain functions over the store, so tests drive
// them without a window.

namespace lumo {

class NewbWithdrawTaskRules {
  public:
    static constexpr int STATUS_NOT_DONE = 0;
    static constexpr int STATUS_CLAIMABLE = 1;
    static constexpr int STATUS_CLAIMED = 2;
    /// The withdraw progress is full at this many points.
    static constexpr int FULL_PROGRESS = 100;

    /// What a task row shows for a day.
    struct TaskView {
        int target = 0;   ///< the day's own target (c)
        int shown = 0;    ///< shown progress, 0 .. target
        int status = 0;   ///< the stored status after the check
        int points = 0;   ///< the task's points for the day
        int running = 0;  ///< running target R over days 0 .. day
        int counter = 0;  ///< the task's lifetime counter
    };

    /// The stored status of (`day`, `taskId`); a value outside 0..2 reads as 0 (logged).
    static int ReadStatus(int day, int taskId);
    /// The lifetime counter of `taskId`.
    static int ReadCounter(int taskId);
    /// Stored withdraw progress points.
    static int ReadProgress();
    /// True once the newbie withdrawal was made.
    static bool IsWithdrawn();

    /// Running target of `taskId` over days 0 .. `day`: a non-zero target kind adds the day's
    /// target, a zero kind replaces the total by it.
    static int RunningTarget(int day, int taskId);
    /// Target, shown progress and status of (`day`, `taskId`); a status of 0 becomes 1 (stored)
    /// once the counter reaches the running target.
    static TaskView Evaluate(int day, int taskId);
    /// Whether the tab of `day` carries a red dot while the programme is on `currentDay`: some
    /// task of that day has reached its target and is not yet claimed.
    static bool HasRedPoint(int day, int currentDay, int taskCount);

    /// Claims (`day`, `taskId`): adds its points to the withdraw progress and stores status 2
    /// in one transaction, and returns the points. A quit while the claim popup shows can then
    /// neither lose the points nor let the task pay again. A task that is not claimable gains
    /// nothing: the result is -1 (so is a claim the store could not record).
    static int Claim(int day, int taskId);

    /// Whether the withdraw button acts: the progress has reached 100.
    static bool ProgressFull() { return ReadProgress() >= FULL_PROGRESS; }
    /// Makes the one-time withdrawal: true (and the flag stored) only the first time, with the
    /// progress full.
    static bool MakeWithdrawal();
};

}  // namespace lumo
