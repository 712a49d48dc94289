#pragma once
// The newbie withdraw programme's entry class. The puzzle and the reward layer report the
// player's activity through IncrTaskProgress; it also opens the programme's windows and holds
// their two callbacks.

#include <functional>

namespace engine {
class TemplateRegistry;
}

namespace lumo {

/// A row's go button was pressed: (task id, the row's stored status).
using NewbWithdrawTaskButtonCallback = std::function<void(int taskId, int btnStatus)>;
/// The withdraw button was pressed with the progress full; `isGetCash` is false once the
/// withdrawal was already made.
using NewbWithdrawClickGetCashButtonCallback = std::function<void(bool isGetCash)>;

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

    /// Opens the newbie withdraw window (made on first use), unless in fake mode or after the
    /// withdrawal. Reports "custom_click_newbwithdraw_button".
    static void OnShow();
    /// Opens the developer panel (made on first use); only in the "debug" environment.
    static void OnLoadTaskPanelDev();
    /// Registers the programme's window templates: "en/..." and "cn/..." of the window and
    /// of the reward popup, and "TaskPanelDev".
    static void RegisterTemplates(engine::TemplateRegistry& templates);
    /// Joins the cash path (at start-up): counts its rewarded videos and level wins as tasks,
    /// and puts the programme's entry into the header.
    static void JoinCashPath();
    /// Adds the window gallery's samples: the window on day 0, on day 3 with claimable tasks,
    /// at 130 points, and the claim popup.
    static void AddGalleryEntries();

    /// Invoked by a row's go button; does nothing until replaced.
    static inline NewbWithdrawTaskButtonCallback newbWithdrawClickTaskButtonCallback = [](int,
                                                                                          int) {};
    /// Invoked by the withdraw button at full progress; does nothing until replaced.
    static inline NewbWithdrawClickGetCashButtonCallback newbWithdrawClickGetCashButtonCallback =
        [](bool) {};

    /// Replace the two callbacks (an empty function becomes a do-nothing one).
    static void SetNewbWithdrawTaskButtonCallback(NewbWithdrawTaskButtonCallback callback);
    static void SetNewbWithdrawClickGetCashButtonCallback(
        NewbWithdrawClickGetCashButtonCallback callback);
};

}  // namespace lumo
