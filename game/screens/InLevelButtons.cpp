/*
 * Builds the row of three buttons and gates them on GameManager's win flag. Each update sets what
 * can be pressed, while the undo and reset handlers test the flag once more for themselves. Taps
 * go straight to the grid or to the level flow, so the component itself holds only references.
 * Build also gives the undo button to the grid and attaches the glow's controller to the hint
 * button.
 */
#include "game/screens/InLevelButtons.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/GameGrid.h"
#include "game/flow/GameManager.h"
#include "game/screens/HintButtonController.h"
#include "game/screens/ScreenWidgets.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/Widgets.h"

namespace lumo {

void InLevelButtons::update(float) {
    const bool won = GameManager::isComplete;
    if (engine::Button* b = reset.get()) b->interactable = !won;
    if (engine::Button* b = hint.get()) b->interactable = !won;
    // Undo keeps the board's own rule (something to undo) when no win is shown.
    if (engine::Button* b = undo.get()) {
        const GameGrid* board = grid.get();
        // Undo is also disabled when the grid is gone.
        b->interactable = !won && board && board->IsUndoEnabled();
    }
}

InLevelButtons* InLevelButtons::Build(engine::GameObject& screen, GameGrid& grid) {
    namespace colors = ui::colors;
    constexpr engine::Vec2 kButtonSize{290, 140};
    // Buttons 290 wide at this pitch leave gaps of 50 and reach from -485 to 485, inside the row's
    // 1000.
    constexpr float kPitch = 340.0f;
    engine::GameObject* row = ui::AddObject(screen, "Buttons", {1000, 160}, {0, kInLevelRowY});
    engine::Button* undo =
        Localize(1007, ui::AddButton(*row, "UndoButton", "", kButtonSize, {-kPitch, 0}));
    engine::Button* reset =
        Localize(1008, ui::AddButton(*row, "ResetButton", "", kButtonSize, {0, 0}));
    engine::Button* hint = Localize(
        1009, ui::AddButton(*row, "HintButton", "", kButtonSize, {kPitch, 0}, colors::kBlue));
    AddIcon(*undo, "Undo", 66.0f, -78.0f, 32.0f);
    AddIcon(*reset, "Reset", 66.0f, -82.0f, 30.0f);
    AddIcon(*hint, "Hint", 66.0f, -98.0f);
    grid.undoButton = undo;
    auto* buttons = row->addComponent<InLevelButtons>();
    buttons->undo = undo;
    buttons->reset = reset;
    buttons->hint = hint;
    buttons->grid = &grid;
    // The handlers look the grid up through a Ref at each tap, so a tap after the grid is gone
    // does nothing.
    engine::Ref<GameGrid> gridRef(&grid);
    ui::SetOnClick(*undo, [gridRef] {
        // The button's state is refreshed only in update, so a tap between the win and the next
        // update is stopped here; otherwise it would take back a move on a won board.
        if (GameGrid* g = gridRef.get(); g && !GameManager::isComplete) g->UndoLastMove();
    });
    ui::SetOnClick(*reset, [gridRef] {
        if (GameGrid* g = gridRef.get(); g && !GameManager::isComplete) g->ResetBoard();
    });
    ui::SetOnClick(*hint, [] {
        if (GameManager* flow = GameManager::instance) flow->ShowHint();
    });
    // The glow sits behind the button; the badge carries the hint count.
    engine::GameObject& hintObject = hint->gameObject();
    auto* glow = ui::AddBox(*row, "TipGlow", {340, 190}, {kPitch, 0},
                            colors::kAccent.withAlpha(0.9f), engine::Shape::RoundedRect, 60.0f);
    // The glow was added to the row after the button, so it takes over the button's sibling index
    // to come before it. At 340 by 190 against 290 by 140, it shows 25 units on every side.
    glow->gameObject().setSiblingIndex(hintObject.siblingIndex());
    auto* hints = hintObject.addComponent<HintButtonController>();
    hints->tipGlow = &glow->gameObject();
    ui::ButtonLabel(*hint)->gameObject().rect().position = {2, 0};
    // The badge spans 62 to 138 from the button's centre, just inside the right edge at 145.
    auto* badge =
        ui::AddBox(hintObject, "Badge", {76, 76}, {100, 0}, colors::kAccent, engine::Shape::Circle);
    buttons->hintAmount = ui::AddLabel(badge->gameObject(), "HintAmount", "1", 44.0f,
                                       colors::kBackground, {76, 76}, {0, 2}, true);
    return buttons;
}

}  // namespace lumo
