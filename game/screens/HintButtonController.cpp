#include "game/screens/HintButtonController.h"

#include "engine/scene/GameObject.h"
#include "sdk/rewards/LumoController.h"
#include "sdk/rewards/LumoGameUtils.h"
#include "sdk/rewards/LumoTimer.h"

namespace lumo {

void HintButtonController::onEnable() {
    HideAni();
    _updateTimes = 0;
    _playingAni = false;
}

void HintButtonController::GameStart() {
    _isStrart = true;
    HideAni();
}

void HintButtonController::GameExit() {
    _isStrart = false;
    HideAni();
}

void HintButtonController::HideAni() {
    _playingAni = false;
    if (LumoTimer* timer = LumoTimer::instance) timer->GameOpt();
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
    LumoTimer* timer = LumoTimer::instance;
    if (!timer) return;
    if (LumoGameUtils::GetTimeSpanSub(timer->GetLastOptTime(), LumoGameUtils::Now()) > kIdleSeconds)
        ShowAni();
}

void HintButtonController::ExitGame() {
    LumoController::OnLevelExit();
}

}  // namespace lumo
