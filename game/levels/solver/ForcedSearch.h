#pragma once
// A depth-first search that grows every line from one of its dots towards the other, the way a
// plain puzzle solver does: at each step it follows every forced move first (a line end with one
// way on, an empty cell with only two ways in, among them a line end), drops a drawing where an
// end is shut in, an empty cell cannot be passed through, a line's ends no longer share a region
// of empty cells or a region is left that no line can fill, and then branches on the line end
// with the fewest ways on. It counts solutions up to a given number and uses no rule that assumes
// the level has only one (a line may touch itself).

#include <cstddef>
#include <vector>

#include "game/levels/solver/LevelPuzzle.h"
#include "game/levels/solver/LevelSolver.h"

namespace lumo::levels {

struct ForcedSearchResult {
    /// Solutions found, at most the number asked for; meaningless when `limitHit`.
    int solutions = 0;
    /// The solutions found, in the order found (as many as `solutions`).
    std::vector<Solution> found;
    /// Search nodes visited (branch points and their forced moves): its effort.
    std::size_t nodes = 0;
    /// The search stopped at its node limit: nothing else in the result holds.
    bool limitHit = false;
};

class ForcedSearch {
  public:
    /// Counts the solutions of `puzzle` up to `upTo` (1: a first solution only), stopping after
    /// `maxNodes` nodes (0: no limit). A puzzle whose dots are broken (off the board, on closed
    /// cells, two on a cell) has none.
    static ForcedSearchResult Count(const LevelPuzzle& puzzle, int upTo, std::size_t maxNodes = 0);
};

}  // namespace lumo::levels
