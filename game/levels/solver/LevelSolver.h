#pragma once
// Exact solution counter for the dot-joining puzzle: every pair joined by a path of open cells,
// paths disjoint, every open cell covered (a line may touch itself). It counts solutions up to
// two, which is what a uniqueness check needs, and can return one solution and one that differs
// from a given one. No rule that assumes uniqueness is used.
//
// Three methods stand behind it. The forced-move search (ForcedSearch) grows the lines from
// their dots and follows every forced move; it settles many levels in a few thousand steps and
// counts only when it has searched everything. The frontier programme (FrontierSolver) is
// fastest while the frontiers between decided and undecided cells stay few, as on boards with
// many short lines; on open boards with few long lines their number explodes. The SAT encoding
// (SatSolver) does not care about either. The portfolio asks the search when given a node budget
// for it (none by default), then the frontier programme up to a state budget, and hands the board
// to the SAT solver past both. All give the same verdicts.

#include <cstddef>
#include <optional>
#include <vector>

#include "game/levels/CellPos.h"
#include "game/levels/solver/LevelPuzzle.h"

namespace lumo::levels {

/// One solution: per line (in line order) its path from its first dot to its second.
using Solution = std::vector<std::vector<CellPos>>;

enum class SolverMethod {
    /// The frontier programme up to `SolveOptions::frontierBudget`, then the SAT solver.
    Portfolio,
    /// The frontier programme alone.
    Frontier,
    /// The SAT solver alone.
    Sat,
    /// The forced-move search (in the portfolio, within `SolveOptions::searchBudget`).
    Search,
};

struct SolveResult {
    /// 0 (no solution), 1 (exactly one) or 2 (two or more); meaningless when `limitHit`.
    int solutions = 0;
    /// A solution when there is one.
    std::optional<Solution> solution;
    /// With `SolveOptions::differentFrom`: a solution other than that one, when there is one.
    std::optional<Solution> otherSolution;
    /// Distinct frontiers the frontier programme made: its effort.
    std::size_t states = 0;
    /// Conflicts of the SAT solver: its effort (0 when it did not run).
    std::size_t conflicts = 0;
    /// The method that gave the answer.
    SolverMethod method = SolverMethod::Frontier;
    /// The search stopped at a limit (`SolveOptions::maxStates` or `maxConflicts`); nothing
    /// else in the result holds.
    bool limitHit = false;
};

struct SolveOptions {
    /// Stop the frontier programme after this many frontiers (0: no limit). In the portfolio,
    /// a limit at or below `frontierBudget` keeps the SAT solver out: the answer is the frontier
    /// programme's or `limitHit`.
    std::size_t maxStates = 0;
    /// Also look for a solution that differs from this one.
    const Solution* differentFrom = nullptr;
    SolverMethod method = SolverMethod::Portfolio;
    /// Frontiers the portfolio spends before it asks the SAT solver. The boards the frontier
    /// programme suits finish well within it; on open boards with few long lines each frontier
    /// past it is time the SAT solver no longer has to win back.
    std::size_t frontierBudget = 1'000;
    /// Stop the SAT solver after this many conflicts (0: no limit).
    std::size_t maxConflicts = 0;
    /// Nodes the portfolio lets the forced-move search spend before the frontier programme
    /// (0: it does not ask it; measured on the hard boards, a budget seldom paid for itself).
    /// With `method` Search: its node limit (0: none).
    std::size_t searchBudget = 0;
    /// The SAT encoding rules out the colour numbers past the last line, which only loops could
    /// take (fewer conflicts). Off only where a measure of effort must stay as it was measured
    /// before (the generator's difficulty, by which the shipped packs are ordered).
    bool spareColorLemma = true;
};

class LevelSolver {
  public:
    /// Counts the solutions of `puzzle` (up to two). A puzzle with more lines than 200 or both
    /// sides above 30 cells is refused (reported as `limitHit`).
    static SolveResult Solve(const LevelPuzzle& puzzle, const SolveOptions& options = {});
};

}  // namespace lumo::levels
