#pragma once
// Exact solution counter for the dot-joining puzzle: every pair joined by a path of open cells,
// paths disjoint, every open cell covered. It counts solutions up to two, which is what a
// uniqueness check needs, and can return one solution and one that differs from a given one.
//
// The search runs over cells in scan order and keeps only the frontier between decided and
// undecided cells (which edges cross it and how their ends are connected), merging equal
// frontiers; so the work grows with the number of distinct frontiers, not with the number of
// partial drawings. No rule that assumes uniqueness is used.

#include <cstddef>
#include <optional>
#include <vector>

#include "game/board/CellPos.h"
#include "game/levels/solver/LevelPuzzle.h"

namespace lumo::levels {

/// One solution: per line (in line order) its path from its first dot to its second.
using Solution = std::vector<std::vector<CellPos>>;

struct SolveResult {
    /// 0 (no solution), 1 (exactly one) or 2 (two or more); meaningless when `limitHit`.
    int solutions = 0;
    /// A solution when there is one.
    std::optional<Solution> solution;
    /// With `SolveOptions::differentFrom`: a solution other than that one, when there is one.
    std::optional<Solution> otherSolution;
    /// Distinct frontiers visited: the solver's effort.
    std::size_t states = 0;
    /// The search stopped at `SolveOptions::maxStates`; nothing else in the result holds.
    bool limitHit = false;
};

struct SolveOptions {
    /// Stop after this many frontiers (0: no limit).
    std::size_t maxStates = 0;
    /// Also look for a solution that differs from this one.
    const Solution* differentFrom = nullptr;
};

class LevelSolver {
  public:
    /// Counts the solutions of `puzzle` (up to two). A puzzle with more lines than 200 or both
    /// sides above 30 cells is refused (reported as `limitHit`).
    static SolveResult Solve(const LevelPuzzle& puzzle, const SolveOptions& options = {});
};

}  // namespace lumo::levels
