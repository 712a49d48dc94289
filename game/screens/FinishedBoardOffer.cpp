/*
 * Watches the level complete popup on each update and shows a button once the popup has closed
 * over a won board. A private flag remembers that the popup was seen since the last level start,
 * and update combines it with the win flag and the current screen. A tap goes through Reopen to
 * the popup, and the next update that finds the popup shown hides the button again.
 */
#include "game/screens/FinishedBoardOffer.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "game/flow/GameEventManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/SolutionController.h"
#include "game/screens/LevelCompleteController.h"
#include "game/screens/ScreenWidgets.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/ScreenManager.h"
#include "game/ui/Widgets.h"

namespace lumo {
namespace {

constexpr const char* kGameScreen = "game";

}  // namespace

void FinishedBoardOffer::start() {
    // Clearing the flag at a level start keeps a popup seen on the previous board from bringing
    // the button up on the new one.
    if (GameEventManager* events = GameEventManager::instance)
        events->AddListener(
            GameEventManager::LevelStarted, [this](const GameEventData&) { offered_ = false; },
            &gameObject());
}

void FinishedBoardOffer::update(float) {
    const LevelCompleteController* popup = LevelCompleteController::instance;
    const bool shown = popup && popup->IsShown();
    if (shown) offered_ = true;
    const ScreenManager* screens = ScreenManager::instance;
    const SolutionController* solution = SolutionController::instance;
    // Not while the solution is drawn: its own bar leads back to the popup.
    const bool offer = offered_ && !shown && GameManager::isComplete && screens &&
                       screens->CurrentScreenId() == kGameScreen &&
                       !(solution && solution->IsShown());
    if (engine::GameObject* b = button.get(); b && b->activeSelf() != offer) b->setActive(offer);
}

void FinishedBoardOffer::Reopen() {
    LevelCompleteController* popup = LevelCompleteController::instance;
    // The conditions are tested again at the tap because the button's state is only as fresh as
    // the last update.
    if (!popup || popup->IsShown() || !GameManager::isComplete) return;
    popup->Reopen();
}

FinishedBoardOffer* FinishedBoardOffer::Build(engine::GameObject& gameScreen) {
    auto* offer = gameScreen.addComponent<FinishedBoardOffer>();
    engine::Button* button =
        Localize(2000, ui::AddButton(gameScreen, "ReopenCompleteButton", "", {700, 150},
                                     {0, kInLevelRowY}, ui::colors::kGreen, 60.0f));
    ui::OnClick(*button, *offer, &FinishedBoardOffer::Reopen);
    offer->button = &button->gameObject();
    button->gameObject().setActive(false);
    return offer;
}

}  // namespace lumo
