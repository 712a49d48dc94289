#include "sdk/luckydraw/LumoAppLuckyDrawActivityList.h"

#include "engine/ui/Image.h"
#include "game/ui/Widgets.h"
#include "sdk/base/ArchiveStore.h"
#include "sdk/base/LumoAppEnvironment.h"
#include "sdk/base/LumoAppInteraction.h"
#include "sdk/base/ToastController.h"
#include "sdk/luckydraw/LuckyDrawLook.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivityArchive.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivityAudio.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivityLocalization.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivityUtility.h"
#include "sdk/rewards/CommonRewardController.h"
#include "sdk/rewards/LumoAppCurrency.h"
#include "sdk/rewards/PendingCredit.h"

namespace lumo {

using Utility = LumoAppLuckyDrawActivityUtility;

void LumoAppLuckyDrawActivityList::RegisterTemplate(engine::TemplateRegistry& templates) {
    const engine::Vec2 size{900, 1320};
    RewardWindow::RegisterTemplate(
        templates, kResourceName, size, [size](engine::GameObject& root, engine::GameObject& main) {
            using namespace luckydraw;
            auto* list = root.addComponent<LumoAppLuckyDrawActivityList>();
            engine::Ref<LumoAppLuckyDrawActivityList> self(list);
            engine::GameObject& card = AddCard(main, "panel", size, {0, 0})->gameObject();
            AddKeyLabel(card, "title", "activity-list-title", 64, kInk, {700, 90}, {0, 570}, true);
            AddCloseButton(card, size, [self] {
                if (auto* live = self.get()) live->OnClose();
            });
            engine::GameObject* names = ui::AddObject(card, "textNames", {760, 720}, {0, 100});
            for (int i = 0; i < kNameCount; ++i) {
                // Centres eight rows on the 720-high box: row 0 sits at 315 and row 7 at 315 - 630
                // = -315. With stripes 78 high and a step of 90, a gap of 12 remains. Changing
                // kNameCount means adjusting these numbers too.
                const float y = 315.0f - 90.0f * i;
                engine::Image* stripe =
                    ui::AddBox(*names, std::to_string(i), {760, 78}, {0, y},
                               i % 2 ? engine::Color::hex(0xFFFFFF) : engine::Color::hex(0xF4E9FF),
                               engine::Shape::RoundedRect, 20);
                ui::AddBox(stripe->gameObject(), "medal", {48, 48}, {-330, 0}, kGold,
                           engine::Shape::Circle);
                // The text must stay a direct child of its stripe, since OnShow hides a row
                // through the text's parent. The order of insertion is the order of the names.
                list->textNames.emplace_back(
                    AddText(stripe->gameObject(), "text", 42, kInk, {620, 70}, {30, 0}));
            }
            list->buttonObtain = engine::Ref<engine::Button>(AddKeyButton(
                card, "buttonObtain", "activity-list-obtain", {620, 130}, {0, -390}, kRed, [self] {
                    if (auto* live = self.get()) live->OnObtainCash();
                }));
            AddKeyButton(card, "OnClickAddress", "activity-list-address", {420, 90}, {0, -540},
                         kPlum, [self] {
                             if (auto* live = self.get()) live->OnClickAddress();
                         });
        });
}

void LumoAppLuckyDrawActivityList::OnShow(const engine::Json& prize) {
    ShowWindow(false);
    LumoAppInteraction::GameLogEvent("activity_awardpage_show", "");
    if (engine::GameObject* panel = main.get()) Utility::OnScaleShow(*panel);
    const int limit = Utility::PrizeLimit(prize);
    // One name is requested per element, not per winner, because the loop below indexes the result
    // for hidden rows as well.
    const auto names =
        Utility::WinnerNames(prize, Utility::LocalNow(), static_cast<int>(textNames.size()));
    for (size_t i = 0; i < textNames.size(); ++i) {
        engine::Text* text = textNames[i].get();
        if (!text) continue;
        text->text = names[i];
        // The stripe behind the name shows and hides with it.
        if (engine::GameObject* stripe = text->gameObject().parent())
            stripe->setActive(static_cast<int>(i) < limit);
    }
    // Decided again on each opening, so a button hidden by yesterday's payment returns under a new
    // date key.
    if (engine::Button* button = buttonObtain.get())
        button->gameObject().setActive(LumoAppLuckyDrawActivityArchive::CanObtainToday());
}

void LumoAppLuckyDrawActivityList::OnClickAddress() {
    ToastController::OnShow(
        LumoAppLuckyDrawActivityLocalization::T("activity-prize-toast-address"));
}

void LumoAppLuckyDrawActivityList::OnClose() {
    LumoAppLuckyDrawActivityAudio::Click();
    HideWindow();
}

void LumoAppLuckyDrawActivityList::OnObtainCash() {
    // Taken at most once per date key, however fast the button is pressed.
    if (!LumoAppLuckyDrawActivityArchive::CanObtainToday()) return;
    LumoAppLuckyDrawActivityAudio::Click();
    LumoAppInteraction::GameLogEvent("activity_consolationprize_taken", "");
    const int amount = CreateObtainRewardZEDAmount();
    // Kept before the credit is asked for, and the credit kept pending: a quit and restart can
    // neither take it twice nor, on the same day, lose it.
    const std::string previous = LumoAppLuckyDrawActivityArchive::MarkObtainedToday();
    LumoAppLuckyDrawActivityArchive::SaveArchive();
    ArchiveStore::Transaction(
        [&] { PendingCredit::Write(PendingCredit::Kind::Consolation, amount, previous); });
    if (engine::Button* button = buttonObtain.get()) button->gameObject().setActive(false);
    engine::Ref<LumoAppLuckyDrawActivityList> self(this);
    CommonRewardController::OnShow(amount, true, true, [](const ApiResponse& response) {
        // A credit that did not land gives today's consolation back (InstallPendingCredit).
        PendingCredit::Settle(PendingCredit::Kind::Consolation, response);
    });
}

void LumoAppLuckyDrawActivityList::InstallPendingCredit() {
    PendingCredit::SetGiveBack(PendingCredit::Kind::Consolation, [](const std::string& previous) {
        LumoAppLuckyDrawActivityArchive::RestoreObtainDate(previous);
        LumoAppLuckyDrawActivityList* list = instance;
        if (engine::Button* button = list ? list->buttonObtain.get() : nullptr)
            button->gameObject().setActive(list->IsShown() &&
                                           LumoAppLuckyDrawActivityArchive::CanObtainToday());
    });
}

int LumoAppLuckyDrawActivityList::CreateObtainRewardZEDAmount() {
    const int rate = LumoAppCurrency::CreateExchangeRate();
    if (LumoAppEnvironment::country == "cn") {
        return Utility::GameRandom().range(2, 11) * rate;
    }
    if (LumoAppEnvironment::country == "in") return 5 * rate;
    return rate;
}

}  // namespace lumo
