// The board's costs: one pointer move on a full 14 x 14 board (14 lines, the drawn line crossing
// three others) with the cut rescan and the repaint of every cell view; the same on the rules
// alone; creating the level objects of every shipped pack; parsing one 14 x 14 level.

#include <benchmark/benchmark.h>

#include <memory>

#include "app/lumo/BoardWiring.h"
#include "engine/core/Engine.h"
#include "engine/formats/Json.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Input.h"
#include "game/board/GameGrid.h"
#include "game/board/LineModel.h"
#include "game/board/LumoAudio.h"
#include "game/levels/ContentConfig.h"
#include "sdk/rewards/LumoGameUtils.h"

namespace {

using lumo::CellPos;

// 14 rows of one line each, dots at both ends of the row.
std::string RowsLevel() {
    engine::Json lines = engine::Json::array();
    for (int r = 0; r < 14; ++r) {
        engine::Json line = engine::Json::array();
        // Cells are stored as one flat run of row and column pairs, not as nested pairs: row 3
        // becomes 3, 0, 3, 1 and so on up to 3, 13, which is 28 numbers a line.
        for (int c = 0; c < 14; ++c) {
            line.push_back(r);
            line.push_back(c);
        }
        lines.push_back(line);
    }
    engine::Json json = engine::Json::object();
    json["rows"] = 14;
    json["cols"] = 14;
    json["cells"] = std::vector<std::vector<int>>(14, std::vector<int>(14, 0));
    json["line_coords"] = lines;
    // The text is a header line followed by the whole object on a single line, since dump()
    // without an indent writes no line breaks.
    return "bench\n" + json.dump();
}

// Draws lines 1..13 along their rows, then starts line 0 along row 0 and down column 5 through
// rows 1..3: the active line crosses lines 1, 2 and 3. The benchmark moves the pointer between
// (3,6) and (3,5): each move steps onto line 3 or back, and rescans and repaints.
template <class Down, class Move, class Up>
void Prepare(Down down, Move move, Up up) {
    // Each row takes two moves, and the first jumps from column 0 to column 12, so the full lines
    // depend on the board filling in the cells that were skipped.
    for (int r = 1; r < 14; ++r) {
        down(CellPos(r, 0));
        move(CellPos(r, 12));
        move(CellPos(r, 13));
        up();
    }
    down(CellPos(0, 0));
    move(CellPos(0, 5));
    move(CellPos(3, 5));
}

// Times one move through the engine's input to the grid. There is no engine->step() here, so the
// figure is the cost of handling a move and not that of a whole frame.
void BM_BoardPointerMove(benchmark::State& state) {
    engine::EngineOptions options;
    options.headless = true;
    options.seed = 1;
    std::string error;
    auto engine = engine::Engine::create(options, error);
    if (!engine) {
        state.SkipWithError(error.c_str());
        return;
    }
    // This override is static state shared by the process, so it is set only after the engine
    // exists and taken back at the end. Otherwise the benchmarks that run later would inherit it.
    lumo::LumoGameUtils::SetLevelPlayingOverride(1);
    auto* audio = engine->sceneRoot().addChild("Audio")->addComponent<lumo::LumoAudio>();
    engine::GameObject* area = engine->sceneRoot().addChild("Board");
    area->rect().setSize({1000, 1000});
    auto* grid = area->addComponent<lumo::GameGrid>();
    grid->Initialize();
    grid->hooks = lumo::MakeBoardHooks(audio, nullptr);
    lumo::LevelData level(engine::TextAsset::fromText(RowsLevel()), "bench", 0);
    lumo::LevelSaveData record;
    grid->SetupLevel(level, record);
    // Turns a cell into the canvas point the grid reports for its centre and dispatches at once.
    // The pointer id stays 1 throughout, so down, move and up belong to the same drag.
    auto pointer = [&](engine::PointerPhase phase, CellPos cell) {
        engine->input().injectPointer(phase, 1, grid->CellCenter(cell));
        engine->input().dispatch(*engine);
    };
    Prepare([&](CellPos c) { pointer(engine::PointerPhase::Down, c); },
            [&](CellPos c) { pointer(engine::PointerPhase::Move, c); },
            [&] { pointer(engine::PointerPhase::Up, CellPos(0, 0)); });
    bool far = false;
    for (auto _ : state) {
        // Prepare leaves the pointer on (3,5), so the first timed move goes to (3,6), the second
        // back to (3,5), and so on. Repeating one cell would time a pointer that stays where it
        // is.
        far = !far;
        pointer(engine::PointerPhase::Move, far ? CellPos(3, 6) : CellPos(3, 5));
    }
    // Read once after the loop, so it describes the last position: (3,6) after an odd number of
    // iterations, (3,5) after an even one.
    state.counters["cut"] = static_cast<double>(grid->model().CutCells().size());
    lumo::LumoGameUtils::SetLevelPlayingOverride(std::nullopt);
}
BENCHMARK(BM_BoardPointerMove)->Repetitions(9)->ReportAggregatesOnly(true);

// Same level and same pointer path as BM_BoardPointerMove, but straight on the LineModel without
// engine, input or views. The gap between the two results is what those layers add.
void BM_RulesPointerMove(benchmark::State& state) {
    lumo::LevelData level(engine::TextAsset::fromText(RowsLevel()), "bench", 0);
    lumo::LevelSaveData record;
    lumo::LineModel model;
    std::string error;
    model.SetupLevel(level, record, error);
    Prepare([&](CellPos c) { model.PointerDown(1, c); },
            [&](CellPos c) { model.PointerMove(1, c); }, [&] { model.PointerUp(1); });
    bool far = false;
    for (auto _ : state) {
        far = !far;
        model.PointerMove(1, far ? CellPos(3, 6) : CellPos(3, 5));
    }
}
BENCHMARK(BM_RulesPointerMove)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_CreateLevelObjectsOfAllPacks(benchmark::State& state) {
    std::string error;
    auto root = engine::Resources::locate("", error);
    if (!root) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto resources = std::make_shared<engine::Resources>(*root);
    auto text = resources->loadText(lumo::ContentConfig::RESOURCE_PATH);
    // A text that cannot be loaded and one that cannot be parsed both end as nullopt, so the
    // single check below covers both.
    auto content = text ? lumo::ContentConfig::Parse(*text, resources, error) : std::nullopt;
    if (!content) {
        state.SkipWithError(("no content: " + error).c_str());
        return;
    }
    size_t levels = 0;
    for (auto _ : state) {
        // Starts again in each iteration, so the counter holds the levels of one pass and does not
        // grow with the number of iterations.
        levels = 0;
        for (auto& bundle : content->bundles)
            for (auto& pack : bundle.PackInfos()) {
                pack.CreateLevelDatas();
                levels += pack.LevelDatas().size();
            }
        // The guide pack is held outside the bundles, so the loops above do not reach it.
        content->guidePack.CreateLevelDatas();
        levels += content->guidePack.LevelDatas().size();
        benchmark::DoNotOptimize(levels);
    }
    state.counters["levels"] = static_cast<double>(levels);
}
BENCHMARK(BM_CreateLevelObjectsOfAllPacks)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_ParseLevel14x14(benchmark::State& state) {
    std::string error;
    auto root = engine::Resources::locate("", error);
    std::string text = RowsLevel();
    if (root) {
        engine::Resources resources(*root);
        // A shipped 14 x 14 level when there is one.
        for (const char* path :
             {"levels/bundle3/pack04/level001.txt", "levels/bundle3/pack05/level001.txt"})
            if (auto t = resources.loadText(path);
                t && t->find("\"rows\":14") != std::string::npos) {
                // The first path whose text contains "rows":14, written without a space, is used.
                // If neither file loads or matches, the generated level from RowsLevel() stays in
                // place.
                text = *t;
                break;
            }
    }
    for (auto _ : state) {
        // A new asset and a new LevelData are made each time, so nothing parsed in one iteration
        // is reused in the next.
        lumo::LevelData level(engine::TextAsset::fromText(text), "bench", 0);
        benchmark::DoNotOptimize(level.GridRows());
        benchmark::DoNotOptimize(level.Id());
    }
}
BENCHMARK(BM_ParseLevel14x14)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
