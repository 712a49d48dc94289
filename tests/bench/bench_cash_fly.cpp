// Frame cost while the cash fly runs over the reward popup (headless, nothing drawn): ten notes on
// their paths, the counter and the popup, restarted every 1.2 s of game time.

#include <benchmark/benchmark.h>

#include <memory>

#include "app/lumo/RewardWindows.h"
#include "engine/core/Engine.h"
#include "sdk/base/LumoAppEnvironment.h"
#include "sdk/base/LumoAppInteraction.h"
#include "sdk/rewards/CashIncreaseFlyController.h"
#include "sdk/rewards/CommonRewardController.h"

namespace {

void BM_FrameWhileCashFlies(benchmark::State& state) {
    engine::EngineOptions options;
    options.headless = true;
    options.seed = 1;
    std::string error;
    auto engine = engine::Engine::create(options, error);
    if (!engine) {
        state.SkipWithError(error.c_str());
        return;
    }
    lumo::LumoAppInteraction::Configure(lumo::RunMode::OtherPlatform, lumo::HostPlatform::Other,
                                        nullptr);
    lumo::LumoAppEnvironment::isFake = false;
    lumo::LumoAppEnvironment::country = "us";
    engine->scenes().registerScene(0, "Bench", [](engine::Scene&) {});
    engine->scenes().loadSceneNow(0);
    lumo::RegisterRewardWindows(engine->templates());
    lumo::CommonRewardController::OnShow(2000, false, false);
    int frame = 0;
    for (auto _ : state) {
        if (frame % 72 == 0) lumo::CashIncreaseFlyController::OnShow(25 * 200);
        engine->step();
        ++frame;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameWhileCashFlies)->Unit(benchmark::kMicrosecond);

}  // namespace
