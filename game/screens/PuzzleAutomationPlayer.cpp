/*
 * Answers questions about the player's own features and drives the daily puzzle and the solution
 * view by command. PlayerFeaturesState gathers daily puzzle, bests, solution view and statistics
 * into one JSON object, reading the live controllers through their instance pointers and the
 * stored figures through a PlayerStats over the engine's preferences. The daily commands start
 * work that finishes later, so they return pending results that poll the controller's status. The
 * solution commands act and answer at once.
 */
#include "game/screens/PuzzleAutomationPlayer.h"

#include "engine/core/Engine.h"
#include "game/board/SolutionPlayer.h"
#include "game/flow/DailyPuzzleController.h"
#include "game/flow/GameManager.h"
#include "game/flow/PlayerStats.h"
#include "game/flow/SolutionController.h"
#include "game/ui/ScreenManager.h"

namespace lumo {
namespace {

constexpr const char* kGameScreen = "game";

// The flow's active level counts only while the game screen is the current one. Null covers a
// missing flow, missing screens, another screen and no active level alike, so callers treat them
// all as "not on the board".
const LevelData* LevelOnBoard() {
    const GameManager* flow = GameManager::instance;
    const ScreenManager* screens = ScreenManager::instance;
    if (!flow || !screens || screens->CurrentScreenId() != kGameScreen) return nullptr;
    return flow->ActiveLevelData;
}

engine::Json DailyState(DailyPuzzleController& daily, const PlayerStats& stats) {
    const DailyPuzzle::Date today = daily.Today();
    const auto& date = daily.LevelDate();
    // The size is that of the level already made, or of today's puzzle when none has been made.
    // After midnight "date" can thus be the new day while "level", "rows" and "cols" still
    // describe the old one.
    const DailyPuzzle::Size size = DailyPuzzle::SizeOn(date.value_or(today));
    const GameManager* flow = GameManager::instance;
    engine::Json out = engine::Json::object();
    out["date"] = today.Text();
    out["level"] = date ? engine::Json(DailyPuzzle::LevelId(*date)) : engine::Json(nullptr);
    out["rows"] = size.rows;
    out["cols"] = size.cols;
    out["status"] = DailyPuzzleController::StatusName(daily.CurrentStatus());
    out["streak"] = stats.DailyStreak(today);
    out["bestStreak"] = stats.BestDailyStreak();
    out["solved"] = stats.DailySolved();
    out["solvedToday"] = stats.DailySolvedOn(today);
    // Needs the game screen, a side level and the very same level object as the controller's;
    // comparing pointers keeps another level from passing as the daily one.
    out["playing"] = LevelOnBoard() != nullptr && flow && flow->IsSideLevel() &&
                     flow->ActiveLevelData == daily.Level();
    return out;
}

engine::CommandResult Daily(const engine::CommandArgs& args) {
    // With no word or too many the verb becomes empty and ends at the usage error, so the code
    // below deals with exactly "play" or "level".
    const std::string verb = args.words.size() == 1 ? args.words[0] : "";
    if (verb != "play" && verb != "level")
        return engine::CommandResult::error("usage: daily play|level");
    DailyPuzzleController* daily = DailyPuzzleController::instance;
    if (!daily) return engine::CommandResult::error("no game scene");
    using Status = DailyPuzzleController::Status;
    // The lambdas outlive this call, and the controller may be destroyed with its scene before
    // they are polled. They keep this reference and ask it again on each poll instead of holding
    // the raw pointer.
    engine::Ref<DailyPuzzleController> ref(daily);
    if (verb == "play") {
        daily->Play();
        // Answers once the level is on the board: making it takes real time on its thread.
        return engine::CommandResult::pending([ref]() -> std::optional<engine::CommandResult> {
            DailyPuzzleController* d = ref.get();
            if (!d) return engine::CommandResult::error("the game scene went away");
            // Failure is tested before the wait below; otherwise a level that never arrives would
            // keep the command pending for good.
            if (d->CurrentStatus() == Status::Failed)
                return engine::CommandResult::error("no daily level could be made");
            const GameManager* flow = GameManager::instance;
            // The test for a null level matters: without it a flow and a controller that both have
            // no level would compare equal, and the next line would use a null pointer.
            if (!flow || !d->Level() || flow->ActiveLevelData != d->Level()) return std::nullopt;
            return engine::CommandResult::done({{"level", d->Level()->Id()}});
        });
    }
    // A new day since the level was made: today's is made now.
    daily->Prepare();
    return engine::CommandResult::pending([ref]() -> std::optional<engine::CommandResult> {
        DailyPuzzleController* d = ref.get();
        if (!d) return engine::CommandResult::error("the game scene went away");
        switch (d->CurrentStatus()) {
            case Status::Ready:
                return engine::CommandResult::done(
                    {{"date", d->LevelDate()->Text()}, {"text", d->LevelText()}});
            case Status::Failed:
                return engine::CommandResult::error("no daily level could be made");
            // Any other status means the level is not there yet, so the command stays pending.
            default:
                return std::nullopt;
        }
    });
}

engine::CommandResult Solution(const engine::CommandArgs& args) {
    SolutionController* solution = SolutionController::instance;
    const std::string verb = args.words.size() == 1 ? args.words[0] : "";
    // The usage is checked before the controller, so a misspelt verb is reported as such even
    // outside the game scene.
    if (verb != "show" && verb != "close")
        return engine::CommandResult::error("usage: solution show|close");
    if (!solution) return engine::CommandResult::error("no game scene");
    if (verb == "show") {
        // Show itself decides whether a solution may be shown; false becomes the command's error
        // and nothing is waited for.
        if (!solution->Show()) return engine::CommandResult::error("no solution may be shown now");
        return engine::CommandResult::done();
    }
    if (!solution->IsShown()) return engine::CommandResult::error("no solution is shown");
    solution->Close();
    return engine::CommandResult::done();
}

}  // namespace

// Without an engine or a level flow nothing is added, and "player" answers an empty object.
// "daily" and "solution" are left out when their controller is missing, whereas "best" and "opens"
// are present as null when no level is on the board.
void PlayerFeaturesState(engine::Json& state) {
    engine::Engine* e = engine::Engine::current();
    const GameManager* flow = GameManager::instance;
    if (!e || !flow) return;
    const PlayerStats stats(e->prefs());
    if (DailyPuzzleController* daily = DailyPuzzleController::instance)
        state["daily"] = DailyState(*daily, stats);
    const LevelData* level = LevelOnBoard();
    const auto best = level ? stats.BestOf(level->Id()) : std::nullopt;
    state["best"] = best ? engine::Json{{"moves", best->moves},
                                        {"seconds", best->seconds},
                                        {"text", PlayerStats::BestText(*best)}}
                         : engine::Json(nullptr);
    state["opens"] = level ? engine::Json(stats.Opens(level->Id())) : engine::Json(nullptr);
    if (const SolutionController* solution = SolutionController::instance) {
        // Offered means really visible: the button must be active together with its parents, so an
        // offer on a hidden game screen reads false.
        const engine::GameObject* offer = solution->offer.get();
        state["solution"] = {{"offered", offer && offer->activeInHierarchy()},
                             {"shown", solution->IsShown()},
                             {"finished", solution->IsFinished()}};
    }
    // The day comes from the engine's clock, not from the system directly, so the day-based
    // figures follow whatever time the engine runs on.
    const DailyPuzzle::Date today = DailyPuzzle::Date::Of(e->clock().localNow());
    const PlayerStats::Summary s = stats.Collect(flow->progress, today);
    state["stats"] = {{"levelsSolved", s.levelsSolved},   {"stars", s.stars},
                      {"perfectSolves", s.perfectSolves}, {"hintsUsed", s.hintsUsed},
                      {"dailyStreak", s.dailyStreak},     {"bestDailyStreak", s.bestDailyStreak},
                      {"dailySolved", s.dailySolved},     {"secondsPlayed", s.secondsPlayed}};
}

void RegisterPlayerFeatureCommands(engine::ScriptDriver& driver) {
    driver.registerCommand("player", [](const engine::CommandArgs& args) {
        if (!args.words.empty()) return engine::CommandResult::error("usage: player");
        engine::Json player = engine::Json::object();
        PlayerFeaturesState(player);
        return engine::CommandResult::done({{"player", player}});
    });
    driver.registerCommand("daily", Daily);
    driver.registerCommand("solution", Solution);
}

}  // namespace lumo
