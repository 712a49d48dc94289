#include "game/screens/UnlockBundleController.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/screens/LevelPackController.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/RewardWindow.h"
#include "game/ui/ScreenManager.h"
#include "game/ui/Widgets.h"

namespace lumo {

void UnlockBundleController::awake() {
    // A plain popup, not a framework one: it goes with the screen it was opened over, and the
    // back key closes it.
    ScreenManager::HideOnScreenSwitch(*this);
    gameObject().setActive(false);
}

void UnlockBundleController::Show(LevelPackController& l) {
    lc = engine::Ref<LevelPackController>(&l);
    if (engine::Text* message = messageText.get(); message && l.packInfo && GameManager::instance)
        LocalizedText::Bind(message, [pack = l.packInfo] {
            const GameManager* flow = GameManager::instance;
            return flow ? LevelPackController::UnlockMessage(flow->progress, *pack) : std::string();
        });
    gameObject().setActive(true);
    RewardWindow::RaiseBelowWindows(gameObject());
    ui::PopIn(gameObject());
}

void UnlockBundleController::Hide() {
    OnCloseBtnClick();
}

void UnlockBundleController::OnCloseBtnClick() {
    gameObject().setActive(false);
}

void UnlockBundleController::onDisable() {
    unlockVideo_.Cancel();
}

bool UnlockBundleController::IsShown() const {
    return gameObject().activeSelf();
}

void UnlockBundleController::OnUnlockBtnClick() {
    if (!IsShown()) return;
    if (unlockVideo_.IsOpen()) return;  // the video asked for still plays
    engine::Ref<UnlockBundleController> self(this);
    unlockVideo_ = GameManager::Hooks().rewardedVideo(VideoFor::Unlock, [self](bool watched) {
        UnlockBundleController* popup = self.get();
        if (!watched || !popup) return;
        popup->OnCloseBtnClick();
        if (LevelPackController* row = popup->lc.get()) {
            row->Unlock();
            row->CheckLock();
        }
    });
}

}  // namespace lumo
