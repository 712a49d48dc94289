#include "sdk/newbwithdraw/NewbWithdraw.h"

#include "sdk/newbwithdraw/NewbWithdrawLocalPrefsConstants.h"
#include "sdk/newbwithdraw/NewbWithdrawLocalPrefsManager.h"

namespace lumo {

void NewbWithdraw::IncrTaskProgress(int taskId, int incrBy, bool accumulate) {
    const std::string key = NewbWithdrawLocalPrefsConstants::TaskCountKey(taskId);
    const int value =
        accumulate ? NewbWithdrawLocalPrefsManager::GetIntData(key, 0) + incrBy : incrBy;
    NewbWithdrawLocalPrefsManager::SetIntData(key, value);
}

}  // namespace lumo
