#include "game/screens/InLevelButtons.h"

#include "engine/ui/Button.h"
#include "game/board/GameGrid.h"
#include "game/flow/GameManager.h"

namespace lumo {

void InLevelButtons::update(float) {
    const bool won = GameManager::isComplete;
    if (engine::Button* b = reset.get()) b->interactable = !won;
    if (engine::Button* b = hint.get()) b->interactable = !won;
    // Undo keeps the board's own rule (something to undo) when no win is shown.
    if (engine::Button* b = undo.get()) {
        const GameGrid* board = grid.get();
        b->interactable = !won && board && board->IsUndoEnabled();
    }
}

}  // namespace lumo
