#pragma once
// The SAT half of LevelSolver, on CaDiCaL. Variables: one per edge between neighbouring open
// cells, and per cell the bits of its colour (a line's number in binary: fewer variables and
// clauses than one per colour, and measured faster). Clauses: a dot has one edge and its own
// colour, any other open cell two edges, an edge joins cells of one colour. That admits every
// solution and also drawings with stray closed loops (colour patterns no line has can only lie on
// loops); a model with a loop gets a clause that some edge must leave the loop's cells (no
// solution can keep them to themselves, since they hold no dot) and the solver is asked again. Two
// solutions are counted incrementally: find one, forbid its edges, ask again. A line may touch
// itself: nothing forbids same-coloured neighbours without an edge.

#include <cstddef>

#include "game/levels/solver/LevelPuzzle.h"
#include "game/levels/solver/LevelSolver.h"

namespace lumo::levels {

class SatSolver {
  public:
    /// Counts the solutions of `puzzle` up to two, with `options.differentFrom` honoured. Stops
    /// with `limitHit` after `conflictLimit` conflicts in all (0: no limit).
    static SolveResult Solve(const LevelPuzzle& puzzle, const SolveOptions& options,
                             std::size_t conflictLimit);
};

}  // namespace lumo::levels
