#pragma once
// Boards that are hard for a proof: open boards covered by a few long, winding lines. A board is
// a random path through every cell (mixed by backbite moves), cut into the wanted number of
// lines. The planted paths are one solution; whether it is the only one is up to the board.

#include <cstdint>

#include "game/levels/LevelFile.h"

namespace lumo::levels {

class HardSet {
  public:
    /// An open `rows` x `cols` level with `lines` lines of at least 3 cells whose dots never
    /// touch, the same for the same arguments; nullopt when the path could not be cut that way.
    static std::optional<LevelFile> Plant(int rows, int cols, int lines, std::uint64_t seed);
};

}  // namespace lumo::levels
