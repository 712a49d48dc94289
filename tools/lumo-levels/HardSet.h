#pragma once
// Boards that are hard for a proof: open boards covered by a few long, winding lines. A board is
// a random path through every cell (mixed by backbite moves), cut into the wanted number of
// lines. The planted paths are one solution; a board goes into the set only once the solver has
// proven that they are the only one.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "game/levels/LevelFile.h"

namespace lumo::levels {

struct HardBoardShape {
    int rows = 12;
    int cols = 12;
    int lines = 8;
    /// The longest line covers at least this share of the cells (the "extreme" kind: one line
    /// winds through most of the board).
    double longestShare = 0;
};

class HardSet {
  public:
    /// An open `rows` x `cols` level with `lines` lines of at least 3 cells whose dots never
    /// touch, the same for the same arguments; nullopt when the path could not be cut that way.
    static std::optional<LevelFile> Plant(int rows, int cols, int lines, std::uint64_t seed,
                                          double longestShare = 0);

    /// The first of `attempts` planted candidates for `shape` (derived from `seed`, tried in
    /// order) that the solver proves to have exactly one solution within `conflictLimit` SAT
    /// conflicts; nullopt when none did. `tried` receives the candidates planted.
    static std::optional<LevelFile> PlantUnique(const HardBoardShape& shape, std::uint64_t seed,
                                                int attempts, std::size_t conflictLimit,
                                                int& tried);
};

}  // namespace lumo::levels
