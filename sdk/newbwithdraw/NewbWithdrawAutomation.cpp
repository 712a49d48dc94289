/*
 * Assembles one JSON snapshot of the programme from two sources. Stored values go in whether or
 * not a window is open, while timer, window and popup details come from their live instances and
 * turn null when there is nothing on show. Captions are taken from the widgets themselves, so a
 * script checks what is displayed rather than what the tables say. The driver command wraps the
 * same snapshot under one key.
 */
#include "sdk/newbwithdraw/NewbWithdrawAutomation.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "sdk/newbwithdraw/DayElement.h"
#include "sdk/newbwithdraw/NewbWithDrawRewardUIWindow.h"
#include "sdk/newbwithdraw/NewbWithdrawLocalPrefsConstants.h"
#include "sdk/newbwithdraw/NewbWithdrawLocalPrefsManager.h"
#include "sdk/newbwithdraw/NewbWithdrawTaskRules.h"
#include "sdk/newbwithdraw/NewbWithdrawUIWindow.h"
#include "sdk/newbwithdraw/TaskElement.h"
#include "sdk/newbwithdraw/Timing.h"

namespace lumo {
namespace {

// A widget that was not wired reads as an empty text, so a snapshot never fails on a missing
// label.
std::string textOf(const engine::Text* text) {
    return text ? text->text : "";
}

engine::Json windowState(NewbWithdrawUIWindow& window) {
    engine::Json tabs = engine::Json::array();
    for (DayElement* tab : window.DayElementList) {
        const engine::Vec2 scale = tab->gameObject().rect().scale;
        // Selection has no flag here; it is inferred from the tab's scale being exactly 1 on both
        // axes, so a change to how tabs are scaled also changes this answer.
        tabs.push_back({{"label", textOf(tab->dayText)},
                        {"selected", scale.x == 1.0f && scale.y == 1.0f},
                        {"grey", tab->dayText && tab->dayText->color == DayElement::kFutureColor},
                        {"redDot", tab->RedPoint && tab->RedPoint->activeSelf()}});
    }
    engine::Json tasks = engine::Json::array();
    for (TaskElement* row : window.TaskElementList)
        tasks.push_back({{"text", textOf(row->TaskDesText)},
                         {"points", textOf(row->ProgressBuffText)},
                         {"status", row->task_status},
                         {"caption", textOf(row->StatusText)}});
    return {{"selectedDay", window.CurrentSelectDay()},
            {"progress", textOf(window.ProgressRateText)},
            {"tabs", std::move(tabs)},
            {"tasks", std::move(tasks)}};
}

}  // namespace

engine::Json NewbWithdrawState() {
    using K = NewbWithdrawLocalPrefsConstants;
    using Prefs = NewbWithdrawLocalPrefsManager;
    engine::Json newbie = {{"firstLoginTime", Prefs::GetIntData(K::FIRST_LOGIN_TIME, 0)},
                           {"progress", NewbWithdrawTaskRules::ReadProgress()},
                           {"withdrawn", NewbWithdrawTaskRules::IsWithdrawn()},
                           {"day", NewbWithdrawUIWindow::CurrentDay()}};
    Timing* timing = Timing::Instance;
    newbie["countdown"] =
        timing && timing->TimingTxt ? engine::Json(timing->TimingTxt->text) : engine::Json(nullptr);
    // With no timer the countdown is null and counts as stopped; a timer lacking its label still
    // reports its own stop state.
    newbie["countdownStopped"] = timing ? timing->IsStopTiming() : true;
    NewbWithdrawUIWindow* window = NewbWithdrawUIWindow::Instance;
    // A window that exists but is hidden answers null, just like one that was never made.
    newbie["window"] = window && window->IsShown() ? windowState(*window) : engine::Json(nullptr);
    NewbWithDrawRewardUIWindow* popup = NewbWithDrawRewardUIWindow::Instance;
    newbie["popup"] = popup && popup->IsShown()
                          ? engine::Json{{"gained", textOf(popup->ProgressBuff)},
                                         {"missing", textOf(popup->Miaoshu)},
                                         {"closing", popup->Closing()}}
                          : engine::Json(nullptr);
    return newbie;
}

void RegisterNewbWithdrawCommands(engine::ScriptDriver& driver) {
    driver.registerCommand("newbie", [](const engine::CommandArgs&) {
        return engine::CommandResult::done({{"newbie", NewbWithdrawState()}});
    });
}

}  // namespace lumo
