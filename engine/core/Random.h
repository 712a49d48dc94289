#pragma once
// Pseudo-random numbers. Game logic takes a Random from its owner (never a global generator),
// so tests can pin every outcome with a seed.

#include <cstdint>
#include <random>

namespace engine {

class Random {
  public:
    /// A generator with a fixed seed: the same seed gives the same sequence.
    explicit Random(uint64_t seed) : gen_(seed) {}
    /// A generator seeded from the clock and the system's entropy source.
    static Random fromClock();

    /// Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive);
    /// Float in [min, max].
    float range(float min, float max);
    /// Float in [0, 1).
    float value();
    uint64_t next() { return gen_(); }
    void reseed(uint64_t seed) { gen_.seed(seed); }
    std::mt19937_64& generator() { return gen_; }

  private:
    std::mt19937_64 gen_;
};

}  // namespace engine
