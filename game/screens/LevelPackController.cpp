/*
 * Decides whether a pack is shut, words the reason for the player and switches the row's parts to
 * match. Two separate locks are involved: a stored flag, which Unlock opens, and the pack's own
 * rule, which Progress judges. The row's lock and button follow the flag alone, while the texts
 * also take the rule into account.
 */
#include "game/screens/LevelPackController.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/storage/PrefsStore.h"
#include "game/flow/GameManager.h"
#include "game/flow/Progress.h"
#include "game/levels/BundleInfo.h"
#include "game/levels/PackInfo.h"
#include "game/screens/UnlockBundleController.h"
#include "game/ui/LocalizedText.h"

namespace lumo {

int LevelPackController::StoredFlag(engine::PrefsStore& prefs, const PackInfo& pack) {
    // With no stored value, the pack at index 0 reads 0 (open) and the pack at index 2 reads 1
    // (shut).
    return prefs.getInt(pack.packId, pack.packIndex != 0 ? 1 : 0);
}

void LevelPackController::OpenFlag(engine::PrefsStore& prefs, const PackInfo& pack) {
    // Writes 0 instead of deleting the key, because a missing key would shut any pack but the
    // first again.
    prefs.setInt(pack.packId, 0);
}

void LevelPackController::ForgetFlags(engine::PrefsStore& prefs,
                                      const std::vector<BundleInfo>& bundles) {
    for (const BundleInfo& bundle : bundles)
        for (const PackInfo& pack : bundle.PackInfos()) prefs.deleteKey(pack.packId);
}

bool LevelPackController::IsShut(engine::PrefsStore& prefs, const PackInfo& pack) {
    // The switch overrides the flag without writing to it, so the stored state returns once the
    // switch no longer applies.
    if (GameManager::instance && GameManager::instance->progress.UnlockAllPacksApplies())
        return false;
    return StoredFlag(prefs, pack) == 1;
}

std::string LevelPackController::RuleReason(const Progress& progress, const PackInfo& pack) {
    if (!progress.IsPackLocked(pack)) return "";
    switch (pack.unlockType) {
        case PackUnlockType::Stars:
            return FormatString(1073, pack.unlockStarsAmount, pack.packName, progress.StarAmount);
        case PackUnlockType::Complete:
            if (const PackInfo* previous = progress.PreviousPackOf(pack))
                return FormatString(1074, previous->packName, pack.packName);
            // A pack with no predecessor to name gets a text that mentions just itself.
            return FormatString(1075, pack.packName);
        default:
            return "";
    }
}

std::string LevelPackController::ShutReason(const Progress& progress, engine::PrefsStore& prefs,
                                            const PackInfo& pack) {
    if (std::string rule = RuleReason(progress, pack); !rule.empty()) return rule;
    if (!IsShut(prefs, pack)) return "";
    if (pack.packIndex > 0)
        if (const PackInfo* previous = progress.PreviousPackOf(pack))
            return FormatString(1076, pack.packName, previous->packName);
    return FormatString(1077, pack.packName);
}

std::string LevelPackController::NeedText(const Progress& progress, const PackInfo& pack) {
    if (!progress.IsPackLocked(pack)) return "";
    switch (pack.unlockType) {
        case PackUnlockType::Stars:
            return FormatString(1078, pack.unlockStarsAmount);
        case PackUnlockType::Complete:
            if (const PackInfo* previous = progress.PreviousPackOf(pack))
                return FormatString(1079, previous->packName);
            // Unlike RuleReason, no general wording stands in for a missing predecessor, so the
            // line stays empty.
            return "";
        default:
            return "";
    }
}

// This text has no empty case: if the rule does not hold the pack, or there is no predecessor to
// name, it falls through to the messages about the pack alone or with its predecessor.
std::string LevelPackController::UnlockMessage(const Progress& progress, const PackInfo& pack) {
    if (progress.IsPackLocked(pack)) {
        if (pack.unlockType == PackUnlockType::Stars)
            return FormatString(1080, pack.packName, pack.unlockStarsAmount, progress.StarAmount);
        if (const PackInfo* previous = progress.PreviousPackOf(pack))
            return FormatString(1081, pack.packName, previous->packName);
    }
    if (pack.packIndex > 0)
        if (const PackInfo* previous = progress.PreviousPackOf(pack))
            return FormatString(1082, pack.packName, previous->packName);
    return FormatString(1083, pack.packName);
}

void LevelPackController::init(const PackInfo& p) {
    packInfo = &p;
    CheckLock();
}

bool LevelPackController::GetIsLock() const {
    if (!packInfo) return false;
    // The rule is not asked here, so a pack with an open flag shows its progress column even while
    // its rule still holds it.
    return IsShut(engine().prefs(), *packInfo);
}

void LevelPackController::CheckLock() {
    const bool shut = GetIsLock();
    if (engine::GameObject* icon = iconLock.get()) icon->setActive(shut);
    if (engine::GameObject* button = unlockBtn.get()) button->setActive(shut);
    if (engine::GameObject* shown = progress.get()) shown->setActive(!shut);
    if (engine::GameObject* shown = need.get()) shown->setActive(shut);
}

// Writes the flag but leaves the row as it is; CheckLock has to run afterwards for the lock to
// disappear.
void LevelPackController::Unlock() {
    if (packInfo) OpenFlag(engine().prefs(), *packInfo);
}

void LevelPackController::UnlockBtnOnClick() {
    if (UnlockBundleController* popup = UnlockBundleController::instance) popup->Show(*this);
}

void LevelPackController::onEnable() {
    // The flag may have changed while the row was disabled. Before init there is no pack, and
    // checking then would show the row as open.
    if (packInfo) CheckLock();
}

}  // namespace lumo
