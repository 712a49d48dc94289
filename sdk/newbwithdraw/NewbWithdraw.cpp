/*
 * Turns player activity into stored task counters and opens the programme's windows on demand.
 * JoinCashPath subscribes to the activity events, and each event reaches the store through
 * IncrTaskProgress; this code does not judge whether a task is done. Windows are made from
 * templates at first use and then found through their static Instance, so RegisterTemplates has to
 * run before either window is opened. The rest prepares sample states for the window gallery and
 * replaces the two callbacks.
 */
#include "sdk/newbwithdraw/NewbWithdraw.h"

#include <array>

#include <algorithm>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/ui/RewardWindow.h"
#include "game/ui/WindowGallery.h"
#include "sdk/base/LumoAppEnvironment.h"
#include "sdk/base/LumoAppInteraction.h"
#include "sdk/newbwithdraw/NewbWithDrawRewardUIWindow.h"
#include "sdk/newbwithdraw/NewbWithdrawLocalPrefsConstants.h"
#include "sdk/newbwithdraw/NewbWithdrawLocalPrefsManager.h"
#include "sdk/newbwithdraw/NewbWithdrawLocalization.h"
#include "sdk/newbwithdraw/NewbWithdrawTaskRules.h"
#include "sdk/newbwithdraw/NewbWithdrawUIWindow.h"
#include "sdk/newbwithdraw/NewbieWithdrawEntry.h"
#include "sdk/newbwithdraw/TaskElement.h"
#include "sdk/newbwithdraw/TaskPanelDev.h"
#include "sdk/rewards/LumoHeaderController.h"
#include "sdk/rewards/PlayerActivity.h"

