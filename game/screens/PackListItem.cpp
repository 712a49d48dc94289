#include "game/screens/PackListItem.h"

#include <fmt/format.h>

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/levels/PackInfo.h"
#include "game/screens/LevelPackController.h"
#include "game/ui/LocalizedText.h"

namespace lumo {
namespace {

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.get()) t->text = value;
}

}  // namespace

void PackListItem::Setup(const PackInfo& packInfo, int index) {
    pack_ = &packInfo;
    if (auto* lock = gameObject().getComponent<LevelPackController>()) lock->init(packInfo);
    if (!bgs.empty()) {
        const int n = static_cast<int>(bgs.size());
        bgIndex_ = ((index % n) + n) % n;
        if (engine::Image* image = bg.get()) image->color = bgs[static_cast<size_t>(bgIndex_)];
    }
    SetText(nameText, packInfo.packName);
    SetText(descriptionText, packInfo.packDescription);
    // A pooled row may have shown another pack: only this pack's texts stay.
    SetText(progressText, "");
    SetText(completeText, "");
    SetText(starAmountText, "");
    const GameManager* flow = GameManager::instance;
    SetText(needText, flow ? LevelPackController::NeedText(flow->progress, packInfo) : "");
    const std::string progress =
        fmt::format("{0} / {1}", flow ? flow->progress.GetNumCompletedLevels(packInfo) : 0,
                    packInfo.levelFiles.size());
    if (engine::GameObject* fill = progressFill.get())
        fill->rect().sizeDelta.x =
            progressFillWidth * (flow ? flow->progress.GetPackProgress(packInfo) : 0.0f);
    if (!flow || !flow->progress.IsPackLocked(packInfo)) {
        SetText(progressText, progress);
        return;
    }
    switch (packInfo.unlockType) {
        case PackUnlockType::Complete:
            SetText(completeText, progress);
            break;
        case PackUnlockType::Stars:
            SetText(starAmountText, FormatString(1084, packInfo.unlockStarsAmount));
            break;
        default:
            break;
    }
}

}  // namespace lumo
