/*
 * Drives one task row of the withdraw window: it shows the task for the selected day and handles
 * the presses on its buttons. Init binds the row's children once and fixes which task the row
 * stands for; SetContent then refills it for each day shown. A claim is stored first, and only
 * then is the popup shown, with the row's refresh left in the update callback.
 */
#include "sdk/newbwithdraw/TaskElement.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/Widgets.h"
#include "sdk/base/LumoAppInteraction.h"
#include "sdk/newbwithdraw/NewbWithDrawRewardUIWindow.h"
#include "sdk/newbwithdraw/NewbWithdraw.h"
#include "sdk/newbwithdraw/NewbWithdrawLocalization.h"
#include "sdk/newbwithdraw/NewbWithdrawTaskRules.h"
#include "sdk/newbwithdraw/NewbWithdrawUIWindow.h"

namespace lumo {
namespace {

using Tables = NewbWithdrawLocalization;
using Rules = NewbWithdrawTaskRules;

// Gives null when the child or its component is missing; the absent child is also logged. Callers
// check the pointer, so an incomplete row still shows its other parts.
template <class T>
T* childComponent(engine::GameObject& row, const char* name) {
    engine::GameObject* child = row.findChild(name);
    if (!child) engine::log().error("newbie withdraw: a task row lacks {}", name);
    return child ? child->getComponent<T>() : nullptr;
}

}  // namespace

void TaskElement::SetUpdateRewardCallback(UpdateRewardCallback callback) {
    // A null callback is replaced by an empty one, so the stored callback can be called without a
    // check.
    updateRewardCallback = callback ? std::move(callback) : UpdateRewardCallback([] {});
}

void TaskElement::Init(int tags) {
    tags_ = tags;
    engine::GameObject& row = gameObject();
    TaskDesText = childComponent<engine::Text>(row, "TaskDesTxt");
    ProgressBuffText = childComponent<engine::Text>(row, "ProgressBuffTxt");
    GoButton = childComponent<engine::Button>(row, "GoButton");
    GetButton = childComponent<engine::Button>(row, "GetButton");
    DoneGameObect = row.findChild("DoneButton");
    StatusText = childComponent<engine::Text>(row, "StatusTxt");
    // Each kind of task has its own picture.
    if (engine::GameObject* icon = row.findChild("Icon"))
        if (auto* image = icon->getComponent<engine::Image>())
            image->sprite = "NewbieTask" + std::to_string(tags);
    if (GoButton) ui::OnClick(*GoButton, *this, &TaskElement::GoPlayTask);
    if (GetButton) ui::OnClick(*GetButton, *this, &TaskElement::GetReward);
    // The position in this list is the status number: 0 go, 1 claim, 2 done. Missing objects stay
    // in as null so that the others keep their numbers.
    TaskButtonObjectList = {GoButton ? &GoButton->gameObject() : nullptr,
                            GetButton ? &GetButton->gameObject() : nullptr, DoneGameObect};
}

void TaskElement::SetContent(int SelectDay) {
    DayIndex = SelectDay;
    const Rules::TaskView view = Rules::Evaluate(SelectDay, tags_);
    // The description takes the target, the shown progress and the target again: with 2 of 3 done,
    // the arguments are 3, 2, 3.
    if (TaskDesText)
        TaskDesText->text = Tables::Format(
            Tables::Entry(Tables::TaskDesList, tags_),
            {std::to_string(view.target), std::to_string(view.shown), std::to_string(view.target)});
    if (ProgressBuffText)
        ProgressBuffText->text =
            Tables::Format(Tables::Entry(Tables::RewardDesList, 0), view.points);
    // Read after Evaluate, which may just have stored a 1. A task whose counter has reached its
    // running target thus shows the claim button in this same pass.
    task_status = Rules::ReadStatus(SelectDay, tags_);
    for (size_t i = 0; i < TaskButtonObjectList.size(); ++i)
        if (engine::GameObject* object = TaskButtonObjectList[i])
            object->setActive(static_cast<int>(i) == task_status);
    if (StatusText) StatusText->text = Tables::Entry(Tables::TaskButtunStatusList, task_status);
}

void TaskElement::GoPlayTask() {
    if (NewbWithdrawUIWindow* window = NewbWithdrawUIWindow::Instance) window->Close();
    // Passes the status from the last SetContent; it is not read again here.
    NewbWithdraw::newbWithdrawClickTaskButtonCallback(tags_, task_status);
}

void TaskElement::GetReward() {
    // The day and task are copied at the press, since the row can be refilled for another day
    // before the callback runs.
    const int day = DayIndex;
    const int task = tags_;
    // The points and status 2 are stored together at the press: a second press, or a restart
    // while the popup shows, finds the task claimed and gains nothing.
    if (Rules::ReadStatus(day, task) != Rules::STATUS_CLAIMABLE) return;
    // The name is the day followed by a 1, so day 3 ends in "_day_31". It is logged before the
    // claim, so a claim that could not be stored is logged too.
    LumoAppInteraction::GameLogEvent(
        "custom_click_newbwithdraw_task_day_" + std::to_string(day) + "1", "");
    const int points = Rules::Claim(day, task);
    if (points < 0) return;
    engine::Ref<TaskElement> self(this);
    // Installed before the popup is shown, so the refresh is ready by then. The row is set to
    // claimed first; SetContent then refreshes progress, tabs and rows, and makes the claimed day
    // the selected one again.
    SetUpdateRewardCallback([self, day] {
        TaskElement* row = self.get();
        if (!row) return;
        if (row->GetButton) row->GetButton->gameObject().setActive(false);
        if (row->DoneGameObect) row->DoneGameObect->setActive(true);
        if (row->StatusText)
            row->StatusText->text =
                Tables::Entry(Tables::TaskButtunStatusList, Rules::STATUS_CLAIMED);
        if (NewbWithdrawUIWindow* window = NewbWithdrawUIWindow::Instance) window->SetContent(day);
    });
    if (!NewbWithDrawRewardUIWindow::Instance) {
        RewardWindow::Instantiate(gameObject().engine(),
                                  NewbWithDrawRewardUIWindow::ResourceName());
    }
    // Instance is read again because the instantiation above may not have produced a popup. The
    // points are already stored, so without one only the refresh remains to be done.
    if (NewbWithDrawRewardUIWindow* popup = NewbWithDrawRewardUIWindow::Instance) {
        popup->OnShow(points);
    } else {
        engine::log().error("newbie withdraw: no reward popup; the row is updated at once");
        // Copied before the reset, which would otherwise destroy it, and called after it, so that
        // a callback installed during the call is not wiped.
        auto complete = updateRewardCallback;
        SetUpdateRewardCallback(nullptr);
        complete();
    }
}

}  // namespace lumo