namespace lumo {

// The cast widens the stored value before the addition, so the sum is formed in 64 bits and cannot
// overflow before it is clamped. A stored 5 with incrBy 1 becomes 6 when accumulating and 1 when
// not.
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

// Connects the programme to the cash path by handing over listeners and setting the header hook.
void NewbWithdraw::JoinCashPath() {
    PlayerActivity::Listeners listeners;
    listeners.rewardVideoWatched = [] { IncrTaskProgress(TASK_VIDEOS_WATCHED, 1, true); };
    listeners.levelWon = [](int level) {
        IncrTaskProgress(TASK_LEVELS_WON, 1, true);
        // The level is stored as reported while wins are added up: starting from zero, winning
        // levels 4 and 5 leaves 2 in the won counter and 5 in this one.
        IncrTaskProgress(TASK_LEVEL_REACHED, level, false);
    };
    PlayerActivity::Listen(std::move(listeners));
    LumoHeaderController::hooks.addNewbieEntry = NewbieWithdrawEntry::AddHeaderEntry;
}

void NewbWithdraw::OnShow() {
    // Checked before anything is created, so a call in fake mode or after the withdrawal makes no
    // window and reports no event.
    if (LumoAppEnvironment::isFake || NewbWithdrawTaskRules::IsWithdrawn()) return;
    if (!NewbWithdrawUIWindow::Instance) {
        engine::Engine* engine = engine::Engine::current();
        if (!engine) return;
        RewardWindow::Instantiate(*engine, NewbWithdrawUIWindow::ResourceName());
        // The new window is picked up through Instance, not through a return value, so a template
        // that failed to produce one shows up here as null.
        if (!NewbWithdrawUIWindow::Instance) {
            engine::log().error("newbie withdraw: the window template made no window");
            return;
        }
    }
    // Reported once a window is known to exist; the early returns above leave no event.
    LumoAppInteraction::GameLogEvent("custom_click_newbwithdraw_button", "");
    NewbWithdrawUIWindow::Instance->OnShow();
}

void NewbWithdraw::OnLoadTaskPanelDev() {
    // A developer tool: never reachable by a player of a staging or production build.
    if (LumoAppEnvironment::environment != "debug") {
        engine::log().warn("newbie withdraw: the developer panel opens only in debug");
        return;
    }
    // Same pattern as the main window: create at first use, check Instance again, then show.
    if (!TaskPanelDev::Instance) {
        engine::Engine* engine = engine::Engine::current();
        if (!engine) return;
        RewardWindow::Instantiate(*engine, TaskPanelDev::kTemplateName);
        if (!TaskPanelDev::Instance) return;
    }
    TaskPanelDev::Instance->OnShow();
}

void NewbWithdraw::RegisterTemplates(engine::TemplateRegistry& templates) {
    NewbWithdrawUIWindow::RegisterTemplates(templates);
    NewbWithDrawRewardUIWindow::RegisterTemplates(templates);
    TaskPanelDev::RegisterTemplate(templates);
    AddGalleryEntries();
}

namespace {

using K = NewbWithdrawLocalPrefsConstants;
using Prefs = NewbWithdrawLocalPrefsManager;

// A programme on day `day` whose earlier days are all claimed, with `counters` for tasks 0..3.
void SampleProgramme(int day, std::array<int, 4> counters, int progress) {
    // Erases the whole store, not just this programme's keys, so opening a gallery sample discards
    // any saved state.
    Prefs::ClearData();
    // Puts the start `day` full days and ten minutes back: for day 3 that is 3 * 86400 + 600 =
    // 259800 seconds ago, just inside the day with index 3.
    Prefs::SetIntData(K::FIRST_LOGIN_TIME, Prefs::GetNowTime() - day * 86400 - 600);
    // Without accumulation each counter becomes exactly the given number.
    for (int t = 0; t < 4; ++t) NewbWithdraw::IncrTaskProgress(t, counters[t], false);
    // Status 2 means claimed, so the earlier days offer nothing more to claim. The shown day keeps
    // no stored status and starts as not done.
    for (int d = 0; d < day; ++d)
        for (int t = 0; t < 4; ++t) Prefs::SetIntData(K::TaskStatusKey(d, t), 2);
    Prefs::SetIntData(K::WITHDRAW_PROGRESS, progress);
    // The pictures show what a player sees: no developer button.
    LumoAppEnvironment::environment = "production";
}

// Windows are made for one language: the next country builds them anew.
void CloseSample() {
    // The popup goes first and the main window second. Either may be null, since a sample need not
    // have opened both.
    for (RewardWindow* window : {static_cast<RewardWindow*>(NewbWithDrawRewardUIWindow::Instance),
                                 static_cast<RewardWindow*>(NewbWithdrawUIWindow::Instance)})
        if (window) {
            window->HideWindow();
            window->gameObject().destroy();
        }
    LumoAppEnvironment::environment = "debug";
}

}  // namespace

// Each entry pairs an opener, which writes its sample state before calling OnShow because the
// window reads the store, with the shared CloseSample.
void NewbWithdraw::AddGalleryEntries() {
    const std::string window = NewbWithdrawUIWindow::kTemplateName;
    WindowGallery::Add({window + "-day0",
                        [](const std::string&) {
                            SampleProgramme(0, {1, 1, 0, 1}, 0);
                            OnShow();
                        },
                        CloseSample});
    WindowGallery::Add({window + "-day3",
                        [](const std::string&) {
                            SampleProgramme(3, {17, 17, 3, 5}, 38);
                            OnShow();
                        },
                        CloseSample});
    WindowGallery::Add({window + "-progress130",
                        [](const std::string&) {
                            // Progress lies past the full mark of 100 here, to show how the window
                            // draws a total above it.
                            SampleProgramme(6, {40, 40, 20, 20}, 130);
                            OnShow();
                        },
                        CloseSample});
    WindowGallery::Add({NewbWithDrawRewardUIWindow::kTemplateName,
                        [](const std::string&) {
                            SampleProgramme(2, {12, 12, 5, 3}, 24);
                            OnShow();
                            // The popup is reached by claiming the first row, as a player would,
                            // so it needs the main window to be open. `at` throws if the task list
                            // is empty.
                            if (NewbWithdrawUIWindow* main = NewbWithdrawUIWindow::Instance)
                                main->TaskElementList.at(0)->GetReward();
                        },
                        CloseSample});
}

// Calling an empty std::function throws, so an empty argument is swapped for a function that does
// nothing and callers can invoke the slot without a check.
void NewbWithdraw::SetNewbWithdrawTaskButtonCallback(NewbWithdrawTaskButtonCallback callback) {
    newbWithdrawClickTaskButtonCallback =
        callback ? std::move(callback) : NewbWithdrawTaskButtonCallback([](int, int) {});
}

// Keeps the same rule for the withdraw button: the slot is never left empty by this setter.
void NewbWithdraw::SetNewbWithdrawClickGetCashButtonCallback(
    NewbWithdrawClickGetCashButtonCallback callback) {
    newbWithdrawClickGetCashButtonCallback =
        callback ? std::move(callback) : NewbWithdrawClickGetCashButtonCallback([](bool) {});
}

}  // namespace lumo
