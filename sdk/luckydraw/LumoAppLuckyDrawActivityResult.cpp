/*
 * Builds and drives the window of announced results. RegisterTemplate hands RewardWindow a builder
 * that lays out the card, attaches this component to the root and creates two rows from
 * neighbouring PRIZE_CONFIG entries chosen by today's date. Showing the window later only replays
 * the scale-in, and the close button and the back key both end in OnClose.
 */
#include "sdk/luckydraw/LumoAppLuckyDrawActivityResult.h"

#include "game/ui/Widgets.h"
#include "sdk/luckydraw/LuckyDrawLook.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivityAudio.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivityConstant.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivityResultItem.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivityUtility.h"

namespace lumo {

using Utility = LumoAppLuckyDrawActivityUtility;

void LumoAppLuckyDrawActivityResult::RegisterTemplate(engine::TemplateRegistry& templates) {
    const engine::Vec2 size{960, 1100};
    // `size` is captured by value because the builder is stored as a callback and can run after
    // this function has returned.
    RewardWindow::RegisterTemplate(
        templates, kResourceName, size, [size](engine::GameObject& root, engine::GameObject& main) {
            using namespace luckydraw;
            engine::GameObject& card = AddCard(main, "panel", size, {0, 0})->gameObject();
            AddKeyLabel(card, "title", "activity-result-title", 64, kInk, {760, 90}, {0, 460},
                        true);
            engine::GameObject* rows = ui::AddObject(card, "items", {880, 760}, {0, -30});
            auto* result = root.addComponent<LumoAppLuckyDrawActivityResult>();
            // The click handler holds a Ref instead of the raw pointer, so a click that arrives
            // when the component is gone does nothing.
            engine::Ref<LumoAppLuckyDrawActivityResult> self(result);
            AddCloseButton(card, size, [self] {
                if (auto* live = self.get()) live->OnClose();
            });
            result->items = engine::ObjectRef(rows);
            // The rows are filled once, when the window is made.
            const engine::LocalDateTime today = Utility::LocalNow();
            // Gives 0 or 2, so `first + i` reaches index 3 at most and PRIZE_CONFIG needs at least
            // four entries.
            const int first = Utility::ResultMinIndexByDayOfMonth(today.day);
            for (int i = 0; i < 2; ++i) {
                // Row 0 sits at y = 190 and row 1 at 190 - 380 = -190, which centres the pair in
                // the 760-high container.
                auto* row =
                    LumoAppLuckyDrawActivityResultItem::Create(*rows, i, {0, 190.0f - 380.0f * i});
                row->Initialize(LumoAppLuckyDrawActivityConstant::PRIZE_CONFIG[first + i]);
                result->listItem.emplace_back(row);
            }
        });
}

// ShowWindow comes first, then OnScaleShow restarts the panel from scale 0.
void LumoAppLuckyDrawActivityResult::OnShow() {
    ShowWindow(false);
    if (engine::GameObject* panel = main.get()) Utility::OnScaleShow(*panel);
}

void LumoAppLuckyDrawActivityResult::OnClose() {
    LumoAppLuckyDrawActivityAudio::Click();
    HideWindow();
}

}  // namespace lumo
