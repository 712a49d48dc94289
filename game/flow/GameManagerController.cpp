/*
 * Runs the guide level of the first launch and the finger that shows how to draw it. The scene's
 * start schedules the level after a short delay; starting it hands the guide pack to the level
 * flow and sets the finger moving. Each slide calls the finger step again when it ends, so the
 * line to show is chosen afresh from the board every time, until none is open or another level is
 * being played.
 */
#include "game/flow/GameManagerController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "game/board/GameGrid.h"
#include "game/flow/GameManager.h"

namespace lumo {

void GameManagerController::awake() {
    HideFillTip();
}

void GameManagerController::start() {
    if (!GameManager::Hooks().isFirstLaunch() || guidePlayed) return;
    // Set before the delay runs, so a scene loaded again in the meantime schedules no second
    // guide.
    guidePlayed = true;
    engine().schedule(kGuideDelay, &gameObject(), [this] { StartGuideLevel(); });
}

void GameManagerController::ShowFillTip() {
    if (engine::GameObject* tip = fillTip.get()) tip->setActive(true);
}

void GameManagerController::HideFillTip() {
    if (engine::GameObject* tip = fillTip.get()) tip->setActive(false);
}

void GameManagerController::StartGuideLevel() {
    GameManager* flow = GameManager::instance;
    if (!flow) return;
    auto& levels = guidePackInfo.LevelDatas();
    if (levels.empty()) {
        engine::log().error("the guide pack has no level; the guide cannot start");
        return;
    }
    engine::log().info("first launch: the guide level starts");
    // The level must be started first: the finger step reads its lines from the board.
    flow->StartLevel(guidePackInfo, levels.front());
    ShowFingerGuide();
}

void GameManagerController::ShowFingerGuide() {
    engine::GameObject* hand = finger.get();
    GameGrid* grid = GameGrid::instance;
    if (!hand || !grid) return;
    // The guide ends when its level does.
    if (GameManager::Hooks().levelPlaying() != 0 || !hand->activeSelf()) return;
    const PlacedLine* open = nullptr;
    for (const auto& line : grid->placedLines())
        if (!line.IsConnected()) {
            open = &line;
            break;
        }
    if (!open) {
        hand->setActive(false);
        return;
    }
    GridCell* from = grid->CellView(open->EndCell1().cellPos);
    GridCell* to = grid->CellView(open->EndCell2().cellPos);
    if (!from || !to) return;
    // Moves on with the finger, so the cell where a gesture must begin belongs to the line being
    // shown.
    startCellPos = open->EndCell1().cellPos;
    // In the finger's parent space, so that a screen sliding in carries the path along.
    engine::GameObject* parent = hand->parent();
    if (!parent) return;
    const engine::Vec2 start = parent->worldToLocal(from->gameObject().worldPosition());
    const engine::Vec2 end = parent->worldToLocal(to->gameObject().worldPosition());
    engine::Engine& e = engine();
    // Ends a slide still under way, which would otherwise pull the finger against the new one.
    e.tweens().kill(*hand, false);
    hand->rect().position = start;
    // The controller can be gone when the slide ends; the reference then gives null and the loop
    // stops.
    engine::Ref<GameManagerController> self(this);
    e.tweens()
        .move(*hand, end, kFingerSeconds)
        ->setEase(engine::Ease::InOutQuad)
        .onComplete([self] {
            if (GameManagerController* controller = self.get()) controller->ShowFingerGuide();
        });
}

}  // namespace lumo
