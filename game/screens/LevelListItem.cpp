/*
 * Shows one level cell and changes its look as the recycling list hands it different levels. Build
 * makes the parts once; Setup then runs for each binding, picks a look from the player's progress
 * and fills in the best and the grade. Each look records itself in state_, which ShowBest reads,
 * so the look has to be chosen first. A cell keeps whatever its last level left behind, so each
 * look sets the lock, number, passed mark and star explicitly.
 */
#include "game/screens/LevelListItem.h"

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/flow/PlayerStats.h"
#include "game/levels/LevelData.h"
#include "game/levels/PackInfo.h"
#include "game/screens/LevelListScreen.h"
#include "game/screens/ScreenWidgets.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/Texts.h"
#include "game/ui/Widgets.h"

namespace lumo {
namespace {

void SetShown(const engine::ObjectRef& object, bool shown) {
    if (engine::GameObject* o = object.get()) o->setActive(shown);
}

void SetShown(engine::Component* component, bool shown) {
    if (component) component->gameObject().setActive(shown);
}

}  // namespace

void LevelListItem::Setup(const LevelData* levelData) {
    level_ = levelData;
    // Cells have fixed places in their row, so hiding an empty one does not move its neighbours.
    // Its number, lock and marks stay as they were until a level is set up here again.
    gameObject().setActive(levelData != nullptr);
    if (!levelData) {
        state_ = State::None;
        SetShown(bestText.get(), false);
        SetShown(gradeText.get(), false);
        return;
    }
    // Named after its level, so automation and tests can find it.
    gameObject().setName("Level" + std::to_string(levelData->LevelIndex() + 1));
    if (engine::Text* number = levelNumberText.get()) {
        number->text = std::to_string(levelData->LevelIndex() + 1);
        SetShown(number, true);
    }
    HideAllIcons();
    const GameManager* flow = GameManager::instance;
    // The first match wins: a star outranks completion, and both outrank a lock, so a level
    // already passed does not turn up locked. Without a GameManager there is no progress to ask,
    // and the cell counts as playable.
    if (!flow)
        SetPlayable();
    else if (flow->progress.HasEarnedStar(*levelData))
        SetEarnedStar();
    else if (flow->progress.IsLevelCompleted(*levelData))
        SetCompleted();
    else if (flow->progress.IsLevelLocked(*levelData))
        SetLocked();
    else
        SetPlayable();
    ShowBest(*levelData);
    ShowGrade(*levelData);
}

int LevelListItem::GradeMarks(int grade) {
    // Zero and negative grades count as no grade. Grade 2 gives one mark, grade 3 two, and
    // kMaxLevelGrade or anything above it three.
    if (grade <= 0) return 0;
    return grade <= 2 ? 1 : grade < kMaxLevelGrade ? 2 : 3;
}

// Grade 2 yields one bullet, a space and text 2100. The word is looked up during the call, so a
// filled tile keeps it until the next Setup.
std::string LevelListItem::GradeTileText(int grade) {
    const int marks = GradeMarks(grade);
    if (marks == 0) return "";
    std::string text;
    for (int k = 0; k < marks; ++k) text += "\u2022";
    return text + " " +
           (marks == 1   ? Texts::GetString(2100)    // easy
            : marks == 2 ? Texts::GetString(2101)    // medium
                         : Texts::GetString(2102));  // expert
}

void LevelListItem::ShowGrade(const LevelData& levelData) {
    engine::Text* text = gradeText.get();
    if (!text) return;
    SetShown(text, levelData.Grade() > 0);
    if (levelData.Grade() > 0) text->text = GradeTileText(levelData.Grade());
}

std::string LevelListItem::BestTileText(int moves, int seconds) {
    return std::to_string(moves) + " \u00B7 " + PlayerStats::DurationText(seconds);
}

void LevelListItem::ShowBest(const LevelData& levelData) {
    engine::Text* text = bestText.get();
    if (!text) return;
    std::optional<PlayerStats::Best> best;
    // Locked and playable cells show no best even if one is stored; without a current engine there
    // are no prefs to read.
    if ((state_ == State::EarnedStar || state_ == State::Completed) && engine::Engine::current())
        best = PlayerStats(engine::Engine::current()->prefs()).BestOf(levelData.Id());
    SetShown(text, best.has_value());
    // The best takes the passed mark's place under the number; the mark moves to the corner
    // across from the star.
    if (engine::GameObject* mark = passed.get()) {
        // The home position is saved once, before the first move. Saved later, it could be the
        // corner, and the mark would not return under the number.
        if (!passedHome_) passedHome_ = mark->rect().position;
        // With a best the mark goes to (-54, 54), opposite the star at (54, 54); without one it
        // returns to its built place, (0, -56).
        mark->rect().position = best ? engine::Vec2{-kCornerOffset, kCornerOffset} : *passedHome_;
    }
    if (best) text->text = BestTileText(best->moves, best->seconds);
}

void LevelListItem::HideAllIcons() {
    SetShown(lockedIcon.get(), false);
}

void LevelListItem::SetEarnedStar() {
    state_ = State::EarnedStar;
    if (engine::Image* image = bgk.get()) image->color = pass;
    SetShown(passed, true);
    SetShown(starMark, true);
    SetShown(lockedIcon.get(), false);
    SetShown(levelNumberText.get(), true);
}

void LevelListItem::SetCompleted() {
    state_ = State::Completed;
    if (engine::Image* image = bgk.get()) image->color = pass;
    SetShown(passed, true);
    SetShown(starMark, false);
    SetShown(lockedIcon.get(), false);
    SetShown(levelNumberText.get(), true);
}

// The lock and the number both sit near the cell's centre, so one of them shows at a time: the
// lock here, the number in the other looks.
void LevelListItem::SetLocked() {
    state_ = State::Locked;
    if (engine::Image* image = bgk.get()) image->color = locked;
    // A recycled cell may come from a passed level: its marks must not show on a locked one.
    SetShown(passed, false);
    SetShown(starMark, false);
    SetShown(lockedIcon.get(), true);
    SetShown(levelNumberText.get(), false);
}

void LevelListItem::SetPlayable() {
    state_ = State::Playable;
    if (engine::Image* image = bgk.get()) image->color = current;
    SetShown(passed, false);
    SetShown(starMark, false);
    SetShown(lockedIcon.get(), false);
    SetShown(levelNumberText.get(), true);
}

LevelListItem* LevelListItem::Build(engine::GameObject& row, int column) {
    namespace colors = ui::colors;
    engine::GameObject* cell = row.addChild("Cell" + std::to_string(column));
    cell->rect().anchorMin = {0.5f, 0.5f};
    cell->rect().anchorMax = {0.5f, 0.5f};
    cell->rect().setSize({kCellSize, kCellSize});
    // Centres the row on x = 0: with five columns, column 0 lands at (0 - 2) * 196 = -392, column
    // 2 at 0 and column 4 at 392.
    cell->rect().position = {(column - (LevelListScreen::kColumns - 1) / 2.0f) * kCellPitch, 0};
    auto* background =
        cell->addComponent<engine::Image>(colors::kBlue, engine::Shape::RoundedRect, 36.0f);
    cell->addComponent<engine::Button>();
    auto* item = cell->addComponent<LevelListItem>();
    item->bgk = background;
    item->levelNumberText =
        ui::AddLabel(*cell, "Number", "", 64.0f, colors::kText, {kCellSize, 90}, {0, 4}, true);
    item->lockedIcon = AddLock(*cell, "Lock", 54.0f, {0, -8}, colors::kMuted);
    // The passed mark and the best take the same place under the number.
    constexpr engine::Vec2 kUnderNumber{0, -56};
    item->passed =
        &ui::AddLabel(*cell, "Passed", "\u2713", 34.0f, colors::kText, {60, 44}, kUnderNumber, true)
             ->gameObject();
    item->starMark = &ui::AddLabel(*cell, "Star", "\u2605", 44.0f, colors::kAccent, {60, 56},
                                   {kCornerOffset, kCornerOffset})
                          ->gameObject();
    item->bestText = ui::AddLabel(*cell, "Best", "", 28.0f, colors::kText, {kCellSize - 12, 44},
                                  kUnderNumber, true);
    item->bestText->gameObject().setActive(false);
    item->gradeText = ui::AddLabel(*cell, "Grade", "", 24.0f, colors::kText, {120, 34}, {-26, 60});
    item->gradeText->gameObject().setActive(false);
    return item;
}

}  // namespace lumo
