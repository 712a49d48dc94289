// Money text: the conversion every balance, reward and tip redraw goes through.

#include <benchmark/benchmark.h>

#include "sdk/base/LumoAppEnvironment.h"
#include "sdk/rewards/LumoAppCurrency.h"

namespace {

// Cash amounts across the range: small rewards, balances, and the 32-bit top.
void BM_MoneyText(benchmark::State& state) {
    const int amounts[] = {1, 1250, 10000, 999999, 123456789, 2147483647};
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(lumo::LumoAppCurrency::MoneyText(amounts[i++ % 6]));
    }
}
BENCHMARK(BM_MoneyText);

// ZED to money text at the current rate, as a balance redraw does.
void BM_MoneyTextOfZED(benchmark::State& state) {
    lumo::LumoAppEnvironment::country = "in";
    int zed = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(lumo::LumoAppCurrency::MoneyTextOfZED(zed));
        zed = (zed + 7919) % 5000000;
    }
}
BENCHMARK(BM_MoneyTextOfZED);

}  // namespace
