#include "game/screens/FinishedBoardOffer.h"

#include "engine/scene/GameObject.h"
#include "game/flow/GameEventManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/SolutionController.h"
#include "game/screens/LevelCompleteController.h"
#include "game/ui/ScreenManager.h"

namespace lumo {
namespace {

constexpr const char* kGameScreen = "game";

}  // namespace

void FinishedBoardOffer::start() {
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
    if (!popup || popup->IsShown() || !GameManager::isComplete) return;
    popup->Reopen();
}

}  // namespace lumo
