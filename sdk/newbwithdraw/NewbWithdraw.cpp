#include "sdk/newbwithdraw/NewbWithdraw.h"

#include <algorithm>
#include <limits>

#include "sdk/newbwithdraw/NewbWithdrawLocalPrefsConstants.h"
#include "sdk/newbwithdraw/NewbWithdrawLocalPrefsManager.h"

namespace lumo {

void NewbWithdraw::IncrTaskProgress(int taskId, int incrBy, bool accumulate) {
    const std::string key = NewbWithdrawLocalPrefsConstants::TaskCountKey(taskId);
    // A counter stops at the ends of the integer range instead of wrapping round.
    const long long value =
        accumulate
            ? static_cast<long long>(NewbWithdrawLocalPrefsManager::GetIntData(key, 0)) + incrBy
            : incrBy;
    NewbWithdrawLocalPrefsManager::SetIntData(
        key, static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                                    std::numeric_limits<int>::max())));
}

void NewbWithdraw::SetNewbWithdrawTaskButtonCallback(NewbWithdrawTaskButtonCallback callback) {
    newbWithdrawClickTaskButtonCallback =
        callback ? std::move(callback) : NewbWithdrawTaskButtonCallback([](int, int) {});
}

void NewbWithdraw::SetNewbWithdrawClickGetCashButtonCallback(
    NewbWithdrawClickGetCashButtonCallback callback) {
    newbWithdrawClickGetCashButtonCallback =
        callback ? std::move(callback) : NewbWithdrawClickGetCashButtonCallback([](bool) {});
}

}  // namespace lumo
