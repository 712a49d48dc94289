/*
 * Decides from stored counters and the day tables whether a task is open, claimable or claimed,
 * and carries out claims and the withdrawal. Evaluate compares a counter with the running target
 * and stores the step to claimable; Claim accepts nothing but that stored status, so a task must
 * be evaluated before it can be claimed. Claimed points add up in the stored progress, which
 * MakeWithdrawal checks.
 */
#include "sdk/newbwithdraw/NewbWithdrawTaskRules.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"
#include "sdk/base/ArchiveStore.h"
#include "sdk/newbwithdraw/NewbWithdrawLocalPrefsConstants.h"
#include "sdk/newbwithdraw/NewbWithdrawLocalPrefsManager.h"
#include "sdk/newbwithdraw/NewbWithdrawLocalization.h"

namespace lumo {
namespace {

using K = NewbWithdrawLocalPrefsConstants;
using Prefs = NewbWithdrawLocalPrefsManager;
using Tables = NewbWithdrawLocalization;

// Sums are formed in 64 bits and pinned to the int range here, so a huge total stays at the limit
// instead of wrapping.
int clampToInt(long long value) {
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

}  // namespace

// An out-of-range value such as 7 is reported and treated as not done; the stored value itself is
// left as it is.
int NewbWithdrawTaskRules::ReadStatus(int day, int taskId) {
    const std::string key = K::TaskStatusKey(day, taskId);
    const int status = Prefs::GetIntData(key, 0);
    if (status < STATUS_NOT_DONE || status > STATUS_CLAIMED) {
        engine::log().warn("newbie withdraw: {} holds {}, no status; read as 0", key, status);
        return STATUS_NOT_DONE;
    }
    return status;
}

int NewbWithdrawTaskRules::ReadCounter(int taskId) {
    return Prefs::GetIntData(K::TaskCountKey(taskId), 0);
}

int NewbWithdrawTaskRules::ReadProgress() {
    return Prefs::GetIntData(K::WITHDRAW_PROGRESS, 0);
}

bool NewbWithdrawTaskRules::IsWithdrawn() {
    return Prefs::GetIntData(K::IS_WITHDRAWED, 0) == 1;
}

// Counters run over the programme's whole life, so targets of a nonzero kind pile up day by day,
// while kind 0 starts afresh with that day's own target. Targets 3, 4, 5 of nonzero kind give 12
// on day 2; if day 1 is kind 0, the result is 4 + 5 = 9.
int NewbWithdrawTaskRules::RunningTarget(int day, int taskId) {
    long long running = 0;
    for (int k = 0; k <= day; ++k) {
        if (Tables::TaskType(k, taskId) != 0)
            running += Tables::TaskValue(k, taskId);
        else
            running = Tables::TaskValue(k, taskId);
    }
    return clampToInt(running);
}

NewbWithdrawTaskRules::TaskView NewbWithdrawTaskRules::Evaluate(int day, int taskId) {
    TaskView view;
    view.status = ReadStatus(day, taskId);
    view.counter = ReadCounter(taskId);
    view.running = RunningTarget(day, taskId);
    view.target = Tables::TaskValue(day, taskId);
    view.points = Tables::RewardValue(day, taskId);
    const long long diff = static_cast<long long>(view.counter) - view.running;
    if (diff < 0) {
        // Shows the part that belongs to this day. With a day target of 4 and a running target of
        // 7, a counter of 5 gives 4 - 2 = 2, and a counter of 2 gives -1, shown as 0.
        view.shown = clampToInt(std::max<long long>(0, view.target + diff));
    } else {
        view.shown = view.target;
        // This read also writes: reaching the target stores claimable. Testing for not done keeps
        // a claimed task from becoming claimable again.
        if (view.status == STATUS_NOT_DONE) {
            Prefs::SetIntData(K::TaskStatusKey(day, taskId), STATUS_CLAIMABLE);
            view.status = STATUS_CLAIMABLE;
        }
    }
    return view;
}

bool NewbWithdrawTaskRules::HasRedPoint(int day, int currentDay, int taskCount) {
    // A day still to come gets no dot, even if its targets are already met.
    if (currentDay < day) return false;
    for (int t = 0; t < taskCount; ++t) {
        const int counter = ReadCounter(t);
        long long target = 0;
        if (Tables::TaskType(day, t) != 0) {
            for (int k = 0; k <= day; ++k) target += Tables::TaskValue(k, t);
        } else {
            target = Tables::TaskValue(day, t);
        }
        // Compares the counter itself instead of relying on a stored claimable status, so a task
        // that Evaluate has not visited yet still counts.
        if (counter >= target && ReadStatus(day, t) != STATUS_CLAIMED) return true;
    }
    return false;
}

int NewbWithdrawTaskRules::Claim(int day, int taskId) {
    // Stays -1 unless the claim goes through, which lets the caller tell a refusal from a reward
    // of 0 points.
    int points = -1;
    const bool stored = ArchiveStore::Transaction([&] {
        // Read inside the transaction: another process on the same store cannot claim between.
        if (ReadStatus(day, taskId) != STATUS_CLAIMABLE) return;
        points = Tables::RewardValue(day, taskId);
        // Points and status change in one transaction, so they belong together: 38 stored points
        // and a reward of 4 become 42 as the task turns claimed.
        Prefs::SetIntData(K::WITHDRAW_PROGRESS,
                          clampToInt(static_cast<long long>(ReadProgress()) + points));
        Prefs::SetIntData(K::TaskStatusKey(day, taskId), STATUS_CLAIMED);
    });
    // By now `points` may already hold the reward, so a failed store has to return -1 explicitly.
    if (!stored) {
        engine::log().error("newbie withdraw: the claim of day {} task {} was not stored", day,
                            taskId);
        return -1;
    }
    if (points < 0)
        engine::log().info("newbie withdraw: day {} task {} is not claimable now", day, taskId);
    return points;
}

// Returns true just for the call that sets the flag; later calls find it set and return false. The
// progress points are not reduced.
bool NewbWithdrawTaskRules::MakeWithdrawal() {
    if (!ProgressFull() || IsWithdrawn()) return false;
    Prefs::SetIntData(K::IS_WITHDRAWED, 1);
    return true;
}

}  // namespace lumo
