// The level flow and the selection screens with the shipped content (3 bundles, 12 packs,
// 1,020 levels): a frame of the level list while it scrolls (with and without drawing), and
// writing the save file with progress on every shipped level.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/lumo/GameWiring.h"
#include "engine/core/Engine.h"
#include "engine/formats/Json.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"
#include "game/flow/GameManager.h"
#include "game/screens/LevelListScreen.h"
#include "game/screens/PuzzleScene.h"
#include "game/ui/ScreenManager.h"

namespace {

using namespace lumo;

// The game scene on the shipped content, showing the 90 levels of the first pack of bundle 2.
std::unique_ptr<engine::Engine> MakeLevelList(bool draw) {
    engine::EngineOptions options;
    options.headless = true;
    options.needPicture = draw;
    options.seed = 1;
    std::string error;
    auto engine = engine::Engine::create(options, error);
    if (!engine) return nullptr;
    engine->scenes().registerScene(
        1, "Game", [](engine::Scene& scene) { app::BuildWiredPuzzleScene(scene.root()); });
    engine->scenes().loadSceneNow(1);
    for (int i = 0; i < 3; ++i) engine->step();
    GameManager* flow = GameManager::instance;
    if (!flow || flow->bundleInfos.size() < 2) return nullptr;
    SendGameEvent(GameEventManager::PackSelected,
                  {GameEventItem{&flow->bundleInfos[1].PackInfos()[0]}});
    ScreenManager::instance->Show("pack_levels");
    for (int i = 0; i < 30; ++i) engine->step();
    return engine;
}

// Gives null both when the object is not at this path and when it has no RecycleList; ScrollFrames
// then skips the benchmark.
engine::RecycleList* LevelList(engine::Engine& engine) {
    engine::GameObject* list = engine.sceneRoot().find("Screens/pack_levels/LevelList");
    return list ? list->getComponent<engine::RecycleList>() : nullptr;
}

void ScrollFrames(benchmark::State& state, bool draw) {
    auto engine = MakeLevelList(draw);
    engine::RecycleList* list = engine ? LevelList(*engine) : nullptr;
    if (!list) {
        state.SkipWithError("the level list cannot be built");
        return;
    }
    // Down and up again at 25 canvas units a frame: rows keep coming into view and leaving it.
    float step = 25.0f;
    for (auto _ : state) {
        // The direction turns before the offset would leave the range. With a maximum of 110 the
        // offsets run 0, 25, 50, 75, 100; the next would be 125, so the step becomes -25 and the
        // list goes to 75.
        float next = list->offset() + step;
        if (next > list->maxOffset() || next < 0.0f) {
            step = -step;
            next = list->offset() + step;
        }
        // The offset is set before the step, so the rows that this move brings in or out are
        // handled within the timed frame.
        list->setOffset(next);
        engine->step();
    }
    state.SetLabel("90 levels, 5 a row");
}

void BM_LevelListScrollFrame(benchmark::State& state) {
    ScrollFrames(state, false);
}
BENCHMARK(BM_LevelListScrollFrame)->Unit(benchmark::kMicrosecond);

void BM_LevelListScrollFrameDrawn(benchmark::State& state) {
    ScrollFrames(state, true);
}
BENCHMARK(BM_LevelListScrollFrameDrawn)->Unit(benchmark::kMicrosecond);

// Every shipped level completed (with a star), and one unfinished level's record.
std::unique_ptr<GameManager> FullProgress() {
    // Builds the manager directly from the content, without an engine or a scene. Any failure to
    // find, load or parse the content gives null, and both save benchmarks check for it.
    std::string error;
    auto root = engine::Resources::locate("", error);
    if (!root) return nullptr;
    auto resources = std::make_shared<engine::Resources>(*root);
    auto text = resources->loadText(ContentConfig::RESOURCE_PATH);
    if (!text) return nullptr;
    auto content = ContentConfig::Parse(*text, resources, error);
    if (!content) return nullptr;
    auto flow = std::make_unique<GameManager>();
    // The bundles are moved in first, so the loops below walk the packs that the manager owns.
    flow->bundleInfos = std::move(content->bundles);
    for (auto& bundle : flow->bundleInfos)
        for (auto& pack : bundle.PackInfos())
            for (const LevelData& level : pack.LevelDatas())
                flow->progress.SetLevelComplete(level, Progress::STATUS_STAR);
    // The unfinished record holds 12 segments of the same four cells, 48 positions in all, so the
    // saved text also contains nested coordinates.
    auto record = std::make_shared<LevelSaveData>();
    record->placedLineSegments =
        std::vector<std::vector<CellPos>>(12, {{0, 0}, {0, 1}, {1, 1}, {1, 2}});
    record->numMoves = 9;
    flow->progress.levelSaveDatas["b3p04l090"] = record;
    // One star for each of the 1,020 shipped levels, set directly as a total.
    flow->progress.StarAmount = 1020;
    return flow;
}

// Times collecting the section and turning it into text, with no file involved;
// BM_WriteSaveFileAllLevels adds the file.
void BM_SaveSectionAllLevels(benchmark::State& state) {
    auto flow = FullProgress();
    if (!flow) {
        state.SkipWithError("the content cannot be read");
        return;
    }
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = engine::toCompactJson(flow->Save());
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetLabel(std::to_string(bytes) + " bytes");
}
BENCHMARK(BM_SaveSectionAllLevels)->Unit(benchmark::kMicrosecond);

void BM_WriteSaveFileAllLevels(benchmark::State& state) {
    // Declared before the engine and therefore destroyed after it, so the manager outlives the
    // SaveManager that it is registered with.
    auto flow = FullProgress();
    engine::EngineOptions options;
    options.headless = true;
    std::string error;
    auto engine = engine::Engine::create(options, error);
    if (!flow || !engine) {
        state.SkipWithError("the content cannot be read");
        return;
    }
    const auto dir = std::filesystem::temp_directory_path() / "lumo-bench-flow";
    std::filesystem::create_directories(dir);
    engine::GameObject* object = engine->persistentRoot().addChild("Saves");
    auto* saves = object->addComponent<SaveManager>(dir / "save.json");
    saves->Register(*flow);
    int64_t n = 0;
    for (auto _ : state) {
        // A different star count each time, so every write really writes.
        flow->progress.StarAmount = static_cast<int>(++n);
        if (!saves->Save()) state.SkipWithError("the save file cannot be written");
    }
    // The size has to be read before remove_all below, because file_size throws when the file does
    // not exist.
    state.SetLabel(std::to_string(std::filesystem::file_size(dir / "save.json")) +
                   " bytes, atomic write with fsync");
    saves->Unregister(*flow);
    saves->skipSave = true;  // nothing more to write at teardown
    // The engine and its SaveManager are destroyed only when the function returns, after the
    // directory is gone. That is why the manager is unregistered and skipSave is set before this
    // line.
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WriteSaveFileAllLevels)->Unit(benchmark::kMicrosecond);

}  // namespace
