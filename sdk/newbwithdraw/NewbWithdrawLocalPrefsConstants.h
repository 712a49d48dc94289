#pragma once
// The stored keys of the newbie withdraw programme (all integers; a missing key reads as 0).

#include <string>
#include <vector>

namespace lumo {

class NewbWithdrawLocalPrefsConstants {
  public:
    /// Start of the programme, Unix seconds (UTC).
    static constexpr const char* FIRST_LOGIN_TIME = "FIRST_LOGIN_TIME";
    /// Withdraw progress points, full at 100 (may exceed it).
    static constexpr const char* WITHDRAW_PROGRESS = "WITHDRAW_PROGRESS";
    /// 1 once the newbie withdrawal was made.
    static constexpr const char* IS_WITHDRAWED = "IS_WITHDRAWED";
    /// Prefix of a task's lifetime counter: "TASK_TYPE_COUNT_" + task id.
    static constexpr const char* TASK_TYPE_COUNT = "TASK_TYPE_COUNT_";
    /// Middle of a task status key: day index + "TASK_STATUS_" + task id.
    static constexpr const char* TASK_STATUS = "TASK_STATUS_";

    /// The counter key of `taskId` ("TASK_TYPE_COUNT_2").
    static std::string TaskCountKey(int taskId) { return TASK_TYPE_COUNT + std::to_string(taskId); }
    /// The status key of (`day`, `taskId`) ("3TASK_STATUS_1").
    static std::string TaskStatusKey(int day, int taskId) {
        return std::to_string(day) + TASK_STATUS + std::to_string(taskId);
    }

    /// The counter keys of task ids 0 .. count - 1, as last built by NewbWithdraw_Task_Type_List.
    static inline std::vector<std::string> Task_Type_List;
    /// Rebuilds Task_Type_List for `count` tasks.
    static void NewbWithdraw_Task_Type_List(int count) {
        Task_Type_List.clear();
        for (int id = 0; id < count; ++id) Task_Type_List.push_back(TaskCountKey(id));
    }
};

}  // namespace lumo
