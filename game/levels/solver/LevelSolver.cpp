/*
 * Screens a puzzle for size and dot placement before any search, then passes it to the frontier
 * programme, the SAT solver, or the first and then the second. The size check must come first,
 * because the dot check indexes the open cells by row and column.
 */
#include "game/levels/solver/LevelSolver.h"

#include <algorithm>

#include "game/levels/solver/FrontierSolver.h"
#include "game/levels/solver/SatSolver.h"

namespace lumo::levels {

namespace {

constexpr int kMaxWidth = 30;
constexpr int kMaxColors = 200;

// Dots off the board, on closed cells or two on one cell: such a puzzle has no solution.
bool Broken(const LevelPuzzle& puzzle) {
    std::vector<char> dot(static_cast<std::size_t>(puzzle.rows) * puzzle.cols, 0);
    for (const auto& dots : puzzle.dots)
        for (const auto& p : dots) {
            // Tested before the index below is formed, so a dot off the board never reaches the
            // array.
            if (!puzzle.IsOpen(p.row, p.col)) return true;
            char& here = dot[p.row * puzzle.cols + p.col];
            if (here) return true;
            here = 1;
        }
    return false;
}

}  // namespace

SolveResult LevelSolver::Solve(const LevelPuzzle& puzzle, const SolveOptions& options) {
    SolveResult result;
    if (puzzle.rows <= 0 || puzzle.cols <= 0 || std::min(puzzle.rows, puzzle.cols) > kMaxWidth ||
        static_cast<int>(puzzle.dots.size()) > kMaxColors ||
        puzzle.open.size() != static_cast<std::size_t>(puzzle.rows) * puzzle.cols) {
        result.limitHit = true;
        return result;
    }
    // The untouched result means a definite answer: no solutions, no limit hit.
    if (Broken(puzzle)) return result;
    switch (options.method) {
        case SolverMethod::Frontier:
            return FrontierSolver::Solve(puzzle, options, options.maxStates);
        case SolverMethod::Sat:
            return SatSolver::Solve(puzzle, options, options.maxConflicts);
        case SolverMethod::Portfolio:
            break;
    }
    // With a budget of 5'000, a limit of 3'000 ends here; a limit of 8'000 goes on, and the
    // frontier run below still stops at 5'000.
    if (options.maxStates != 0 && options.maxStates <= options.frontierBudget)
        return FrontierSolver::Solve(puzzle, options, options.maxStates);
    const auto frontier = FrontierSolver::Solve(puzzle, options, options.frontierBudget);
    if (!frontier.limitHit) return frontier;
    result = SatSolver::Solve(puzzle, options, options.maxConflicts);
    // The SAT result replaces the whole struct, so the abandoned run's frontiers are copied back
    // to keep both efforts counted.
    result.states = frontier.states;
    return result;
}

}  // namespace lumo::levels
