#pragma once
// The four tables that define the newbie withdraw programme: the text table of the language
// folder ("en/NewbWithdrawDes" or "cn/NewbWithdrawDes") and the three integer tables shared by
// every language (targets, points, target kinds; line = day index, field = task id).
// Loaded when the main window is created; process-wide.

#include <map>
#include <string>
#include <vector>

namespace lumo {

class NewbWithdrawLocalization {
  public:
    using ValueTable = std::map<int, std::map<int, int>>;

    /// Every row of the text table, without each line's leading label.
    static inline std::vector<std::vector<std::string>> TotalDesList;
    /// Row 0: one label per day tab.
    static inline std::vector<std::string> DaysInfoList;
    /// Row 1: one description format per task ({0} target, {1} shown progress, {2} target).
    static inline std::vector<std::string> TaskDesList;
    /// Row 2: entry 0 is the points label format ({0} points).
    static inline std::vector<std::string> RewardDesList;
    /// Row 3: the status caption by task status (0 go, 1 claim, 2 done).
    static inline std::vector<std::string> TaskButtunStatusList;
    /// Row 4 (row 7 for India): the main window's fixed captions, in slot order.
    static inline std::vector<std::string> NewbWithdrawUIWindowTextList;
    /// Row 5 (row 8 for India): popup title, gained-points format, missing-points format,
    /// obtain caption.
    static inline std::vector<std::string> NewbWithdrawRewardUIWindowTextList;
    /// Row 6: toast for a future day, toast for the withdrawal.
    static inline std::vector<std::string> NewbWithdrawToastTipList;

    static inline ValueTable newbWithDrawTaskValueDictionary;
    static inline ValueTable newbWithDrawRewardValueDictionary;
    static inline ValueTable newbWithDrawTaskTypeDictionary;

    /// The language folder: "en" for the overseas deployment, "cn" otherwise.
    static std::string LanguageFolder();
    /// Loads the text table of the current folder and the three integer tables. Loading again
    /// leaves the tables as one load would. A missing resource leaves its tables empty (logged).
    static void ReadDesInfo();
    /// Loads the integer table at `path` into `table` (replacing its contents). A field that is
    /// not a decimal integer reads as 0 and is logged.
    static void ReadValueInfo(const std::string& path, ValueTable& table);

    /// Splits a text table into rows of fields after each line's label (no quoting).
    static std::vector<std::vector<std::string>> ParseTextTable(const std::string& text);
    /// Parses an integer table (line feeds between lines, commas between fields).
    static ValueTable ParseValueTable(const std::string& text, const std::string& what);

    /// The entry `index` of `list`, or an empty text when the table lacks it (logged).
    static std::string Entry(const std::vector<std::string>& list, int index);
    /// The value of (`day`, `taskId`) in `table`, or 0 when the table lacks it.
    static int Value(const ValueTable& table, int day, int taskId);
    /// The target count, the points and the target kind of (`day`, `taskId`).
    static int TaskValue(int day, int taskId) {
        return Value(newbWithDrawTaskValueDictionary, day, taskId);
    }
    static int RewardValue(int day, int taskId) {
        return Value(newbWithDrawRewardValueDictionary, day, taskId);
    }
    static int TaskType(int day, int taskId) {
        return Value(newbWithDrawTaskTypeDictionary, day, taskId);
    }
    /// Number of day tabs and of task rows (entries of rows 0 and 1).
    static int DayCount() { return static_cast<int>(DaysInfoList.size()); }
    static int TaskCount() { return static_cast<int>(TaskDesList.size()); }

    /// Replaces "{0}", "{1}", ... in `format` by `args`; other braces stay as they are.
    static std::string Format(const std::string& format, const std::vector<std::string>& args);
    static std::string Format(const std::string& format, int a) {
        return Format(format, {std::to_string(a)});
    }

    /// Empties every table (tests).
    static void Clear();
};

}  // namespace lumo
