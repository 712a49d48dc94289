// Frames of every reward window opening over a 14 x 14 board, and of the level's complete
// popup, drawn by the software renderer at 540 x 960 and 1080 x 1920. Each window opens with
// its gallery sample; each iteration is one frame of the first half second after it opens,
// then it is closed and opened again (untimed). "worst" is the slowest frame seen, in ms.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

#include "app/lumo/GameWiring.h"
#include "app/lumo/RewardWindows.h"
#include "engine/core/Engine.h"
#include "game/flow/GameManager.h"
#include "game/screens/LevelCompleteController.h"
#include "game/screens/PuzzleScene.h"
#include "game/ui/RewardWindow.h"
#include "game/ui/WindowGallery.h"
#include "sdk/base/LumoAppEnvironment.h"
#include "sdk/base/LumoAppInteraction.h"
#include "sdk/base/Toast.h"

namespace {

using namespace lumo;

constexpr int kOpeningFrames = 30;

// The game scene with the reward windows registered, a 14 x 14 level on the board.
struct Game {
    std::unique_ptr<engine::Engine> engine;
    PackInfo* pack = nullptr;
    LevelData* level = nullptr;

    explicit Game(const benchmark::State& state) {
        engine::EngineOptions options;
        options.headless = true;
        options.needPicture = true;
        options.seed = 7;
        options.windowWidth = static_cast<int>(state.range(0));
        options.windowHeight = static_cast<int>(state.range(1));
        std::string error;
        engine = engine::Engine::create(options, error);
        if (!engine) return;
        LumoAppInteraction::Configure(RunMode::OtherPlatform, HostPlatform::Other, nullptr);
        LumoAppEnvironment::isFake = false;
        LumoAppEnvironment::country = "us";
        LumoAppEnvironment::isOversea = true;
        LumoAppEnvironment::language = "en";
        Toast::RegisterTemplate(engine->templates());
        RegisterRewardWindows(engine->templates());
        engine->scenes().registerScene(
            1, "Game", [](engine::Scene& scene) { app::BuildWiredPuzzleScene(scene.root()); });
        engine->scenes().loadSceneNow(1);
        Settle(3);
        GameManager* flow = GameManager::instance;
        if (!flow) return;
        for (auto& bundle : flow->bundleInfos)
            for (auto& p : bundle.PackInfos())
                for (LevelData& l : p.LevelDatas())
                    if (!level && l.GridRows() == 14 && l.GridCols() == 14) {
                        pack = &p;
                        level = &l;
                    }
        if (!level) return;
        flow->StartLevel(*pack, *level);
        Settle(90);
        // The daily check-in opens by itself at a level's start: closed as a player closes it,
        // so every window opens over the board alone, as it does after a win.
        for (const std::string& name : RewardWindow::OpenWindowNames())
            if (RewardWindow* window = RewardWindow::Find(name)) window->OnBackKey();
        Settle(30);
    }
    void Settle(int frames) {
        for (int i = 0; i < frames; ++i) engine->step();
    }
};

// Steps the frames of an opening, `open` and `close` run untimed around each opening. The
// window is made on its first opening, before the timed ones, as a player's second opening
// finds it made.
template <typename Open, typename Close>
void Openings(benchmark::State& state, Game& game, Open open, Close close) {
    open();
    game.Settle(kOpeningFrames);
    int frame = kOpeningFrames;
    double worst = 0.0;
    for (auto _ : state) {
        if (frame == kOpeningFrames) {
            state.PauseTiming();
            close();
            game.Settle(20);
            open();
            frame = 0;
            state.ResumeTiming();
        }
        const auto start = std::chrono::steady_clock::now();
        game.engine->step();
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        worst = std::max(worst, took.count());
        ++frame;
    }
    state.counters["worst"] = worst;
}

void BM_WindowOpeningFrame(benchmark::State& state, const std::string& name) {
    Game game(state);
    const GalleryEntry* entry = nullptr;
    for (const GalleryEntry& e : WindowGallery::Entries())
        if (e.name == name) entry = &e;
    if (!game.level || !entry) {
        state.SkipWithError("the game or the window cannot be built");
        return;
    }
    WindowGallery::SwitchCountry();
    Openings(
        state, game, [&] { engine::Engine::guarded("bench open", [&] { entry->open("us"); }); },
        [&] { engine::Engine::guarded("bench close", [&] { entry->close(); }); });
}

void BM_CompletePopupOpeningFrame(benchmark::State& state) {
    Game game(state);
    LevelCompleteController* popup = LevelCompleteController::instance;
    if (!game.level || !popup) {
        state.SkipWithError("no complete popup over the board");
        return;
    }
    Openings(
        state, game, [&] { popup->Show(*game.pack, *game.level); }, [&] { popup->Hide(); });
}

void SizeArgs(benchmark::internal::Benchmark* b) {
    b->Args({540, 960})->Args({1080, 1920})->ArgNames({"w", "h"});
    b->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
}

}  // namespace

// One benchmark per window of the gallery, which fills in when the windows register: done in
// main, once every name the windows use is made.
int main(int argc, char** argv) {
    engine::TemplateRegistry scratch;
    RegisterRewardWindows(scratch);
    for (const GalleryEntry& entry : WindowGallery::Entries())
        benchmark::RegisterBenchmark(("BM_WindowOpeningFrame/" + entry.name).c_str(),
                                     BM_WindowOpeningFrame, entry.name)
            ->Apply(SizeArgs);
    benchmark::RegisterBenchmark("BM_CompletePopupOpeningFrame", BM_CompletePopupOpeningFrame)
        ->Apply(SizeArgs);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
