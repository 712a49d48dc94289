#pragma once
// The rules a level follows, in one place, for the level tool and the board alike.
//
// CheckShape: the format's shape (a positive board size, one row of cell kinds per board row
// and one kind per column, kinds 0, 1 or 2, at least two positions per line). Check: the
// geometry. A playable level has at least one line, every position on the board and on an open
// cell, every step orthogonally adjacent, and no cell used twice; a well-formed level (what the
// level tool ships) also covers every open cell and has no trivial line (no drawn cell, or two
// dots side by side). Each returns the first broken rule, or nullopt.

#include <optional>
#include <string>

#include "game/levels/LevelFile.h"

namespace lumo {

class LevelRules {
  public:
    enum class Scope { Playable, WellFormed };

    static std::optional<std::string> CheckShape(const LevelFile& level);
    /// The geometry; `level` must pass CheckShape.
    static std::optional<std::string> Check(const LevelFile& level, Scope scope);
    /// CheckShape, then Check.
    static std::optional<std::string> CheckAll(const LevelFile& level, Scope scope);
};

}  // namespace lumo
