/*
 * Builds the window that shows the activity's rules as one localized block of text.
 * RegisterTemplate supplies the builder, OnShow reveals the window with a scale-in, and OnClose
 * plays the click and hides it.
 */
#include "sdk/luckydraw/LumoAppLuckyDrawActivityRule.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "sdk/luckydraw/LuckyDrawLook.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivityAudio.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivityUtility.h"

namespace lumo {

void LumoAppLuckyDrawActivityRule::RegisterTemplate(engine::TemplateRegistry& templates) {
    const engine::Vec2 size{900, 1100};
    // The builder keeps its own copy of `size`, since it may run after this function returns.
    RewardWindow::RegisterTemplate(
        templates, kResourceName, size, [size](engine::GameObject& root, engine::GameObject& main) {
            using namespace luckydraw;
            auto* rule = root.addComponent<LumoAppLuckyDrawActivityRule>();
            // Lets the close button outlive the component without calling into a destroyed object.
            engine::Ref<LumoAppLuckyDrawActivityRule> self(rule);
            engine::GameObject& card = AddCard(main, "panel", size, {0, 0})->gameObject();
            AddKeyLabel(card, "title", "activity-rule-title", 64, kInk, {700, 90}, {0, 460}, true);
            engine::Text* body = AddKeyLabel(card, "content", "activity-rule-content", 42, kInk,
                                             {780, 800}, {0, -40});
            body->align = engine::TextAlign::Left;
            AddCloseButton(card, size, [self] {
                if (auto* live = self.get()) live->OnClose();
            });
        });
}

void LumoAppLuckyDrawActivityRule::OnShow() {
    ShowWindow(false);
    // `main` is checked because the panel reference can be empty; the window is then shown without
    // the animation.
    if (engine::GameObject* panel = main.get())
        LumoAppLuckyDrawActivityUtility::OnScaleShow(*panel);
}

void LumoAppLuckyDrawActivityRule::OnClose() {
    LumoAppLuckyDrawActivityAudio::Click();
    HideWindow();
}

}  // namespace lumo
