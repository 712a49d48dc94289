/*
 * Picks the level that one button will start, and keeps the button's text, state and width in step
 * with the game. FindTarget treats the packs of all bundles as one ring beginning at the stored
 * pack and takes the first that yields a playable level. Refresh keeps the result in target_,
 * which the detail line and OnContinue then read. A LevelStarted listener stores the pack, and
 * update refreshes whenever the current screen id changes.
 */
#include "game/screens/FrontPage.h"

#include <fmt/format.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/storage/PrefsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/flow/GameEventManager.h"
#include "game/flow/GameManager.h"
#include "game/levels/LevelData.h"
#include "game/levels/PackInfo.h"
#include "game/screens/DailyPuzzleEntry.h"
#include "game/screens/LevelPackController.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/ScreenManager.h"
#include "game/ui/Widgets.h"

namespace lumo {
namespace {

// The pack's first level that is neither completed nor locked, or null.
LevelData* NextUnfinished(GameManager& flow, engine::PrefsStore& prefs, PackInfo& pack) {
    if (flow.progress.IsPackLocked(pack) || LevelPackController::IsShut(prefs, pack))
        return nullptr;
    // Only the first uncompleted level counts: with levels 1 and 2 completed and 3 locked the pack
    // yields null, and level 4 is not looked at.
    for (LevelData& level : pack.LevelDatas())
        if (!flow.progress.IsLevelCompleted(level))
            return flow.progress.IsLevelLocked(level) ? nullptr : &level;
    return nullptr;
}

}  // namespace

FrontPage::Target FrontPage::FindTarget(GameManager& flow, engine::PrefsStore& prefs) {
    std::vector<PackInfo*> packs;
    for (BundleInfo& bundle : flow.bundleInfos)
        for (PackInfo& pack : bundle.PackInfos()) packs.push_back(&pack);
    // From the pack last played on (the packs after it come next), round to the first.
    const std::string last = prefs.getString(kLastPackKey, "");
    // A stored id that matches no pack leaves the search starting at the first one.
    size_t from = 0;
    for (size_t i = 0; i < packs.size(); ++i)
        if (packs[i]->packId == last) from = i;
    for (size_t k = 0; k < packs.size(); ++k) {
        // With 5 packs and from = 3 the order is 3, 4, 0, 1, 2, so each pack is tried once. With
        // no packs the loop does not run, so the modulo never divides by zero.
        PackInfo* pack = packs[(from + k) % packs.size()];
        if (LevelData* level = NextUnfinished(flow, prefs, *pack)) return {pack, level};
    }
    // Both pointers are null in this result; callers test level to tell.
    return {};
}

void FrontPage::start() {
    // Every level started from a pack makes that pack the one Continue returns to.
    if (GameEventManager* events = GameEventManager::instance)
        events->AddListener(
            GameEventManager::LevelStarted,
            [this](const GameEventData&) {
                const GameManager* flow = GameManager::instance;
                // The guide, and a level started without an active pack, leave the stored pack as
                // it was.
                if (!flow || !flow->ActivePackInfo || flow->IsPlayingGuide()) return;
                engine().prefs().setString(kLastPackKey, flow->ActivePackInfo->packId);
            },
            &gameObject());
    Refresh();
}

void FrontPage::update(float) {
    if (engine::Button* button = continueButton.get()) {
        bool crowded = false;
        if (engine::GameObject* place = entries.get())
            for (const auto& child : place->children()) crowded = crowded || child->activeSelf();
        // Beside an active entry the button spans -500 to 180, clear of the entries' place, which
        // begins at 370 - 150 = 220. Alone it spans -500 to 500.
        auto& r = button->gameObject().rect();
        r.sizeDelta.x = crowded ? 680.0f : 1000.0f;
        r.position.x = crowded ? -160.0f : 0.0f;
    }
    // Progress changes while the home screen is away: the target is looked up on every return.
    const ScreenManager* screens = ScreenManager::instance;
    const std::string current = screens ? screens->CurrentScreenId() : "";
    if (current != lastScreen_) {
        lastScreen_ = current;
        Refresh();
    }
}

void FrontPage::Refresh() {
    GameManager* flow = GameManager::instance;
    target_ = flow ? FindTarget(*flow, engine().prefs()) : Target{};
    if (engine::Button* button = continueButton.get()) button->interactable = target_.level;
    if (engine::Text* detail = detailText.get()) {
        // The lambda captures the pack name and the level number instead of reading target_ later.
        // The index counts from 0, so index 3 is written as level 4.
        if (target_.level)
            LocalizedText::Bind(
                detail, [pack = target_.pack->packName, index = target_.level->LevelIndex() + 1] {
                    return FormatString(1050, pack, index);
                });
        else
            Localize(1068, detail);
    }
}

void FrontPage::OnContinue() {
    // The target is looked up again at the tap, so progress made since the last refresh cannot
    // start an outdated level.
    Refresh();
    GameManager* flow = GameManager::instance;
    // Testing level is enough: FindTarget sets pack and level together or leaves both null.
    if (!flow || !target_.level) return;
    flow->StartLevel(*target_.pack, *target_.level);
}

void FrontPage::Build(engine::GameObject& screen) {
    engine::GameObject* front = ui::AddObject(screen, "FrontPage", {1040, 170}, {0, 650});
    auto* page = front->addComponent<FrontPage>();
    engine::Button* play = Localize(1012, ui::AddButton(*front, "ContinueButton", "", {1000, 170},
                                                        {0, 0}, ui::colors::kGreen, 64.0f));
    ui::ButtonLabel(*play)->gameObject().rect().position = {0, 24};
    page->continueButton = play;
    page->detailText = ui::AddLabel(play->gameObject(), "Detail", "", ui::fonts::kSmall,
                                    ui::colors::kText.withAlpha(0.85f), {900, 50}, {0, -40});
    ui::OnClick(*play, *page, &FrontPage::OnContinue);
    page->entries = ui::AddObject(*front, "Entries", {300, 160}, {370, 0});
    DailyPuzzleEntry::Build(*page->entries.get());
}

}  // namespace lumo
