/*
 * Lists the levels of one pack in rows of cells and passes a tap on to the confirm popup. A
 * selected pack goes through UpdateList, which keeps pointers to the pack and its levels, so both
 * must outlive their use here. The recycling list then asks for rows and has BindRow fill them
 * from those pointers, while RefreshVisible repeats the filling when just the progress has
 * changed.
 */
#include "game/screens/LevelListScreen.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/levels/PackInfo.h"
#include "game/screens/LevelConfirmController.h"
#include "game/screens/LevelListItem.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/Widgets.h"

namespace lumo {

void LevelListScreen::Initialize() {
    // Registration happens once, here, so the event manager has to exist before the screen is
    // initialized; otherwise selected packs go unnoticed.
    if (GameEventManager* events = GameEventManager::instance)
        events->AddListener(
            GameEventManager::PackSelected,
            [this](const GameEventData& data) {
                OnPackSelected(GameEventManager::PackSelected, data);
            },
            &gameObject());
}

void LevelListScreen::Show(bool back, bool immediate) {
    Screen::Show(back, immediate);
    if (!back) {
        // The same pack opened again is not rebuilt, but its cells in view show the progress
        // made since (a level won from Continue, away from this list).
        RefreshVisible();
        return;
    }
    // Back from the game: the list shows the pack of the level just played (which may be another
    // one, after a finished pack handed over to the next) with its new progress.
    const GameManager* flow = GameManager::instance;
    const PackInfo* played =
        flow && flow->ActiveLevelData ? flow->PackOfLevel(*flow->ActiveLevelData) : nullptr;
    // UpdateList also scrolls to the next level, so it is kept for a real change of pack. If the
    // progress finds no bundle for the played pack, the old list stays and is refreshed.
    if (played && played != currentPackInfo && flow->progress.getCurrentBundleInfo(*played))
        UpdateList(*played);
    else
        RefreshVisible();
}

void LevelListScreen::OnPackSelected(const std::string& /*eventId*/, const GameEventData& data) {
    if (data.empty() || !std::holds_alternative<const PackInfo*>(data[0])) return;
    const PackInfo* pack = std::get<const PackInfo*>(data[0]);
    // Packs are compared by address, so choosing the listed pack again neither rebuilds nor
    // rescrolls the list.
    if (!pack || pack == currentPackInfo) return;
    UpdateList(*pack);
}

void LevelListScreen::UpdateList(const PackInfo& packInfo) {
    currentPackInfo = &packInfo;
    if (engine::Text* name = packNameText.get()) name->text = packInfo.packName;
    levels_ = &packInfo.LevelDatas();
    engine::RecycleList* list = levelListContainer.get();
    if (!list) return;
    ++buildCount_;
    // Rounds up so that a partly filled last row counts: 12 levels give (12 + 4) / 5 = 3 rows, and
    // an empty pack gives 0.
    const int rows = (static_cast<int>(levels_->size()) + kColumns - 1) / kColumns;
    // The callbacks are installed once and serve later packs too, because BindRow reads levels_ at
    // the time of binding.
    if (!listMade_) {
        listMade_ = true;
        engine::Ref<LevelListScreen> self(this);
        list->setup(
            [self](engine::GameObject& row) {
                LevelListScreen* screen = self.get();
                if (!screen || !screen->levelItemTemplate) return;
                for (int column = 0; column < kColumns; ++column) {
                    LevelListItem* item = screen->levelItemTemplate(row, column);
                    if (!item) continue;
                    if (auto* button = item->gameObject().getComponent<engine::Button>()) {
                        // The click captures the cell and not its level, since a recycled cell
                        // changes levels; the level is read at the moment of the tap.
                        engine::Ref<LevelListItem> cell(item);
                        ui::SetOnClick(*button, [self, cell] {
                            LevelListScreen* s = self.get();
                            LevelListItem* c = cell.get();
                            if (s && c && c->Level()) s->OnLevelListItemClicked(*c->Level());
                        });
                    }
                }
            },
            [self](engine::GameObject& row, int index) {
                if (LevelListScreen* screen = self.get()) screen->BindRow(row, index);
            });
    }
    list->setCount(rows);
    // Start at the row of the next level to play.
    int next = 0;
    // The last level that passes IsMaxLevel wins; if none does, the list starts at the top.
    if (const GameManager* flow = GameManager::instance)
        for (const LevelData& level : *levels_)
            if (flow->progress.IsMaxLevel(level)) next = level.LevelIndex();
    // Leaves one row of context above the target: level index 17 is in row 3, so the list scrolls
    // to row 2. Rows 0 and 1 both give 0.
    list->scrollToIndex(std::max(0, next / kColumns - 1));
}

void LevelListScreen::BindRow(engine::GameObject& row, int index) {
    int column = 0;
    for (const auto& child : row.children()) {
        auto* item = child->getComponent<LevelListItem>();
        if (!item) continue;
        // Children without a LevelListItem do not use up a column. Row 2, column 3 is level index
        // 13; in a pack of 12 that place gets null and is hidden.
        const int levelIndex = index * kColumns + column++;
        const bool exists =
            levels_ && levelIndex >= 0 && levelIndex < static_cast<int>(levels_->size());
        item->Setup(exists ? &(*levels_)[static_cast<size_t>(levelIndex)] : nullptr);
    }
}

void LevelListScreen::RefreshVisible() {
    if (engine::RecycleList* list = levelListContainer.get(); list && listMade_) list->refresh();
}

void LevelListScreen::OnLevelListItemClicked(const LevelData& levelData) {
    GameManager* flow = GameManager::instance;
    if (!flow) return;
    // A locked level ignores the tap: its cell already shows the lock.
    if (flow->progress.IsLevelLocked(levelData)) return;
    // The popup needs a modifiable pack, while this screen holds a const one, so the GameManager
    // looks it up. LevelIndex() serves as the position in the pack's vector and must match it.
    PackInfo* pack = flow->FindPack(currentPackInfo);
    LevelConfirmController* popup = LevelConfirmController::instance;
    if (!pack || !popup) return;
    auto& levels = pack->LevelDatas();
    const int index = levelData.LevelIndex();
    if (index < 0 || index >= static_cast<int>(levels.size())) return;
    popup->Show(index, *pack, levels[static_cast<size_t>(index)]);
}

LevelListScreen* LevelListScreen::Build(engine::GameObject& screens) {
    engine::GameObject* object = screens.addChild(kScreenId);
    object->rect().stretchToParent();
    auto* screen = object->addComponent<LevelListScreen>();
    screen->packNameText = ui::AddLabel(*object, "PackName", "", ui::fonts::kTitle,
                                        ui::colors::kText, {1000, 110}, {0, 640}, true);
    Localize(1014, ui::AddLabel(*object, "Hint", "", ui::fonts::kSmall, ui::colors::kMuted,
                                {1000, 60}, {0, 560}));
    engine::GameObject* listObject = ui::AddObject(*object, "LevelList", {1040, 1190}, {0, -95});
    listObject->addComponent<engine::ClipRect>();
    auto* list = listObject->addComponent<engine::RecycleList>();
    // Row height plus spacing is 196, the same as the cells' horizontal pitch, so the grid is
    // evenly spaced both ways.
    list->rowHeight = 176.0f;
    list->spacing = 20.0f;
    list->padding = 14.0f;
    list->content->setName("Levels");
    screen->levelListContainer = list;
    // Must be set before the first UpdateList: a row made without a template gets no cells.
    screen->levelItemTemplate = LevelListItem::Build;
    return screen;
}

}  // namespace lumo
