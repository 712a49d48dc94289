#include "game/levels/solver/SatSolver.h"

#include <cadical.hpp>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "game/levels/solver/SatGrid.h"

namespace lumo::levels {

namespace {

class Encoding {
  public:
    Encoding(const LevelPuzzle& puzzle, bool spareColorLemma)
        : grid_(puzzle), dots_(grid_.DotsOf(puzzle)), spareColorLemma_(spareColorLemma) {
        while ((std::size_t{1} << B_) < puzzle.dots.size()) ++B_;
        colorBase_ = grid_.Edges() + 1;
        // Without pre- and inprocessing: on these small formulas the search is all that counts,
        // and measured on hard boards it was several times faster.
        solver_.configure("plain");
        solver_.set("quiet", 1);
        solver_.connect_learner(&conflicts_);
        Encode();
    }

    ~Encoding() { solver_.disconnect_learner(); }

    std::size_t Conflicts() const { return conflicts_.count; }

    // The edges of `solution` when it is a solution of the puzzle.
    std::optional<std::vector<char>> EdgesOf(const Solution& solution) const {
        return grid_.EdgesOf(solution, dots_);
    }

    Solution ToSolution(const std::vector<char>& on) const { return grid_.ToSolution(on, dots_); }

    // Forbids exactly this set of edges as a whole.
    void Block(const std::vector<char>& on) {
        for (std::size_t e = 0; e < on.size(); ++e)
            if (on[e]) solver_.add(-grid_.EdgeVar(static_cast<int>(e)));
        solver_.add(0);
    }

    // The next solution, cutting loops as they come: nullopt with `unknown` false when there is
    // none, with `unknown` true when the conflict limit was reached first.
    std::optional<std::vector<char>> Next(std::size_t conflictLimit, bool& unknown,
                                          const std::vector<int>& assumptions = {}) {
        unknown = false;
        for (;;) {
            for (int lit : assumptions) solver_.assume(lit);
            if (conflictLimit != 0) {
                if (conflicts_.count >= conflictLimit) {
                    unknown = true;
                    return std::nullopt;
                }
                solver_.limit("conflicts", static_cast<int>(conflictLimit - conflicts_.count));
            }
            const int status = solver_.solve();
            if (status == 20) return std::nullopt;
            if (status != 10) {
                unknown = true;
                return std::nullopt;
            }
            std::vector<char> on(grid_.Edges(), 0);
            for (int e = 0; e < grid_.Edges(); ++e) on[e] = solver_.val(grid_.EdgeVar(e)) > 0;
            std::vector<int> loose;
            grid_.Paths(on, dots_, loose);
            if (loose.empty()) return on;
            // Some edge must leave each loop's cells: they hold no dot, so no solution keeps
            // them to themselves.
            for (const auto& loop : grid_.Loops(on, loose)) {
                for (int e : grid_.Leaving(loop)) solver_.add(EdgeVar(e));
                solver_.add(0);
            }
        }
    }

    // A solution other than `known` (blocked already): a short search of the whole board, which
    // settles most boards with one solution, then windows, then the whole board again.
    std::optional<std::vector<char>> Other(const std::vector<char>& known,
                                           std::size_t conflictLimit, bool& unknown) {
        constexpr std::size_t kShort = 2000;
        const std::size_t shortLimit = conflicts_.count + kShort;
        if (conflictLimit != 0 && conflictLimit <= shortLimit) return Next(conflictLimit, unknown);
        if (auto other = Next(shortLimit, unknown)) return other;
        if (!unknown) return std::nullopt;
        if (auto other = NextNear(known, conflictLimit, unknown)) return other;
        if (unknown) return std::nullopt;
        return Next(conflictLimit, unknown);
    }

    // A solution other than `known` (blocked already) that differs from it only inside a small
    // window of the board: open boards with several solutions have one almost everywhere, and
    // it is found far faster than anywhere on the board.
    std::optional<std::vector<char>> NextNear(const std::vector<char>& known,
                                              std::size_t conflictLimit, bool& unknown) {
        unknown = false;
        for (const auto& window : grid_.Windows(7)) {
            if (auto other = Next(conflictLimit, unknown, grid_.FixedOutside(window, known)))
                return other;
            if (unknown) return std::nullopt;
        }
        return std::nullopt;
    }

