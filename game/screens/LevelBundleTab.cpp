/*
 * Lights one tab of a row and makes its page the selected one. A tap turns off the tabs in the
 * bundle screen's list and then turns the tapped one on, so no tab needs to know which was lit
 * before. On does more than change the looks: it also writes the page number to the bundle screen
 * and to the level flow's helpers.
 */
#include "game/screens/LevelBundleTab.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManagerController.h"
#include "game/screens/BundleScreen.h"
#include "game/ui/Widgets.h"

namespace lumo {

void LevelBundleTab::Off() {
    on_ = false;
    if (engine::Text* text = title.get()) text->color = kOffColor;
    if (engine::GameObject* glow = glowLine.get()) glow->setActive(false);
}

void LevelBundleTab::On(bool updateUI) {
    on_ = true;
    if (engine::Text* text = title.get()) text->color = kOnColor;
    if (engine::GameObject* glow = glowLine.get()) glow->setActive(true);
    if (BundleScreen* screen = BundleScreen::instance) {
        // The index is set before UpdateUI so that the refresh works with the new page. With
        // updateUI false only the index changes, and redrawing is left to the caller.
        screen->SetBundleIndex(pageNumber);
        if (updateUI) screen->UpdateUI(true);
    }
    if (GameManagerController* helpers = GameManagerController::instance)
        helpers->bundleSelected = pageNumber;
}

void LevelBundleTab::OnClick() {
    if (BundleScreen* screen = BundleScreen::instance)
        for (const auto& tab : screen->allTabs)
            if (LevelBundleTab* t = tab.get()) t->Off();
    On(true);
}

LevelBundleTab* LevelBundleTab::Build(engine::GameObject& tabs, size_t index, size_t count,
                                      const std::string& title) {
    constexpr float kRowWidth = 1000.0f;
    constexpr float kHeight = 110.0f;
    const float width = kRowWidth / static_cast<float>(count);
    // The row is cut into equal cells and the tab sits at its cell's centre: with 4 tabs a cell is
    // 250 wide, and index 1 lands at -500 + 250 * 1.5 = -125. The count must be at least 1, as the
    // width is divided by it.
    const float x = -kRowWidth / 2.0f + width * (static_cast<float>(index) + 0.5f);
    engine::GameObject* object =
        ui::AddObject(tabs, "Tab" + std::to_string(index), {width - 16, kHeight}, {x, 0});
    object->addComponent<engine::Image>(ui::colors::kCard, engine::Shape::RoundedRect, 30.0f);
    auto* tab = object->addComponent<LevelBundleTab>();
    tab->pageNumber = static_cast<int>(index);
    // Past three bundles the tabs narrow: their names shrink with them (the longest, six to a
    // row, still fit their tab in every language).
    const float titleSize =
        std::min(ui::fonts::kBody, ui::fonts::kBody * 3.6f / static_cast<float>(count));
    // Up to three tabs the name keeps the body size, since 3.6 / 3 is above 1 and is capped; four
    // tabs give 0.9 of it and six give 0.6.
    tab->title =
        ui::AddLabel(*object, "Title", title, titleSize, kOffColor, {width - 30, 80}, {0, 6}, true);
    tab->glowLine = &ui::AddBox(*object, "GlowLine", {width * 0.5f, 8}, {0, -42},
                                ui::colors::kAccent, engine::Shape::RoundedRect, 4.0f)
                         ->gameObject();
    ui::OnClick(*object->addComponent<engine::Button>(), *tab, &LevelBundleTab::OnClick);
    return tab;
}

}  // namespace lumo
