#include "sdk/luckydraw/LumoAppLuckyDrawActivityResultItem.h"

#include "engine/ui/Button.h"
#include "game/ui/Widgets.h"
#include "sdk/luckydraw/LuckyDrawLook.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivityAudio.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivityList.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivityLocalization.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivityUtility.h"
#include "sdk/rewards/LumoAppCurrency.h"

namespace lumo {

using Utility = LumoAppLuckyDrawActivityUtility;

LumoAppLuckyDrawActivityResultItem* LumoAppLuckyDrawActivityResultItem::Create(
    engine::GameObject& parent, int index, engine::Vec2 position) {
    using namespace luckydraw;
    const engine::Vec2 size{860, 330};
    engine::GameObject* root = ui::AddObject(parent, std::to_string(index), size, position);
    auto* row = root->addComponent<LumoAppLuckyDrawActivityResultItem>();
    engine::GameObject& card = ui::AddBox(*root, "card", size, {0, 0}, engine::Color::hex(0xF4E9FF),
                                          engine::Shape::RoundedRect, 32, true)
                                   ->gameObject();
    row->imagePrize = engine::Ref<engine::Image>(AddPrizeImage(card, {220, 220}, {-300, 20}));
    row->textPrizeName = engine::Ref<engine::Text>(
        AddText(card, "textPrizeName", 40, kInk, {560, 70}, {130, 110}, true));
    row->textCurrentPrize = engine::Ref<engine::Text>(
        AddText(card, "textCurrentPrize", 60, kRed, {220, 80}, {-40, 30}, true));
    row->textOriginPrize = engine::Ref<engine::Text>(
        AddText(card, "textOriginPrize", 36, kInkMuted, {300, 60}, {220, 30}));
    ui::AddBox(card, "strike", {200, 4}, {220, 30}, kInkMuted);
    row->textDate =
        engine::Ref<engine::Text>(AddText(card, "textDate", 32, kInkMuted, {560, 50}, {130, -50}));
    engine::Ref<LumoAppLuckyDrawActivityResultItem> self(row);
    AddKeyButton(card, "OnShowList", "activity-result-view", {360, 90}, {220, -120}, kPlum, [self] {
        if (auto* live = self.get()) live->OnShowList();
    });
    return row;
}

// Each widget is checked before use, so a missing one leaves the others filled. Fields absent from
// `prize` show as empty text, and an absent id selects the picture for id 0.
void LumoAppLuckyDrawActivityResultItem::Initialize(const engine::Json& prize) {
    item = prize;
    if (engine::Image* image = imagePrize.get())
        luckydraw::SetPrizeSprite(*image, Utility::PrizeId(prize));
    if (engine::Text* name = textPrizeName.get()) name->text = Utility::PrizeName(prize);
    if (engine::Text* origin = textOriginPrize.get()) origin->text = Utility::PrizePrice(prize);
    // The current price is the constant "0" behind the currency symbol and does not come from the
    // prize entry.
    if (engine::Text* current = textCurrentPrize.get())
        current->text = LumoAppCurrency::GetSymbol() + "0";
    // The date is today's with a fixed midnight time: on 5 March 2024 the format receives
    // "2024-03-05 00:00:00".
    if (engine::Text* date = textDate.get())
        date->text = LumoAppLuckyDrawActivityLocalization::Format(
            "activity-prize-draw-date", Utility::DrawDateText(Utility::LocalNow()));
}

void LumoAppLuckyDrawActivityResultItem::OnShowList() {
    LumoAppLuckyDrawActivityAudio::Click();
    // Without a live list window the click only makes its sound.
    if (LumoAppLuckyDrawActivityList* list = LumoAppLuckyDrawActivityList::instance)
        list->OnShow(item);
}

}  // namespace lumo
