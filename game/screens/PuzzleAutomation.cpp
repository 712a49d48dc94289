/*
 * Turns the words of a script command into calls on the live board, the settings sheet and the
 * layout check, and answers with JSON. BoardCommand picks a handler by the first word: gestures
 * become injected pointer events at cell centres, while hint, undo and reset call the board
 * directly. Handlers look up the live instances when they run, so a command acts on whatever scene
 * exists at that moment. Gestures and the solution answer through a pending result that the driver
 * polls, because their events are delivered later than the call. RegisterBoardCommands must have
 * run before the driver knows the words.
 */
#include "game/screens/PuzzleAutomation.h"

#include <charconv>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "game/board/GameGrid.h"
#include "game/flow/GameManager.h"
#include "game/screens/SettingsSheet.h"
#include "game/ui/LayoutCheck.h"
#include "game/ui/ScreenManager.h"
#include "game/ui/SoundManager.h"

namespace lumo {
namespace {

constexpr const char* kGameScreen = "game";
// The board commands' pointer.
constexpr int kBoardPointer = 0;

// The whole word has to be a number: "12" gives 12 and "-1" gives -1, but "3x" stops before the
// end and gives nothing. An empty word, a leading space or plus sign, and a value too large for
// int give nothing too.
std::optional<int> ParseInt(const std::string& word) {
    int value = 0;
    const auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || ptr != word.data() + word.size()) return std::nullopt;
    return value;
}

// Null stands both for no board and for a board without a level, so callers need a single test.
GameGrid* BoardWithLevel() {
    GameGrid* grid = GameGrid::instance;
    return grid && grid->model().HasLevel() ? grid : nullptr;
}

engine::Json PositionFields(engine::Vec2 at) {
    return {{"x", at.x}, {"y", at.y}};
}

// Answers once the frame after the injection has run (it delivers the event).
engine::CommandResult AnswerNextFrame(engine::Json fields) {
    // The fields are captured by value because the closure outlives this call. It is done at its
    // first poll, so the wait is exactly as long as the driver takes to poll.
    return engine::CommandResult::pending([fields]() -> std::optional<engine::CommandResult> {
        return engine::CommandResult::done(fields);
    });
}

engine::CommandResult Pointer(engine::PointerPhase phase, const engine::CommandArgs& args) {
    // The count includes the verb, as in "down 2 3".
    if (args.words.size() != 3)
        return engine::CommandResult::error("usage: board down|drag|up R C");
    const auto row = ParseInt(args.words[1]);
    const auto col = ParseInt(args.words[2]);
    if (!row || !col) return engine::CommandResult::error("R and C must be integers");
    GameGrid* grid = BoardWithLevel();
    if (!grid) return engine::CommandResult::error("no level on the board");
    const engine::Vec2 at = grid->CellCenter(CellPos(*row, *col));
    grid->engine().input().injectPointer(phase, kBoardPointer, at);
    return AnswerNextFrame(PositionFields(at));
}

// Plays the solution one pointer event a frame.
class Solver {
  public:
    // One pointer event of the solution, at the centre of its cell.
    struct Step {
        engine::PointerPhase phase;
        CellPos cell;
        bool lastOfLine;
    };

    // A path of n cells becomes n + 1 steps: down on the first cell, a move to each later one, and
    // up on the last. Four cells give 1 + 3 + 1 = 5 events. The cells are copied into the steps,
    // so the paths need not outlive the constructor.
    explicit Solver(const std::vector<std::vector<CellPos>>& lines)
        : lines_(static_cast<int>(lines.size())) {
        for (const auto& path : lines) {
            // front() and back() need at least one cell. A skipped path still counts in lines().
            if (path.empty()) continue;
            steps_.push_back({engine::PointerPhase::Down, path.front(), false});
            for (size_t i = 1; i < path.size(); ++i)
                steps_.push_back({engine::PointerPhase::Move, path[i], false});
            steps_.push_back({engine::PointerPhase::Up, path.back(), true});
        }
    }

    int lines() const { return lines_; }

