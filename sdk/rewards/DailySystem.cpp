/*
 * Works out which days of the check-in cycle are pending and changes the collected day in the
 * store. Because one number stands for all collected days, taking a day also counts the lower ones
 * as taken, so days have to be collected oldest first, as nextReward names them. Collect and
 * Uncollect each check and write inside one store transaction.
 */
#include "sdk/rewards/DailySystem.h"

#include "engine/core/Log.h"
#include "sdk/base/ArchiveStore.h"
#include "sdk/base/LumoArchiveController.h"

namespace lumo {

RewardStatus DailySystem::Availability(int reached, int collected) {
    RewardStatus status;
    for (int day = 1; day <= kDays; ++day) {
        if (day <= collected || day > reached) continue;
        if (status.leftNum == 0) status.nextReward = day;
        ++status.leftNum;
    }
    return status;
}

RewardStatus DailySystem::GetRewardAvailable() {
    return Availability(LumoArchiveController::GetLoginTimes(),
                        LumoArchiveController::GetDailyRewardGetTimes());
}

int DailySystem::ItemStatus(int day, int reached, int collected) {
    if (reached < day) return kNotReached;
    if (collected < day) return kPending;
    return kCollected;
}

int DailySystem::RewardCashAmount(int day) {
    if (day < 1 || day > static_cast<int>(dailyRewardAmount.size())) return 0;
    return dailyRewardAmount[static_cast<size_t>(day - 1)];
}

bool DailySystem::Collect(int day, int* previous,
                          const std::function<void(int previous)>& alongside) {
    bool collected = false;
    int before = 0;
    const bool stored = ArchiveStore::Transaction([&] {
        const int reached = LumoArchiveController::GetLoginTimes();
        const int got = LumoArchiveController::GetDailyRewardGetTimes();
        if (day < 1 || day > kDays || ItemStatus(day, reached, got) != kPending) return;
        LumoArchiveController::SetDailyRewardGetTimes(day);
        before = got;
        collected = true;
        // Runs inside the transaction, so what it writes to the store belongs to the same step as
        // the mark.
        if (alongside) alongside(got);
    });
    // The flag may be set although the transaction failed, so the store's answer is checked first.
    if (!stored) return false;
    if (!collected) engine::log().warn("daily check-in: day {} is not pending; not collected", day);
    if (collected && previous) *previous = before;
    return collected;
}

void DailySystem::Uncollect(int day, int previous) {
    ArchiveStore::Transaction([&] {
        // If day 3 was taken after day 2, the stored value is 3 and undoing day 2 leaves it alone.
        if (LumoArchiveController::GetDailyRewardGetTimes() != day) return;
        LumoArchiveController::SetDailyRewardGetTimes(previous);
    });
}

}  // namespace lumo
