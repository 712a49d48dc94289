// Frame cost of the headless loop: an idle scene of 2,000 active objects, and the same scene
// with 200 tweens running.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;

// About the smallest behaviour possible: one addition per frame, so the measured time is mostly
// the engine's cost of reaching each component.
class Idle : public Component {
  public:
    float total = 0.0f;
    void update(float dt) override { total += dt; }
};

// The count includes the row objects: 2000 gives 100 rows of 1 row object and 19 cells. A count
// that is not a multiple of 20 is rounded down, so 2010 also gives 2000.
std::unique_ptr<Engine> makeScene(int objects) {
    EngineOptions options;
    options.headless = true;
    options.seed = 1;
    std::string error;
    auto engine = Engine::create(options, error);
    if (!engine) return nullptr;
    // The count is captured by value because the engine keeps this builder after makeScene has
    // returned.
    engine->scenes().registerScene(0, "Bench", [objects](Scene& scene) {
        // Rows of 20 cells, each with an image; every tenth has a text and a behaviour.
        for (int row = 0; row < objects / 20; ++row) {
            GameObject* r = scene.root().addChild("Row");
            r->rect().position = {0, 900.0f - row * 18.0f};
            r->rect().setSize({1000, 16});
            for (int i = 0; i < 20 - 1; ++i) {
                GameObject* cell = r->addChild("Cell");
                cell->rect().position = {-480.0f + i * 50.0f, 0};
                cell->rect().setSize({40, 16});
                cell->addComponent<Image>(Color::hex(0x336699));
                // Matches cells 0 and 10 of the 19, so 100 rows hold 200 texts and 200 Idle
                // components.
                if (i % 10 == 0) {
                    cell->addComponent<Text>("12", 12.0f);
                    cell->addComponent<Idle>();
                }
            }
        }
    });
    engine->scenes().loadSceneNow(0);
    // One frame runs before the engine is handed over, which keeps first-frame work out of the
    // timing.
    engine->step();
    return engine;
}

void BM_IdleFrame2000Objects(benchmark::State& state) {
    auto engine = makeScene(2000);
    for (auto _ : state) engine->step();
    state.SetLabel("2000 objects, no tweens");
}
BENCHMARK(BM_IdleFrame2000Objects)->Unit(benchmark::kMicrosecond);

void BM_Frame2000ObjectsWith200Tweens(benchmark::State& state) {
    auto engine = makeScene(2000);
    std::vector<GameObject*> targets;
    // With 19 cells a row, the first ten rows give 190 targets and the eleventh gives the last 10.
    // The pointers stay valid because the scene keeps its objects while the loop runs.
    for (const auto& row : engine->sceneRoot().children())
        for (const auto& cell : row->children())
            if (targets.size() < 200) targets.push_back(cell.get());
    auto restart = [&] {
        for (size_t i = 0; i < targets.size(); ++i) {
            GameObject* t = targets[i];
            // Odd targets are scaled and even ones moved 5 units to the right, 100 of each kind.
            if (i % 2)
                engine->tweens().scale(*t, 1.2f, 1000.0f);
            else
                engine->tweens().move(*t, t->rect().position + Vec2{5, 0}, 1000.0f);
        }
    };
    restart();
    for (auto _ : state) engine->step();
    // Counted after the last frame: 200 shows that no tween ended during the timing, while a lower
    // figure means some frames had less to do.
    state.counters["tweens"] = static_cast<double>(engine->tweens().running());
}
BENCHMARK(BM_Frame2000ObjectsWith200Tweens)->Unit(benchmark::kMicrosecond);

}  // namespace