    /// Injects the next event when it is due; true once the last one has been delivered.
    bool Advance(engine::Engine& engine) {
        // Measured in game time, so the pause follows the engine's clock rather than a number of
        // frames.
        if (waitUntil_ && engine.time().time() < *waitUntil_) return false;
        waitUntil_.reset();
        // The call after a release only starts the clock. With that call at time 10.0, calls
        // before 11.2 return false, and the first one at or after 11.2 injects the next line's
        // down event.
        if (pauseNext_) {
            pauseNext_ = false;
            waitUntil_ = engine.time().time() + kSolvePauseSeconds;
            return false;
        }
        // Tested before injecting, so true comes one call after the last event went in, which
        // leaves a frame for its delivery.
        if (next_ >= steps_.size()) return true;
        GameGrid* grid = BoardWithLevel();
        // When the level has gone from the board midway, the play ends here instead of staying
        // pending for ever.
        if (!grid) return true;
        const Step& step = steps_[next_++];
        engine.input().injectPointer(step.phase, kBoardPointer, grid->CellCenter(step.cell));
        // The pause starts once the release has been delivered, in the next frame.
        if (step.lastOfLine && next_ < steps_.size()) pauseNext_ = true;
        return false;
    }

  private:
    std::vector<Step> steps_;
    size_t next_ = 0;
    int lines_ = 0;
    bool pauseNext_ = false;
    // Empty while no pause is running.
    std::optional<double> waitUntil_;
};

engine::CommandResult Solve(const engine::CommandArgs& args) {
    if (args.words.size() != 1) return engine::CommandResult::error("usage: board solve");
    GameGrid* grid = BoardWithLevel();
    const LevelData* level = grid ? grid->model().currentLevelData() : nullptr;
    if (!level) return engine::CommandResult::error("no level on the board");
    engine::Engine* engine = &grid->engine();
    // Shared ownership keeps the solver alive between polls, and copies of the closure advance the
    // same step index.
    auto solver = std::make_shared<Solver>(level->LinePositions());
    // The first down event goes in at once; the polls that follow inject the rest.
    solver->Advance(*engine);
    return engine::CommandResult::pending(
        [engine, solver]() -> std::optional<engine::CommandResult> {
            if (!solver->Advance(*engine)) return std::nullopt;
            return engine::CommandResult::done({{"lines", solver->lines()}});
        });
}

engine::Json Position(const CellPos& p) {
    return engine::Json::array({p.row, p.col});
}

engine::CommandResult Action(const std::string& verb, const engine::CommandArgs& args) {
    if (args.words.size() != 1)
        return engine::CommandResult::error("usage: board " + verb + " (no arguments)");
    GameGrid* grid = BoardWithLevel();
    if (!grid) return engine::CommandResult::error("no level on the board");
    if (verb == "hint")
        grid->ShowHint();
    else if (verb == "undo")
        grid->UndoLastMove();
    else if (verb == "reset")
        grid->ResetBoard();
    else
        return engine::CommandResult::done(BoardState(*grid));
    return engine::CommandResult::done();
}

}  // namespace

engine::Json BoardState(const GameGrid& grid) {
    const auto& model = grid.model();
    engine::Json lines = engine::Json::array();
    engine::Json connected = engine::Json::array();
    // Both arrays grow in the same pass, so connected[i] belongs to lines[i].
    for (const auto& line : model.placedLines()) {
        engine::Json positions = engine::Json::array();
        for (const auto& cell : line.lineSegments) positions.push_back(Position(cell.cellPos));
        lines.push_back(std::move(positions));
        connected.push_back(line.IsConnected());
    }
    engine::Json cut = engine::Json::array();
    for (const auto& p : model.CutCells()) cut.push_back(Position(p));
    engine::Json state = engine::Json::object();
    state["lines"] = std::move(lines);
    state["connected"] = std::move(connected);
    state["cut"] = std::move(cut);
    state["moves"] = model.NumMoves();
    state["linesText"] = grid.LinesText();
    state["fillText"] = grid.FillText();
    state["fillTip"] = grid.IsFillTipShown();
    state["undo"] = grid.IsUndoEnabled();
    state["complete"] =
        model.HasLevel() && model.CheckLevelComplete() == LineModel::Completion::Complete;
    return state;
}

// The handlers get the arguments with the verb still at index 0. No words at all leave the verb
// empty and end at the usage error.
engine::CommandResult BoardCommand(const engine::CommandArgs& args) {
    const std::string verb = args.words.empty() ? "" : args.words[0];
    if (verb == "down") return Pointer(engine::PointerPhase::Down, args);
    if (verb == "drag") return Pointer(engine::PointerPhase::Move, args);
    if (verb == "up") return Pointer(engine::PointerPhase::Up, args);
    if (verb == "solve") return Solve(args);
    if (verb == "hint" || verb == "undo" || verb == "reset" || verb == "state")
        return Action(verb, args);
    return engine::CommandResult::error(
        "usage: board down|drag|up R C, board solve, or board hint|undo|reset|state");
}

