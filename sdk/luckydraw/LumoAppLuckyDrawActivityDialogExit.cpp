/*
 * Builds the retain dialog's window template and fills it with one prize chosen by the day of the
 * year. Its two buttons lead to opposite ends: one hides this dialog and the activity behind it,
 * the other hides only the dialog and passes the ticket request to the activity's first item. The
 * activity is looked up at the moment of the press, so the dialog holds no link to it.
 */
#include "sdk/luckydraw/LumoAppLuckyDrawActivityDialogExit.h"

#include "game/ui/Widgets.h"
#include "sdk/base/LumoAppInteraction.h"
#include "sdk/luckydraw/LuckyDrawLook.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivity.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivityAudio.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivityConstant.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivityItem.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivityUtility.h"

namespace lumo {

using Utility = LumoAppLuckyDrawActivityUtility;

void LumoAppLuckyDrawActivityDialogExit::RegisterTemplate(engine::TemplateRegistry& templates) {
    const engine::Vec2 size{900, 1080};
    RewardWindow::RegisterTemplate(
        templates, kResourceName, size, [size](engine::GameObject& root, engine::GameObject& main) {
            using namespace luckydraw;
            auto* dialog = root.addComponent<LumoAppLuckyDrawActivityDialogExit>();
            // The button handlers capture this reference instead of the raw pointer, so a press
            // that finds no dialog does nothing.
            engine::Ref<LumoAppLuckyDrawActivityDialogExit> self(dialog);
            engine::GameObject& card = AddCard(main, "panel", size, {0, 0})->gameObject();
            AddKeyLabel(card, "title", "activity-dialog-exit-title", 64, kInk, {800, 90}, {0, 430},
                        true);
            AddKeyLabel(card, "content", "activity-dialog-exit-content", 44, kInkMuted, {760, 120},
                        {0, 320});
            dialog->imagePrize =
                engine::Ref<engine::Image>(AddPrizeImage(card, {380, 380}, {0, 60}));
            dialog->textPrizeName = engine::Ref<engine::Text>(
                AddText(card, "textPrizeName", 52, kRed, {800, 80}, {0, -180}, true));
            AddKeyButton(card, "OnDraw", "activity-dialog-exit-draw", {620, 130}, {0, -320}, kRed,
                         [self] {
                             if (auto* live = self.get()) live->OnDraw();
                         });
            AddKeyButton(card, "OnClose", "activity-dialog-exit-leave", {620, 100}, {0, -460},
                         kInkMuted, [self] {
                             if (auto* live = self.get()) live->OnClose();
                         });
        });
}

void LumoAppLuckyDrawActivityDialogExit::OnShow() {
    ShowWindow(false);
    LumoAppInteraction::GameLogEvent("activity_freeprize_retainwindow_show", "");
    const int day = Utility::DayOfYear(Utility::LocalNow());
    // The choice depends on the local date alone, not on what the activity shows; the index must
    // stay within PRIZE_CONFIG's entries.
    const engine::Json& prize =
        LumoAppLuckyDrawActivityConstant::PRIZE_CONFIG[Utility::CreatePrizeMinIndexByDay(day)];
    if (engine::Image* image = imagePrize.get())
        luckydraw::SetPrizeSprite(*image, Utility::PrizeId(prize));
    if (engine::Text* name = textPrizeName.get()) name->text = Utility::PrizeName(prize);
    if (engine::GameObject* panel = main.get()) Utility::OnScaleShow(*panel);
}

void LumoAppLuckyDrawActivityDialogExit::OnClose() {
    LumoAppLuckyDrawActivityAudio::Click();
    HideWindow();
    if (LumoAppLuckyDrawActivity* activity = LumoAppLuckyDrawActivity::instance)
        activity->HideWindow();
}

// No click is played here because IncrTicket plays it. The activity stays open so that its item
// can show the new ticket; without an activity or an item for slot 1, the press just closes the
// dialog.
void LumoAppLuckyDrawActivityDialogExit::OnDraw() {
    HideWindow();
    LumoAppInteraction::GameLogEvent("activity_retainwindow_click", "");
    if (LumoAppLuckyDrawActivity* activity = LumoAppLuckyDrawActivity::instance)
        if (LumoAppLuckyDrawActivityItem* first = activity->ItemOfSlot(1)) first->IncrTicket(1);
}

}  // namespace lumo
