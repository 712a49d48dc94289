// Frames of the real game scene drawn by the software renderer (the headless screenshot path, and
// what a machine without a GPU uses), at 540 x 960 and 1080 x 1920: an idle 14 x 14 board, a
// drag on it, the level list scrolling, the home screen, and a popup opening over the board.
// Each iteration is one whole frame (logic and drawing).

#include <benchmark/benchmark.h>

#include <memory>

#include "app/lumo/GameWiring.h"
#include "engine/core/Engine.h"
#include "engine/ui/Input.h"
#include "engine/ui/ScrollView.h"
#include "game/board/GameGrid.h"
#include "game/flow/GameEventManager.h"
#include "game/flow/GameManager.h"
#include "game/screens/PuzzleScene.h"
#include "game/ui/PopupManager.h"
#include "game/ui/ScreenManager.h"

namespace {

using namespace lumo;

void SizeArgs(benchmark::internal::Benchmark* b) {
    b->Args({540, 960})->Args({1080, 1920})->ArgNames({"w", "h"});
    b->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
}

// The game scene on the shipped content, drawn offscreen at the benchmark's size.
std::unique_ptr<engine::Engine> MakeGame(const benchmark::State& state) {
    engine::EngineOptions options;
    options.headless = true;
    options.needPicture = true;
    options.seed = 1;
    options.windowWidth = static_cast<int>(state.range(0));
    options.windowHeight = static_cast<int>(state.range(1));
    std::string error;
    auto engine = engine::Engine::create(options, error);
    if (!engine) return nullptr;
    engine->scenes().registerScene(
        1, "Game", [](engine::Scene& scene) { app::BuildWiredPuzzleScene(scene.root()); });
    engine->scenes().loadSceneNow(1);
    for (int i = 0; i < 3; ++i) engine->step();
    if (!GameManager::instance || !ScreenManager::instance) return nullptr;
    return engine;
}

void Settle(engine::Engine& engine, int frames = 90) {
    for (int i = 0; i < frames; ++i) engine.step();
}

// A 14 x 14 level of the last bundle on the board, its entrance settled.
LevelData* Start14x14(engine::Engine& engine) {
    GameManager* flow = GameManager::instance;
    for (auto& bundle : flow->bundleInfos)
        for (auto& pack : bundle.PackInfos())
            for (LevelData& level : pack.LevelDatas())
                if (level.GridRows() == 14 && level.GridCols() == 14) {
                    flow->StartLevel(pack, level);
                    Settle(engine);
                    return &level;
                }
    return nullptr;
}

void BM_IdleBoardFrame(benchmark::State& state) {
    auto engine = MakeGame(state);
    if (!engine || !Start14x14(*engine)) {
        state.SkipWithError("no 14 x 14 level on the board");
        return;
    }
    for (auto _ : state) engine->step();
}
BENCHMARK(BM_IdleBoardFrame)->Apply(SizeArgs);

// The pointer holds the first line's dot and moves one cell along its solution and back every
// frame: the line grows and shrinks by one cell each frame.
void BM_DragFrame14x14(benchmark::State& state) {
    auto engine = MakeGame(state);
    LevelData* level = engine ? Start14x14(*engine) : nullptr;
    GameGrid* grid = GameGrid::instance;
    if (!level || !grid) {
        state.SkipWithError("no 14 x 14 level on the board");
        return;
    }
    const std::vector<CellPos>& path = level->LinePositions().front();
    if (path.size() < 4) {
        state.SkipWithError("the first line is too short");
        return;
    }
    auto pointer = [&](engine::PointerPhase phase, const CellPos& cell) {
        engine->input().injectPointer(phase, 0, grid->CellCenter(cell));
        engine->step();
    };
    pointer(engine::PointerPhase::Down, path[0]);
    pointer(engine::PointerPhase::Move, path[1]);
    pointer(engine::PointerPhase::Move, path[2]);
    Settle(*engine, 30);
    bool far = false;
    for (auto _ : state) {
        far = !far;
        pointer(engine::PointerPhase::Move, far ? path[3] : path[2]);
    }
}
BENCHMARK(BM_DragFrame14x14)->Apply(SizeArgs);

void BM_LevelListScrollFrame(benchmark::State& state) {
    auto engine = MakeGame(state);
    GameManager* flow = engine ? GameManager::instance : nullptr;
    if (!flow || flow->bundleInfos.size() < 2) {
        state.SkipWithError("the game cannot be built");
        return;
    }
    SendGameEvent(GameEventManager::PackSelected,
                  {GameEventItem{&flow->bundleInfos[1].PackInfos()[0]}});
    ScreenManager::instance->Show("pack_levels");
    Settle(*engine, 30);
    engine::GameObject* object = engine->sceneRoot().find("Screens/pack_levels/LevelList");
    auto* list = object ? object->getComponent<engine::RecycleList>() : nullptr;
    if (!list) {
        state.SkipWithError("no level list");
        return;
    }
    // Down and up again at 25 canvas units a frame: rows keep coming into view and leaving it.
    float step = 25.0f;
    for (auto _ : state) {
        float next = list->offset() + step;
        if (next > list->maxOffset() || next < 0.0f) {
            step = -step;
            next = list->offset() + step;
        }
        list->setOffset(next);
        engine->step();
    }
}
BENCHMARK(BM_LevelListScrollFrame)->Apply(SizeArgs);

void BM_HomeScreenFrame(benchmark::State& state) {
    auto engine = MakeGame(state);
    if (!engine) {
        state.SkipWithError("the game cannot be built");
        return;
    }
    Settle(*engine);
    for (auto _ : state) engine->step();
    state.SetLabel("screen " + ScreenManager::instance->CurrentScreenId());
}
BENCHMARK(BM_HomeScreenFrame)->Apply(SizeArgs);

// The reset popup opening over the 14 x 14 board: each iteration is one frame of its opening;
// once open it is closed at once and opened again.
void BM_PopupOpeningFrame(benchmark::State& state) {
    auto engine = MakeGame(state);
    PopupManager* popups = PopupManager::instance;
    if (!engine || !popups || !Start14x14(*engine) || !popups->GetPopup("reset_progress")) {
        state.SkipWithError("no popup over the board");
        return;
    }
    Popup* popup = popups->GetPopup("reset_progress");
    const int frames = static_cast<int>(popup->animationSeconds * 60.0f) + 1;
    int frame = frames;
    for (auto _ : state) {
        if (frame == frames) {
            popups->Hide("reset_progress");
            popup->Hide(true);
            popups->Show("reset_progress");
            frame = 0;
        }
        engine->step();
        ++frame;
    }
}
BENCHMARK(BM_PopupOpeningFrame)->Apply(SizeArgs);

}  // namespace
