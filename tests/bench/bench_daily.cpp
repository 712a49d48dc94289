// Making the daily puzzle's level, one benchmark per weekday's board size (Monday 5 x 5 to
// Sunday 12 x 10): what the worker thread spends before the level can be played.

#include <benchmark/benchmark.h>

#include "game/flow/DailyPuzzle.h"

namespace {

using lumo::DailyPuzzle;

void BM_DailyGenerate(benchmark::State& state) {
    // 2026-12-21 is a Monday; the argument is the weekday.
    const DailyPuzzle::Date monday{2026, 12, 21};
    const int weekday = static_cast<int>(state.range(0));
    // A few weeks of that weekday, so one lucky seed does not decide the figure.
    int week = 0;
    for (auto _ : state) {
        const DailyPuzzle::Date date = monday.Plus(weekday + 7 * (week++ % 4));
        benchmark::DoNotOptimize(DailyPuzzle::Generate(date));
    }
    const auto size = DailyPuzzle::SizeOn(monday.Plus(weekday));
    state.SetLabel(std::to_string(size.rows) + "x" + std::to_string(size.cols));
}
BENCHMARK(BM_DailyGenerate)->DenseRange(0, 6)->Unit(benchmark::kMillisecond)->Iterations(4);

}  // namespace
