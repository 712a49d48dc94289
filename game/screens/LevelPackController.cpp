#include "game/screens/LevelPackController.h"

#include "engine/core/Engine.h"
#include "engine/storage/PrefsStore.h"
#include "game/flow/GameManager.h"
#include "game/levels/PackInfo.h"
#include "game/screens/UnlockBundleController.h"

namespace lumo {

int LevelPackController::StoredFlag(engine::PrefsStore& prefs, const PackInfo& pack) {
    return prefs.getInt(pack.packId, pack.packIndex != 0 ? 1 : 0);
}

void LevelPackController::OpenFlag(engine::PrefsStore& prefs, const PackInfo& pack) {
    prefs.setInt(pack.packId, 0);
}

bool LevelPackController::IsShut(engine::PrefsStore& prefs, const PackInfo& pack) {
    if (GameManager::instance && GameManager::instance->progress.UnlockAllPacksApplies())
        return false;
    return StoredFlag(prefs, pack) == 1;
}

void LevelPackController::init(const PackInfo& p) {
    packInfo = &p;
    CheckLock();
}

bool LevelPackController::GetIsLock() const {
    if (!packInfo) return false;
    return IsShut(engine().prefs(), *packInfo);
}

void LevelPackController::CheckLock() {
    const bool shut = GetIsLock();
    if (engine::GameObject* icon = iconLock.get()) icon->setActive(shut);
    if (engine::GameObject* button = unlockBtn.get()) button->setActive(shut);
    if (engine::GameObject* shown = progress.get()) shown->setActive(!shut);
}

void LevelPackController::Unlock() {
    if (packInfo) OpenFlag(engine().prefs(), *packInfo);
}

void LevelPackController::UnlockBtnOnClick() {
    if (UnlockBundleController* popup = UnlockBundleController::instance) popup->Show(*this);
}

void LevelPackController::onEnable() {
    if (packInfo) CheckLock();
}

}  // namespace lumo
