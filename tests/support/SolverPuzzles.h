#pragma once
// Puzzles for the level solver's tests: one from its size, dots and closed cells, and random
// small ones of up to 5 x 5 cells and four lines.

#include <array>
#include <optional>
#include <vector>

#include "game/levels/solver/LevelPuzzle.h"
#include "game/levels/solver/Rng.h"

namespace lumo::test {

inline levels::LevelPuzzle MakePuzzle(int rows, int cols, std::vector<std::array<CellPos, 2>> dots,
                                      std::vector<CellPos> closed = {}) {
    levels::LevelPuzzle puzzle;
    puzzle.rows = rows;
    puzzle.cols = cols;
    puzzle.open.assign(rows * cols, true);
    for (const auto& p : closed) puzzle.open[p.row * cols + p.col] = false;
    puzzle.dots = std::move(dots);
    return puzzle;
}

/// A random board of 2 to 5 rows and columns whose cells are closed with `closedChance`, with one
/// to four pairs of dots on distinct open cells; nullopt when too few cells stayed open.
inline std::optional<levels::LevelPuzzle> RandomSmallPuzzle(levels::Rng& rng, double closedChance) {
    const int rows = 2 + rng.Below(4), cols = 2 + rng.Below(4);
    std::vector<CellPos> cells, closed;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            if (rng.Chance(closedChance))
                closed.emplace_back(r, c);
            else
                cells.emplace_back(r, c);
        }
    rng.Shuffle(cells);
    const int pairs = 1 + rng.Below(4);
    if (static_cast<int>(cells.size()) < 2 * pairs) return std::nullopt;
    std::vector<std::array<CellPos, 2>> dots;
    for (int k = 0; k < pairs; ++k) dots.push_back({cells[2 * k], cells[2 * k + 1]});
    return MakePuzzle(rows, cols, dots, closed);
}

}  // namespace lumo::test
