/*
 * Draws integers and floats from one 64-bit Mersenne Twister, so each draw advances the state that
 * later draws depend on.
 */
#include "engine/core/Random.h"

#include <chrono>

namespace engine {

Random Random::fromClock() {
    std::random_device device;
    const uint64_t t =
        static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return Random(t ^ (static_cast<uint64_t>(device()) << 32) ^ device());
}

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution includes both ends, hence the - 1: range(0, 3) yields 0, 1 or 2.
    std::uniform_int_distribution<int> dist(minInclusive, maxExclusive - 1);
    return dist(gen_);
}

float Random::range(float min, float max) {
    if (max <= min) return min;
    std::uniform_real_distribution<float> dist(min, max);
    return dist(gen_);
}

float Random::value() {
    std::uniform_real_distribution<float> dist(0.0f, 1.0f);
    float v = dist(gen_);
    // Rounding can make the library return exactly 1.0, which would break the half-open range.
    return v >= 1.0f ? 0.0f : v;
}

}  // namespace engine