  private:
    int EdgeVar(int e) const { return grid_.EdgeVar(e); }
    int ColorVar(int cell, int bit) const { return colorBase_ + cell * B_ + bit; }

    void Clause(std::initializer_list<int> lits) {
        for (int lit : lits) solver_.add(lit);
        solver_.add(0);
    }

    void Encode() {
        const auto& color = dots_.color;
        for (int cell = 0; cell < grid_.Cells(); ++cell) {
            if (!grid_.Open(cell)) continue;
            if (color[cell] != 0) {
                // A dot: its own colour and exactly one edge.
                for (int k = 0; k < B_; ++k)
                    Clause({((color[cell] - 1) >> k) & 1 ? ColorVar(cell, k) : -ColorVar(cell, k)});
                grid_.AddDegree(solver_, cell, 1);
                continue;
            }
            grid_.AddDegree(solver_, cell, 2);
            // Every cell of a solution lies on a line, so its colour is a line's number: the
            // numbers past the last line can only colour loops, and ruling them out here spares
            // the solver finding and cutting those loops (about a fifth fewer conflicts on the
            // hard boards).
            if (spareColorLemma_) ForbidUnusedColors(cell);
        }
        // An edge joins cells of one colour.
        for (int e = 0; e < grid_.Edges(); ++e)
            for (int k = 0; k < B_; ++k) {
                const int a = ColorVar(grid_.Ends(e)[0], k), b = ColorVar(grid_.Ends(e)[1], k);
                Clause({-EdgeVar(e), -a, b});
                Clause({-EdgeVar(e), a, -b});
            }
        for (const auto& square : grid_.Squares())
            Clause({-EdgeVar(square[0]), -EdgeVar(square[1]), -EdgeVar(square[2]),
                    -EdgeVar(square[3])});
    }

    // The colour bits of `cell` read no more than the last line's number m: for each bit that
    // is 0 in m, that bit may be 1 only when some higher bit that is 1 in m is 0.
    void ForbidUnusedColors(int cell) {
        const int last = static_cast<int>(dots_.cells.size()) - 1;
        for (int k = 0; k < B_; ++k) {
            if ((last >> k) & 1) continue;
            solver_.add(-ColorVar(cell, k));
            for (int j = k + 1; j < B_; ++j)
                if ((last >> j) & 1) solver_.add(-ColorVar(cell, j));
            solver_.add(0);
        }
    }

    SatGrid grid_;
    SatGrid::Dots dots_;
    bool spareColorLemma_;
    int B_ = 1;  // bits of a colour number
    int colorBase_ = 1;
    CaDiCaL::Solver solver_;
    SatGrid::ConflictCounter conflicts_;
};

}  // namespace

SolveResult SatSolver::Solve(const LevelPuzzle& puzzle, const SolveOptions& options,
                             std::size_t conflictLimit) {
    SolveResult result;
    result.method = SolverMethod::Sat;
    Encoding encoding(puzzle, options.spareColorLemma);
    bool unknown = false;
    auto finish = [&] {
        result.conflicts = encoding.Conflicts();
        if (unknown) {
            result.limitHit = true;
            result.solutions = 0;
            result.solution.reset();
            result.otherSolution.reset();
        }
        return result;
    };
    // A given solution that holds is one already: forbid it and ask for another.
    if (options.differentFrom) {
        if (auto given = encoding.EdgesOf(*options.differentFrom)) {
            result.solutions = 1;
            result.solution = encoding.ToSolution(*given);
            encoding.Block(*given);
            if (auto other = encoding.Other(*given, conflictLimit, unknown)) {
                result.solutions = 2;
                result.otherSolution = encoding.ToSolution(*other);
            }
            return finish();
        }
    }
    auto first = encoding.Next(conflictLimit, unknown);
    if (!first) return finish();
    result.solutions = 1;
    result.solution = encoding.ToSolution(*first);
    if (options.differentFrom) result.otherSolution = result.solution;
    encoding.Block(*first);
    if (encoding.Other(*first, conflictLimit, unknown)) result.solutions = 2;
    return finish();
}

}  // namespace lumo::levels
