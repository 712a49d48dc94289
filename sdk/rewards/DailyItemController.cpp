/*
 * Draws one calendar cell and carries its day from a collect request to payment. SetStatus derives
 * the status from the stored cycle and passes it through SetItemStatus to SetContent, so a new
 * status ends in a redraw. GetReward goes to RealObtain directly or by way of a reward video;
 * RealObtain marks the day collected in the store, redraws, and only then hands the day to
 * DailyCheckIn::PayDay. The store, not the cell's own status, decides whether a day can still be
 * taken.
 */
#include "sdk/rewards/DailyItemController.h"

#include <fmt/format.h>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "sdk/base/LumoAppEnvironment.h"
#include "sdk/base/LumoArchiveController.h"
#include "sdk/base/LumoSystem.h"
#include "sdk/base/ToastController.h"
#include "sdk/common/LanguageController.h"
#include "sdk/rewards/DailyCheckIn.h"
#include "sdk/rewards/DailyPageController.h"
#include "sdk/rewards/DailySystem.h"
#include "sdk/rewards/LumoAppCurrency.h"
#include "sdk/rewards/LumoUtils.h"
#include "sdk/rewards/PendingCredit.h"
#include "sdk/rewards/PlayerActivity.h"

namespace lumo {

void DailyItemController::SetItemStatus(int status) {
    itemStatus_ = status;
    SetContent();
}

void DailyItemController::SetStatus() {
    SetItemStatus(DailySystem::ItemStatus(dayNumber, LumoArchiveController::GetLoginTimes(),
                                          LumoArchiveController::GetDailyRewardGetTimes()));
}

// Widgets whose reference is empty are skipped, so a layout may leave some of them out.
void DailyItemController::SetContent() {
    if (engine::Text* cash = cashNum.get()) {
        // Day 7 shows a text in place of an amount, though the reward table holds an entry for it.
        if (dayNumber == DailySystem::kDays)
            cash->text = LanguageController::GetString(28);
        else
            cash->text = LanguageController::GetString(26) +
                         LumoAppCurrency::MoneyText(LumoUtils::GetRealCashAmount(
                             DailySystem::RewardCashAmount(dayNumber)));
        cash->gameObject().setActive(itemStatus_ != DailySystem::kCollected);
    }
    if (engine::Text* day = dayNum.get()) {
        try {
            day->text = fmt::format(fmt::runtime(LanguageController::GetString(32)), dayNumber);
        } catch (const fmt::format_error&) {
            // A translation with a broken placeholder still leaves a readable cell: the bare
            // number.
            day->text = std::to_string(dayNumber);
        }
    }
    if (engine::GameObject* got = gotSymbol.get())
        got->setActive(itemStatus_ == DailySystem::kCollected);
    // The day background and the dimming mask belong to the overseas look; a domestic cell keeps
    // what it was built with.
    if (!LumoAppEnvironment::isOversea) return;
    if (engine::Image* bg = dayNumberBg.get())
        bg->color = dayNumber == LumoArchiveController::GetLoginTimes() ? dayBgCurrnet : dayBgOther;
    if (engine::GameObject* mask = maskBlack.get())
        mask->setActive(itemStatus_ == DailySystem::kCollected);
}

void DailyItemController::OnClick() {
    if (itemStatus_ == DailySystem::kCollected) {
        ToastController::OnShow(LanguageController::GetString(31));
    } else if (itemStatus_ == DailySystem::kPending) {
        ToastController::OnShow(LanguageController::GetString(30));
    } else {
        try {
            ToastController::OnShow(
                fmt::format(fmt::runtime(LanguageController::GetString(29)), dayNumber));
        } catch (const fmt::format_error& e) {
            engine::log().error("daily check-in: text 29 is no format: {}", e.what());
        }
    }
}

void DailyItemController::GetReward(bool obtain) {
    if (DailyPageController* page = DailyPageController::instance) page->itemSelected = this;
    if (obtain) {
        RealObtain();
        return;
    }
    LumoSystem* system = LumoSystem::instance;
    if (!system) {
        engine::log().warn("daily check-in: no LumoSystem object; no video for day {}", dayNumber);
        return;
    }
    if (video_.IsOpen()) return;  // this day's video still plays
    // The answer comes later, when the cell may be gone, so the callback holds a Ref and checks it
    // instead of capturing this.
    engine::Ref<DailyItemController> self(this);
    video_ = system->GameShowRewardVideoAd("vodeo_daily_recheck_in",
                                           [self](int isSuccess, const std::string&) {
                                               if (isSuccess != 1) return;
                                               DailyItemController* item = self.get();
                                               if (!item) return;
                                               item->RealObtain();
                                               PlayerActivity::RewardVideoWatched();
                                           });
}

void DailyItemController::onDisable() {
    video_.Cancel();
}

void DailyItemController::RealObtain() {
    const int day = dayNumber;
    // The day's credit is pending in the same transaction that marks it taken.
    const bool collected = DailySystem::Collect(day, nullptr, [day](int before) {
        // The last argument joins the day and the highest day collected before it: taking day 2
        // after day 1 writes "2:1".
        PendingCredit::Write(PendingCredit::Kind::CheckInDay, DailyCheckIn::DayRewardZED(day),
                             fmt::format("{}:{}", day, before));
    });
    // Redrawn before the result is checked, so the calendar also catches up when the day was taken
    // elsewhere.
    SetStatus();
    if (DailyPageController* page = DailyPageController::instance) page->SetContent();
    // Collected already (a second tap, a repeated video answer, another run): nothing is paid.
    if (!collected) return;
    DailyCheckIn::PayDay(dayNumber);
}

}  // namespace lumo
