/*
 * Makes a tapped tab's bundle the current one: On marks the tab and passes pageNumber to the
 * bundle screen and to bundleSelected.
 */
#include "game/screens/LevelBundleTab.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManagerController.h"
#include "game/screens/BundleScreen.h"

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
        // The index must be set before UpdateUI, which lists whichever bundle is current.
        screen->SetBundleIndex(pageNumber);
        if (updateUI) screen->UpdateUI(true);
    }
    if (GameManagerController* helpers = GameManagerController::instance)
        helpers->bundleSelected = pageNumber;
}

void LevelBundleTab::OnClick() {
    // This tab may be in allTabs itself, so the sweep has to come before On or it would clear the
    // new mark.
    if (BundleScreen* screen = BundleScreen::instance)
        for (LevelBundleTab* tab : screen->allTabs) tab->Off();
    On(true);
}

}  // namespace lumo
