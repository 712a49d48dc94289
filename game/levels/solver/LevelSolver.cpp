/*
 * Checks that a board can be handled, then counts its solutions up to two with the method the
 * options name. In the portfolio, control falls from one method to the next: the forced-move
 * search runs only with a non-zero budget, and the frontier programme and then the SAT solver
 * follow when the one before hits its limit. The steps share no state, so each starts again from
 * the puzzle.
 */
#include "game/levels/solver/LevelSolver.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "game/levels/solver/ForcedSearch.h"
#include "game/levels/solver/FrontierSolver.h"
#include "game/levels/solver/SatSolver.h"

namespace lumo::levels {

namespace {

constexpr int kMaxWidth = 30;
constexpr int kMaxColors = 200;

// The steps of a solution as unordered pairs of cells, so that one drawn the other way round or
// with its lines in another order compares equal.
std::vector<std::pair<int, int>> StepsOf(const Solution& solution, int cols) {
    std::vector<std::pair<int, int>> steps;
    for (const auto& path : solution)
        for (std::size_t i = 0; i + 1 < path.size(); ++i) {
            // Row-major cell numbers: with 5 columns, a step between (0,2) and (1,2) becomes (2,7)
            // whichever way it is drawn.
            const int a = path[i].row * cols + path[i].col;
            const int b = path[i + 1].row * cols + path[i + 1].col;
            steps.emplace_back(std::min(a, b), std::max(a, b));
        }
    std::sort(steps.begin(), steps.end());
    return steps;
}

// The forced-move search's answer when it searched everything, else nullopt.
std::optional<SolveResult> BySearch(const LevelPuzzle& puzzle, const SolveOptions& options,
                                    std::size_t budget) {
    auto found = ForcedSearch::Count(puzzle, 2, budget);
    if (found.limitHit) {
        // Only the portfolio has another method to turn to, so an explicit Search reports the
        // limit itself and never yields nullopt.
        if (options.method != SolverMethod::Search) return std::nullopt;
        SolveResult limited;
        limited.method = SolverMethod::Search;
        limited.states = found.nodes;
        limited.limitHit = true;
        return limited;
    }
    SolveResult result;
    result.method = SolverMethod::Search;
    // Here `states` carries search nodes, not frontiers.
    result.states = found.nodes;
    result.solutions = found.solutions;
    if (found.found.empty()) return result;
    result.solution = found.found.front();
    if (options.differentFrom) {
        // With two found, at least one differs from the given one.
        const auto given = StepsOf(*options.differentFrom, puzzle.cols);
        for (const auto& solution : found.found)
            if (StepsOf(solution, puzzle.cols) != given) {
                result.otherSolution = solution;
                break;
            }
    }
    return result;
}

}  // namespace

SolveResult LevelSolver::Solve(const LevelPuzzle& puzzle, const SolveOptions& options) {
    SolveResult result;
    // Only the shorter side is bounded, so 20 x 500 passes and 31 x 31 does not. The size check
    // must precede DotsMisplaced, which indexes `open` by row and column.
    if (puzzle.rows <= 0 || puzzle.cols <= 0 || std::min(puzzle.rows, puzzle.cols) > kMaxWidth ||
        static_cast<int>(puzzle.dots.size()) > kMaxColors ||
        puzzle.open.size() != static_cast<std::size_t>(puzzle.rows) * puzzle.cols) {
        result.limitHit = true;
        return result;
    }
    // The untouched result means zero solutions with no limit hit, a definite verdict.
    if (puzzle.DotsMisplaced()) return result;
    switch (options.method) {
        case SolverMethod::Frontier:
            return FrontierSolver::Solve(puzzle, options, options.maxStates);
        case SolverMethod::Sat:
            return SatSolver::Solve(puzzle, options, options.maxConflicts);
        case SolverMethod::Search:
            // The dereference relies on BySearch returning a value whenever the method is Search.
            return *BySearch(puzzle, options, options.searchBudget);
        case SolverMethod::Portfolio:
            break;
    }
    if (options.searchBudget != 0)
        if (auto searched = BySearch(puzzle, options, options.searchBudget)) return *searched;
    // With a budget of 1000, a `maxStates` of 500 ends here even at its limit; 5000 goes on below,
    // where the frontier programme gets 1000.
    if (options.maxStates != 0 && options.maxStates <= options.frontierBudget)
        return FrontierSolver::Solve(puzzle, options, options.maxStates);
    const auto frontier = FrontierSolver::Solve(puzzle, options, options.frontierBudget);
    if (!frontier.limitHit) return frontier;
    result = SatSolver::Solve(puzzle, options, options.maxConflicts);
    // Keeps the frontier effort already spent beside the SAT solver's conflicts.
    result.states = frontier.states;
    return result;
}

}  // namespace lumo::levels
