#include "game/screens/LevelConfirmController.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/RewardWindow.h"
#include "game/ui/ScreenManager.h"
#include "game/ui/Widgets.h"

namespace lumo {

void LevelConfirmController::awake() {
    ScreenManager::HideOnScreenSwitch(*this);
    gameObject().setActive(false);
}

void LevelConfirmController::Show(int level, PackInfo& pack, LevelData& levelData) {
    SetLevel(level + 1);
    _packInfo = &pack;
    _levelData = &levelData;
    gameObject().setActive(true);
    RewardWindow::RaiseBelowWindows(gameObject());
    ui::PopIn(gameObject());
    hintDouble = false;
}

void LevelConfirmController::SetLevel(int level) {
    LocalizedText::Bind(levelSelected.get(), [level] { return FormatString(1020, level); });
}

void LevelConfirmController::Hide() {
    gameObject().setActive(false);
}

void LevelConfirmController::onDisable() {
    tipVideo_.Cancel();
}

bool LevelConfirmController::IsShown() const {
    return gameObject().activeSelf();
}

void LevelConfirmController::Play() {
    if (!IsShown()) return;
    Hide();
    if (GameManager* flow = GameManager::instance; flow && _packInfo && _levelData)
        flow->StartLevel(*_packInfo, *_levelData);
}

void LevelConfirmController::GetTip() {
    if (!IsShown()) return;
    if (tipVideo_.IsOpen()) return;  // the video asked for still plays
    engine::Ref<LevelConfirmController> self(this);
    tipVideo_ = GameManager::Hooks().rewardedVideo(VideoFor::FreeTips, [self](bool watched) {
        LevelConfirmController* popup = self.get();
        if (!watched || !popup || !popup->IsShown()) return;
        popup->Hide();
        popup->hintDouble = true;
        if (GameManager* flow = GameManager::instance;
            flow && popup->_packInfo && popup->_levelData)
            flow->StartLevel(*popup->_packInfo, *popup->_levelData);
    });
}

}  // namespace lumo
