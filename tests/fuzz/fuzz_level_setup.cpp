// Feeds arbitrary text to the level parser and the board's set-up, then plays gestures, hints,
// undo and reset driven by the remaining bytes, on the rules alone and on the board with its
// views. Nothing may crash, and every line must keep its two dots at its ends.
//
// Input: the level text, then optionally a 0 byte and a saved record (JSON), then a 0 byte and
// the gesture bytes.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/formats/Json.h"
#include "engine/ui/Input.h"
#include "game/board/GameGrid.h"
#include "game/board/LevelSaveData.h"
#include "game/board/LineModel.h"
#include "game/levels/LevelData.h"
#include "sdk/rewards/LumoGameUtils.h"

namespace {

// The engine is built on the first call and kept for the whole run, so the inputs share it and
// only the first pays for the start. It runs headless with a fixed seed, and a failed creation
// traps at once because the view pass cannot run without it.
engine::Engine& TheEngine() {
    static std::unique_ptr<engine::Engine> engine = [] {
        engine::log().set_level(spdlog::level::off);
        engine::EngineOptions options;
        options.headless = true;
        options.seed = 1;
        std::string error;
        auto e = engine::Engine::create(options, error);
        if (!e) __builtin_trap();
        lumo::LumoGameUtils::SetLevelPlayingOverride(1);
        return e;
    }();
    return *engine;
}

// One board serves every input: each new level is set up over whatever the previous input left on
// it. That is why the entry point has to end its gestures before it returns.
lumo::GameGrid& TheGrid() {
    static lumo::GameGrid* grid = [] {
        engine::GameObject* area = TheEngine().sceneRoot().addChild("Board");
        area->rect().setSize({1000, 1000});
        auto* g = area->addComponent<lumo::GameGrid>();
        g->Initialize();
        return g;
    }();
    return *grid;
}

void CheckLines(const lumo::LineModel& model, const lumo::LevelData& level) {
    const auto& solution = level.LinePositions();
    for (const auto& line : model.placedLines()) {
        if (line.Count() < 2 || !line.EndCell1().isEnd || !line.EndCell2().isEnd) __builtin_trap();
        // A line's index picks its path in the level's solution; the first and last cells of that
        // path are the two dots.
        const auto& dots = solution.at(line.lineIndex);
        // Both directions count, since a line may run from either dot to the other.
        const bool ends =
            (line.EndCell1().cellPos == dots.front() && line.EndCell2().cellPos == dots.back()) ||
            (line.EndCell1().cellPos == dots.back() && line.EndCell2().cellPos == dots.front());
        if (!ends) __builtin_trap();
        // Only the cells between the ends are visited: a line of 4 checks indices 1 and 2, a line
        // of 2 checks none.
        for (int i = 1; i + 1 < line.Count(); ++i)
            if (line.lineSegments[i].isEnd || !model.OnBoard(line.lineSegments[i].cellPos))
                __builtin_trap();
    }
}

// Plays the gesture bytes through `down`, `move`, `up`, `hint`, `undo`, `reset`.
template <class Down, class Move, class Up, class Other>
void Play(const std::string& bytes, int rows, int cols, Down down, Move move, Up up, Other other) {
    // Each gesture takes three bytes: operation, row, column. A remainder of one or two bytes is
    // ignored, so 8 bytes give two gestures.
    for (size_t i = 0; i + 2 < bytes.size(); i += 3) {
        const auto op = static_cast<uint8_t>(bytes[i]);
        // The result runs from -1 to `rows`, so gestures also land one step outside the board.
        // With 5 rows, byte 13 gives 13 % 7 - 1 = 5, just past the last row.
        const int r = static_cast<uint8_t>(bytes[i + 1]) % (rows + 2) - 1;
        const int c = static_cast<uint8_t>(bytes[i + 2]) % (cols + 2) - 1;
        // Bit 6 chooses pointer 1 or 2, independently of the low three bits that choose the
        // operation. Byte 64 is a press by pointer 2, byte 128 a press by pointer 1.
        const int pointer = 1 + (op >> 6) % 2;
        switch (op % 8) {
            case 0:
                down(pointer, lumo::CellPos(r, c));
                break;
            case 1:
            case 2:
            case 3:
                move(pointer, lumo::CellPos(r, c));
                break;
            case 4:
                up(pointer);
                break;
            default:
                // Operations 5, 6 and 7 become 0, 1 and 2: hint, undo and reset in both callers.
                other(op % 8 - 5);
                break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t first = input.find('\0');
    const std::string text = input.substr(0, first);
    std::string recordText;
    std::string gestures;
    if (first != std::string::npos) {
        const size_t second = input.find('\0', first + 1);
        // With a single 0 byte the record takes everything after it and no gestures remain.
        recordText = input.substr(
            first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
        if (second != std::string::npos) gestures = input.substr(second + 1);
    }

    lumo::LevelData level(engine::TextAsset::fromText(text), "fuzz", 0);
    (void)level.Id();
    (void)level.GridRows();
    (void)level.FillTotal();
    (void)lumo::LevelData(engine::TextAsset::fromText(text), "fuzz", 1).HasId();

    // Each pass gets a freshly built record, so nothing the first does to its own reaches the
    // second. Text that does not parse leaves the default record.
    auto makeRecord = [&] {
        lumo::LevelSaveData record;
        if (auto json = engine::parseJson(recordText)) record = lumo::LevelSaveData::Load(*json);
        return record;
    };

    // The rules alone.
    {
        lumo::LevelSaveData record = makeRecord();
        lumo::LineModel model;
        std::string error;
        // A refused level is a valid outcome, and it skips the view pass too.
        if (!model.SetupLevel(level, record, error)) return 0;
        // The fixed seed makes the same input draw the same hints on a replay.
        engine::Random random(7);
        Play(
            gestures, model.rows(), model.cols(),
            [&](int p, lumo::CellPos cell) {
                // The model takes a cell outside the board as no cell, whereas the view pass sends
                // a screen position for it.
                model.PointerDown(p, model.OnBoard(cell) ? std::optional(cell) : std::nullopt);
            },
            [&](int p, lumo::CellPos cell) {
                model.PointerMove(p, model.OnBoard(cell) ? std::optional(cell) : std::nullopt);
            },
            [&](int p) { model.PointerUp(p); },
            [&](int which) {
                if (which == 0) model.ShowHint(random);
                if (which == 1) model.UndoLastMove();
                if (which == 2) model.ResetBoard();
            });
        CheckLines(model, level);
        (void)model.FillText();
        (void)model.CheckLevelComplete();
        (void)lumo::LevelSaveData(record).Save();
    }

    // The board with its views, through the engine's pointer input.
    lumo::LevelData viewLevel(engine::TextAsset::fromText(text), "fuzz", 0);
    lumo::LevelSaveData record = makeRecord();
    engine::Engine& engine = TheEngine();
    lumo::GameGrid& grid = TheGrid();
    if (!grid.SetupLevel(viewLevel, record)) return 0;
    grid.CheckLightBall();
    // Dispatching after each injection delivers the events one by one, in the order of the bytes,
    // with no frame stepped between them.
    auto inject = [&](engine::PointerPhase phase, int p, lumo::CellPos cell) {
        engine.input().injectPointer(phase, p, grid.CellCenter(cell));
        engine.input().dispatch(engine);
    };
    Play(
        gestures, viewLevel.GridRows(), viewLevel.GridCols(),
        [&](int p, lumo::CellPos cell) { inject(engine::PointerPhase::Down, p, cell); },
        [&](int p, lumo::CellPos cell) { inject(engine::PointerPhase::Move, p, cell); },
        [&](int p) { inject(engine::PointerPhase::Up, p, lumo::CellPos(0, 0)); },
        [&](int which) {
            if (which == 0) grid.ShowHint();
            if (which == 1) grid.UndoLastMove();
            if (which == 2) grid.ResetBoard();
        });
    // Release every pointer so the next input starts without a gesture.
    inject(engine::PointerPhase::Up, 1, lumo::CellPos(0, 0));
    // Pointers 1 and 2 are the only ids that Play produces.
    inject(engine::PointerPhase::Up, 2, lumo::CellPos(0, 0));
    engine.step();
    CheckLines(grid.model(), viewLevel);
    return 0;
}
