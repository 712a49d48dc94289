#pragma once
// The frontier half of LevelSolver: a search over cells in scan order that keeps only the
// frontier between decided and undecided cells (which edges cross it and how their ends are
// connected) and remembers the solution count of every frontier met, so the work grows with the
// number of distinct frontiers, not with the number of partial drawings. It stops exploring a
// cell's choices once two solutions are known. The memo is one flat open-addressing table per
// cell with the frontiers stored inline; the tables keep their memory from search to search.
// Fast while frontiers stay few (many short lines); it stops at a state limit.

#include <cstddef>

#include "game/levels/solver/LevelPuzzle.h"
#include "game/levels/solver/LevelSolver.h"

namespace lumo::levels {

class FrontierSolver {
  public:
    /// Counts the solutions of `puzzle` up to two, with `options.differentFrom` honoured. Stops
    /// with `limitHit` once more than `stateLimit` frontiers were made (0: no limit).
    static SolveResult Solve(const LevelPuzzle& puzzle, const SolveOptions& options,
                             std::size_t stateLimit);
};

}  // namespace lumo::levels