void LevelFlowState(engine::Json& state) {
    const GameManager* flow = GameManager::instance;
    // The state is left untouched, so the members are absent here, whereas off the board some are
    // present but null.
    if (!flow) return;
    // The level members tell of the level on the board, so only while the board is shown.
    const ScreenManager* screens = ScreenManager::instance;
    const bool onBoard =
        screens && screens->CurrentScreenId() == kGameScreen && flow->ActiveLevelData;
    state["level"] = onBoard ? engine::Json(flow->GetCurrentLevel()) : engine::Json(nullptr);
    state["playing"] =
        onBoard ? engine::Json(GameManager::Hooks().levelPlaying()) : engine::Json(nullptr);
    // Stars are reported on every screen, since they don't belong to one level.
    state["stars"] = flow->progress.StarAmount;
    state["hints"] = onBoard ? engine::Json(flow->progress.HintAmount) : engine::Json(nullptr);
    state["complete"] = onBoard && GameManager::isComplete;
}

// A missing sheet, sound manager or engine reads as false, so the answer has the same four members
// in any scene.
engine::Json SettingsState() {
    engine::Json state = engine::Json::object();
    const SettingsSheet* sheet = SettingsSheet::instance;
    const SoundManager* sounds = SoundManager::instance;
    state["open"] = sheet && sheet->IsOpen();
    state["music"] = sounds && sounds->IsMusicOn();
    state["sound"] = sounds && sounds->IsSoundEffectsOn();
    engine::Engine* e = engine::Engine::current();
    state["colourBlind"] = e && SettingsSheet::ColourBlindOn(e->prefs());
    return state;
}

engine::CommandResult SettingsCommand(const engine::CommandArgs& args) {
    const std::string verb = args.words.empty() ? "state" : args.words[0];
    SettingsSheet* sheet = SettingsSheet::instance;
    if (!sheet) return engine::CommandResult::error("no settings sheet in this scene");
    if (args.words.size() > 1)
        return engine::CommandResult::error(
            "usage: settings [state|open|close|music|sound|colourblind|howtoplay]");
    if (verb == "state") return engine::CommandResult::done(SettingsState());
    // Opening is handled before the test below, which the remaining verbs have to pass.
    if (verb == "open") {
        SettingsSheet::Open();
        return engine::CommandResult::done(SettingsState());
    }
    if (!sheet->IsOpen()) return engine::CommandResult::error("the settings sheet is not open");
    // The sheet's own buttons, as a tap would press them.
    engine::Button* button = nullptr;
    if (verb == "close") {
        sheet->Close();
    } else if (verb == "music") {
        button = sheet->music.button.get();
    } else if (verb == "sound") {
        button = sheet->sound.button.get();
    } else if (verb == "colourblind") {
        button = sheet->colourBlind.button.get();
    } else if (verb == "howtoplay") {
        // Found by its path in the sheet's tree: if one of these objects is renamed, the button
        // stays null and the command answers with an error.
        if (engine::GameObject* how =
                sheet->gameObject().find("Panel/Rows/HowToPlayRow/HowToPlayButton"))
            button = how->getComponent<engine::Button>();
    } else {
        return engine::CommandResult::error(
            "usage: settings [state|open|close|music|sound|colourblind|howtoplay]");
    }
    // Closing leaves the button null on purpose, so it must skip the null test.
    if (verb != "close") {
        if (!button) return engine::CommandResult::error("the sheet has no " + verb + " button");
        button->click();
    }
    // Read after the click, so the answer shows the switches as the press left them.
    return engine::CommandResult::done(SettingsState());
}

// `layout`: the faults of what is shown (buttons overlapping, texts out of their boxes).
engine::CommandResult LayoutCommand(const engine::CommandArgs& args) {
    if (!args.words.empty()) return engine::CommandResult::error("usage: layout");
    engine::Engine* e = engine::Engine::current();
    if (!e) return engine::CommandResult::error("no engine");
    engine::Json faults = engine::Json::array();
    // Faults are data, not a failure: the command succeeds either way, and an empty array means
    // none were found.
    for (const std::string& fault : LayoutCheck::AllFaults(*e, e->sceneRoot()))
        faults.push_back(fault);
    engine::Json fields = engine::Json::object();
    fields["faults"] = std::move(faults);
    return engine::CommandResult::done(std::move(fields));
}

void RegisterBoardCommands(engine::ScriptDriver& driver) {
    driver.registerCommand("board", BoardCommand);
    driver.registerCommand("layout", LayoutCommand);
    driver.registerCommand("settings", SettingsCommand);
}

}  // namespace lumo
