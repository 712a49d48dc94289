/*
 * Shows a glow after a spell of idleness and reports the end of a level, both through the
 * GameManager hooks. GameStart arms the two; update then polls the idle time until the glow shows,
 * and polls again only after HideAni. ExitGame can be reached directly or through the screen
 * switch listener.
 */
#include "game/screens/HintButtonController.h"

#include "engine/scene/GameObject.h"
#include "game/flow/GameManager.h"
#include "game/ui/ScreenManager.h"

namespace lumo {
namespace {

constexpr const char* kGameScreen = "game";

}  // namespace

void HintButtonController::onEnable() {
    HideAni();
    _updateTimes = 0;
    _playingAni = false;
}

void HintButtonController::awake() {
    ScreenManager* screens = ScreenManager::instance;
    if (!screens) return;
    engine::Ref<HintButtonController> self(this);
    screens->AddSwitchListener(&gameObject(), [self](const std::string& from,
                                                     const std::string& to) {
        if (HintButtonController* hints = self.get(); hints && from == kGameScreen && to != from)
            hints->ExitGame();
    });
}

void HintButtonController::GameStart() {
    exitPending_ = true;
    _isStrart = true;
    HideAni();
}

void HintButtonController::GameExit() {
    _isStrart = false;
    HideAni();
}

void HintButtonController::HideAni() {
    _playingAni = false;
    // Hiding also counts as an action of the player; without it the next check could still find
    // the old idle time and show the glow again.
    GameManager::Hooks().playerActed();
    if (engine::GameObject* glow = tipGlow.get()) glow->setActive(false);
}

void HintButtonController::ShowAni() {
    _playingAni = true;
    if (engine::GameObject* glow = tipGlow.get()) glow->setActive(true);
}

void HintButtonController::update(float) {
    if (!_isStrart || _playingAni) return;
    if (++_updateTimes < kCheckEveryFrames) return;
    _updateTimes = 0;
    if (GameManager::Hooks().secondsSinceLastAction() > kIdleSeconds) ShowAni();
}

void HintButtonController::ExitGame() {
    if (!exitPending_) return;
    // Cleared before the side level test, so a second call for the same start, such as the screen
    // switch after a direct call, ends at the check above.
    exitPending_ = false;
    // A level played apart from the packs (the daily puzzle) is not the reward layer's.
    if (GameManager::instance && GameManager::instance->IsSideLevel()) return;
    GameManager::Hooks().levelExited();
}

}  // namespace lumo
