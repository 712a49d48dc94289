/*
 * Moves the board between normal play and the solution view. CanShow decides who may see a
 * solution, Show hands the board to the SolutionPlayer, and Close returns it by the route Show
 * noted in completedLevel_. Whether a view is open is not stored here but asked of the player each
 * time. The offer is refreshed in update, prompted by a dirty flag or a change of
 * GameManager::isComplete.
 */
#include "game/flow/SolutionController.h"

#include "engine/core/Engine.h"
#include "game/board/SolutionPlayer.h"
#include "game/flow/GameEventManager.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameManagerController.h"
#include "game/flow/PlayerStats.h"
#include "game/ui/ScreenManager.h"

namespace lumo {
namespace {

constexpr const char* kGameScreen = "game";

void SetShown(const engine::ObjectRef& object, bool shown) {
    if (engine::GameObject* o = object.get(); o && o->activeSelf() != shown) o->setActive(shown);
}

void ShowButtons(bool shown) {
    if (GameManagerController* helpers = GameManagerController::instance)
        SetShown(helpers->buttonContainer, shown);
}

}  // namespace

void SolutionController::awake() {
    SetShown(bar, false);
    SetShown(offer, false);
}

// The listener holds a Ref and tests it, so an event arriving after the controller is gone does
// nothing. The flag is needed because one unsolved level can follow another with isComplete false
// both times, which update would not notice.
void SolutionController::start() {
    engine::Ref<SolutionController> self(this);
    if (GameEventManager* events = GameEventManager::instance)
        events->AddListener(
            GameEventManager::LevelStarted,
            [self](const GameEventData&) {
                SolutionController* c = self.get();
                if (!c) return;
                c->offerDirty_ = true;
                SetShown(c->bar, false);
            },
            &gameObject());
}

// Completion is tested first, so a completed level qualifies whatever its open count. An unsolved
// one fails at 2 opens and passes at 3.
bool SolutionController::CanShow(const LevelData& level) {
    const GameManager* flow = GameManager::instance;
    if (!flow) return false;
    if (flow->progress.IsLevelCompleted(level)) return true;
    engine::Engine* e = engine::Engine::current();
    return e && PlayerStats(e->prefs()).Opens(level.Id()) >= kOpensForSolution;
}

bool SolutionController::Show() {
    GameManager* flow = GameManager::instance;
    SolutionPlayer* p = player.get();
    LevelData* level = flow ? flow->ActiveLevelData : nullptr;
    // Refusing while a solution is active also protects completedLevel_, which a second call would
    // otherwise overwrite before Close reads it.
    if (!p || !level || p->IsActive()) return false;
    const ScreenManager* screens = ScreenManager::instance;
    if (!screens || screens->CurrentScreenId() != kGameScreen) return false;
    // A level just completed waits for (or shows) its popup; any other must have earned it.
    completedLevel_ = GameManager::isComplete;
    if (!completedLevel_ && !CanShow(*level)) return false;
    GameManager::Screens().hideCompletePage();
    if (!p->Play(*level)) return false;
    ShowButtons(false);
    SetShown(offer, false);
    offerDirty_ = false;
    // The bar names what the board shows; its close button ends the view at any time.
    SetShown(bar, true);
    return true;
}

void SolutionController::Close() {
    SolutionPlayer* p = player.get();
    GameManager* flow = GameManager::instance;
    if (!p || !p->IsActive()) return;
    SetShown(bar, false);
    // Follows what Show recorded when the view opened. The in-level buttons stay hidden on this
    // route, since the popup comes back over the board.
    if (completedLevel_) {
        // The board keeps the whole solution under the popup until the next level takes it.
        p->Finish();
        GameManager::Screens().reopenCompletePage();
        return;
    }
    ShowButtons(true);
    // Set here as well as by the level-started listener, so the offer is worked out again even
    // when there is no level to restart below.
    offerDirty_ = true;
    if (flow && flow->ActivePackInfo && flow->ActiveLevelData) {
        // The level goes back through the start call of its own kind, so a side level is not
        // restarted as an ordinary one.
        if (flow->IsSideLevel())
            flow->StartSideLevel(*flow->ActivePackInfo, *flow->ActiveLevelData);
        else
            flow->StartLevel(*flow->ActivePackInfo, *flow->ActiveLevelData);
    }
}

bool SolutionController::IsShown() const {
    const SolutionPlayer* p = player.get();
    return p && p->IsActive();
}

bool SolutionController::IsFinished() const {
    const SolutionPlayer* p = player.get();
    return p && p->IsFinished();
}

void SolutionController::update(float) {
    // CanShow may read the prefs store, so frames where nothing changed stop here. Completing a
    // level flips isComplete, which lets one pass through to hide the offer.
    if (!offerDirty_ && seenComplete_ == GameManager::isComplete) return;
    offerDirty_ = false;
    seenComplete_ = GameManager::isComplete;
    const GameManager* flow = GameManager::instance;
    const bool offered = flow && flow->ActiveLevelData && !GameManager::isComplete && !IsShown() &&
                         CanShow(*flow->ActiveLevelData);
    SetShown(offer, offered);
}

}  // namespace lumo
