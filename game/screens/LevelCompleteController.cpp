#include "game/screens/LevelCompleteController.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/ui/ScreenManager.h"
#include "game/ui/Widgets.h"
#include "sdk/base/LumoSystem.h"
#include "sdk/rewards/AdChannel.h"
#include "sdk/rewards/LumoController.h"

namespace lumo {

void LevelCompleteController::awake() {
    ScreenManager::HideOnScreenSwitch(*this);
    gameObject().setActive(false);
}

void LevelCompleteController::Open() {
    if (engine::Text* result = resultText.get()) {
        const GameManager* flow = GameManager::instance;
        if (!flow)
            result->text.clear();
        else if (flow->LastStarEarned())
            result->text = "Perfect! A star for " + std::to_string(flow->LastMoves()) +
                           (flow->LastMoves() == 1 ? " move" : " moves");
        else
            result->text = "Done in " + std::to_string(flow->LastMoves()) + " moves. Take " +
                           std::to_string(flow->LastLines()) + " for a star";
    }
    gameObject().setActive(true);
    gameObject().setAsLastSibling();
    ui::PopIn(gameObject());
}

void LevelCompleteController::Show(PackInfo& pack, LevelData& levelData) {
    if (engine::GameObject* normal = Normal.get()) normal->setActive(true);
    if (engine::GameObject* last = LastOne.get()) last->setActive(false);
    _packInfo = &pack;
    _levelData = &levelData;
    Open();
    hintDouble = false;
}

void LevelCompleteController::Show() {
    Show(kBundleCompleteTitle, kBundleCompleteMessage);
}

void LevelCompleteController::Show(const std::string& title, const std::string& message) {
    if (engine::Text* text = lastOneTitle.get()) text->text = title;
    if (engine::Text* text = lastOneMessage.get()) text->text = message;
    if (engine::GameObject* normal = Normal.get()) normal->setActive(false);
    if (engine::GameObject* last = LastOne.get()) last->setActive(true);
    _packInfo = nullptr;
    _levelData = nullptr;
    Open();
}

void LevelCompleteController::Hide() {
    gameObject().setActive(false);
}

bool LevelCompleteController::IsShown() const {
    return gameObject().activeSelf();
}

void LevelCompleteController::Play() {
    if (!IsShown()) return;
    Hide();
    hintDouble = false;
    GameManager* flow = GameManager::instance;
    if (!flow || !_packInfo || !_levelData) return;
    flow->StartLevel(*_packInfo, *_levelData);
    // Asked after the start, so it is judged by the new level's number.
    LumoController::GameShowInterstitialAd(AdChannel::click_nextbtn_ad_playcount);
}

void LevelCompleteController::GetTip() {
    if (!IsShown() || !_packInfo || !_levelData || !LumoSystem::instance) return;
    engine::Ref<LevelCompleteController> self(this);
    LumoSystem::instance->GameShowRewardVideoAd(
        ToString(AdChannel::custom_freetips_ad_reward), [self](int isSuccess, const std::string&) {
            LevelCompleteController* popup = self.get();
            if (isSuccess != 1 || !popup || !popup->IsShown()) return;
            popup->Hide();
            popup->hintDouble = true;
            if (GameManager* flow = GameManager::instance;
                flow && popup->_packInfo && popup->_levelData)
                flow->StartLevel(*popup->_packInfo, *popup->_levelData);
        });
}

void LevelCompleteController::Back() {
    if (!IsShown()) return;
    if (GameManager* flow = GameManager::instance)
        flow->OnLevelCompletePopupClosed(false, {"back_to_level_list"});
    Hide();
}

}  // namespace lumo
