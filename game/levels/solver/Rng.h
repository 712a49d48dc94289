#pragma once
// A small seeded generator with fully specified output (xoshiro256** seeded by splitmix64), so
// that generated content is the same on every standard library.

#include <cstdint>
#include <utility>
#include <vector>

namespace lumo::levels {

class Rng {
  public:
    /// A generator whose sequence depends only on `seed`.
    explicit Rng(std::uint64_t seed) {
        for (auto& word : state_) word = SplitMix(seed);
    }

    /// Mixes two values into one seed (for per-level seeds derived from a run seed).
    static std::uint64_t Mix(std::uint64_t a, std::uint64_t b) {
        std::uint64_t x = a ^ (b + 0x9e3779b97f4a7c15ULL + (a << 6) + (a >> 2));
        return SplitMix(x);
    }

    /// The next 64 random bits.
    std::uint64_t Next() {
        const std::uint64_t result = Rotl(state_[1] * 5, 7) * 9;
        const std::uint64_t t = state_[1] << 17;
        state_[2] ^= state_[0];
        state_[3] ^= state_[1];
        state_[1] ^= state_[2];
        state_[0] ^= state_[3];
        state_[2] ^= t;
        state_[3] = Rotl(state_[3], 45);
        return result;
    }

    /// A number in [0, n); n must be positive.
    int Below(int n) {
        return static_cast<int>(
            (static_cast<unsigned __int128>(Next()) * static_cast<unsigned>(n)) >> 64);
    }

    /// True with probability `p`.
    bool Chance(double p) { return static_cast<double>(Next() >> 11) * 0x1.0p-53 < p; }

    /// Fisher-Yates shuffle.
    template <typename T>
    void Shuffle(std::vector<T>& items) {
        for (int i = static_cast<int>(items.size()) - 1; i > 0; --i)
            std::swap(items[i], items[Below(i + 1)]);
    }

  private:
    static std::uint64_t SplitMix(std::uint64_t& x) {
        std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    static std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

    std::uint64_t state_[4];
};

}  // namespace lumo::levels
