/*
 * Registers preset states of the lucky draw with the window gallery, each as a pair of open and
 * close functions. Opening goes through OpenActivity, which drops cached texts and archive, adds
 * tickets, shows the main window and then refreshes its two items. Entries for a side window call
 * OpenActivity first, because those windows are made together with the main one and reached
 * through their static instance. Closing is the same for each entry and hides whichever windows
 * exist.
 */
#include "sdk/luckydraw/LuckyDrawGallery.h"

#include "game/ui/WindowGallery.h"
#include "sdk/base/LumoAppEnvironment.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivity.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivityArchive.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivityConstant.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivityController.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivityDialogExit.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivityItem.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivityList.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivityLocalization.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivityResult.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivityRule.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivityUtility.h"

namespace lumo {
namespace {

// Opens the activity with `tickets` in slot 1 and `second` in slot 2.
void OpenActivity(int tickets, int second) {
    LumoAppLuckyDrawActivityLocalization::Unload();
    // Dropping the cached archive makes the next access read the store again, so tickets or marks
    // that an earlier entry left unsaved are gone.
    LumoAppLuckyDrawActivityArchive::Unload();
    // The window fixes its texts and prices when it is made: make it anew for another country.
    static std::string madeFor;
    // The country is remembered across calls: opening two entries for "us" reuses the window,
    // while going from "us" to "in" destroys it first.
    if (LumoAppLuckyDrawActivity* old = LumoAppLuckyDrawActivity::instance;
        old && madeFor != LumoAppEnvironment::country) {
        old->gameObject().destroy();
        // Cleared by hand so that nothing below can reach the destroyed window through the static
        // pointer.
        LumoAppLuckyDrawActivity::instance = nullptr;
    }
    madeFor = LumoAppEnvironment::country;
    LumoAppLuckyDrawActivityArchive::AddTickets(1, tickets);
    LumoAppLuckyDrawActivityArchive::AddTickets(2, second);
    LumoAppLuckyDrawActivityController::Show();
    if (LumoAppLuckyDrawActivity* activity = LumoAppLuckyDrawActivity::instance)
        for (int slot = 1; slot <= 2; ++slot)
            if (auto* item = activity->ItemOfSlot(slot)) item->IncrTicket(0);
}

void CloseAll() {
    // The casts give the list one element type, which a braced list in a range-for needs. The main
    // window comes last, after the windows that live under it.
    for (RewardWindow* window :
         {static_cast<RewardWindow*>(LumoAppLuckyDrawActivityList::instance),
          static_cast<RewardWindow*>(LumoAppLuckyDrawActivityResult::instance),
          static_cast<RewardWindow*>(LumoAppLuckyDrawActivityRule::instance),
          static_cast<RewardWindow*>(LumoAppLuckyDrawActivityDialogExit::instance),
          static_cast<RewardWindow*>(LumoAppLuckyDrawActivity::instance)})
        if (window) window->HideWindow();
}

// Uses the same day index as LumoAppLuckyDrawActivity::Initialize, whose first item gets this very
// entry, so the winners list opens for the prize shown in slot 1.
const engine::Json& TodaysFirstPrize() {
    const int day =
        LumoAppLuckyDrawActivityUtility::DayOfYear(LumoAppLuckyDrawActivityUtility::LocalNow());
    return LumoAppLuckyDrawActivityConstant::PRIZE_CONFIG
        [LumoAppLuckyDrawActivityUtility::CreatePrizeMinIndexByDay(day)];
}

}  // namespace

void AddLuckyDrawToGallery() {
    WindowGallery::Add(
        {"LuckyDraw-new-day", [](const std::string&) { OpenActivity(0, 0); }, CloseAll, 0.6f});
    WindowGallery::Add(
        {"LuckyDraw-tickets", [](const std::string&) { OpenActivity(3, 1); }, CloseAll, 0.6f});
    WindowGallery::Add({"LuckyDraw-retain",
                        [](const std::string&) {
                            OpenActivity(0, 0);
                            // Calls the dialog directly instead of going through OnShowDialogExit,
                            // so the entry does not depend on the ticket counts and plays no
                            // click.
                            if (auto* dialog = LumoAppLuckyDrawActivityDialogExit::instance)
                                dialog->OnShow();
                        },
                        CloseAll, 0.6f});
    WindowGallery::Add({"LuckyDraw-results",
                        [](const std::string&) {
                            OpenActivity(1, 0);
                            if (auto* activity = LumoAppLuckyDrawActivity::instance)
                                activity->OnShowResult();
                        },
                        CloseAll, 0.6f});
    WindowGallery::Add({"LuckyDraw-winners",
                        [](const std::string&) {
                            OpenActivity(1, 0);
                            if (auto* list = LumoAppLuckyDrawActivityList::instance)
                                list->OnShow(TodaysFirstPrize());
                        },
                        CloseAll, 0.6f});
    WindowGallery::Add({"LuckyDraw-winners-taken",
                        [](const std::string&) {
                            OpenActivity(1, 0);
                            // Must follow OpenActivity, whose Unload would throw the mark away.
                            // The mark changes only the archive in memory, so it lasts until the
                            // next Unload unless something saves it.
                            LumoAppLuckyDrawActivityArchive::MarkObtainedToday();
                            if (auto* list = LumoAppLuckyDrawActivityList::instance)
                                list->OnShow(TodaysFirstPrize());
                        },
                        CloseAll, 0.6f});
    WindowGallery::Add({"LuckyDraw-rules",
                        [](const std::string&) {
                            OpenActivity(1, 0);
                            if (auto* activity = LumoAppLuckyDrawActivity::instance)
                                activity->OnShowRule();
                        },
                        CloseAll, 0.6f});
}

}  // namespace lumo
