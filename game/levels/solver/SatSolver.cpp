#include "game/levels/solver/SatSolver.h"

#include <cadical.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

namespace lumo::levels {

namespace {

// Counts learned clauses, one per conflict, as the solver's effort.
class ConflictCounter : public CaDiCaL::Learner {
  public:
    bool learning(int) override {
        ++count;
        return false;
    }
    void learn(int) override {}
    std::size_t count = 0;
};

class Encoding {
  public:
    explicit Encoding(const LevelPuzzle& puzzle) : puzzle_(puzzle) {
        R_ = puzzle.rows;
        C_ = puzzle.cols;
        K_ = static_cast<int>(puzzle.dots.size());
        const int n = R_ * C_;
        color_.assign(n, 0);
        for (int k = 0; k < K_; ++k)
            for (const auto& dot : puzzle.dots[k]) color_[dot.row * C_ + dot.col] = k + 1;
        incident_.assign(n, {});
        for (int cell = 0; cell < n; ++cell) {
            if (!Open(cell)) continue;
            const int r = cell / C_, c = cell % C_;
            if (c + 1 < C_ && Open(cell + 1)) AddEdge(cell, cell + 1);
            if (r + 1 < R_ && Open(cell + C_)) AddEdge(cell, cell + C_);
        }
        colorBase_ = static_cast<int>(ends_.size()) + 1;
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
        if (solution.size() != puzzle_.dots.size()) return std::nullopt;
        std::vector<char> on(ends_.size(), 0);
        for (const auto& path : solution)
            for (std::size_t i = 0; i + 1 < path.size(); ++i) {
                const auto& a = path[i];
                const auto& b = path[i + 1];
                if (!puzzle_.IsOpen(a.row, a.col) || !puzzle_.IsOpen(b.row, b.col))
                    return std::nullopt;
                const int e = EdgeBetween(a.row * C_ + a.col, b.row * C_ + b.col);
                if (e < 0 || on[e]) return std::nullopt;
                on[e] = 1;
            }
        std::vector<int> loose;
        if (!Paths(on, loose) || !loose.empty()) return std::nullopt;
        return on;
    }

    // Forbids exactly this set of edges as a whole.
    void Block(const std::vector<char>& on) {
        std::vector<int> clause;
        for (std::size_t e = 0; e < on.size(); ++e)
            if (on[e]) clause.push_back(-EdgeVar(static_cast<int>(e)));
        Keep(clause);
    }

    // The next solution, cutting loops as they come: nullopt with `unknown` false when there is
    // none, with `unknown` true when the conflict limit was reached first.
    std::optional<std::vector<char>> Next(std::size_t conflictLimit, bool& unknown) {
        unknown = false;
        for (;;) {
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
            std::vector<char> on(ends_.size(), 0);
            for (std::size_t e = 0; e < on.size(); ++e)
                on[e] = solver_.val(EdgeVar(static_cast<int>(e))) > 0;
            std::vector<int> loose;
            Paths(on, loose);
            if (loose.empty()) return on;
            CutLoops(on, loose);
        }
    }

    Solution ToSolution(const std::vector<char>& on) const {
        Solution solution;
        for (const auto& dots : puzzle_.dots) {
            std::vector<CellPos> path;
            int prev = -1, cur = dots[0].row * C_ + dots[0].col;
            const int end = dots[1].row * C_ + dots[1].col;
            for (int steps = 0; steps <= R_ * C_; ++steps) {
                path.emplace_back(cur / C_, cur % C_);
                if (cur == end) break;
                const int step = Step(on, cur, prev);
                if (step < 0) break;
                prev = cur;
                cur = step;
            }
            solution.push_back(std::move(path));
        }
        return solution;
    }

  private:
    bool Open(int cell) const { return puzzle_.open[cell]; }
    int EdgeVar(int e) const { return e + 1; }
    int ColorVar(int cell, int k) const { return colorBase_ + cell * K_ + k; }

    void AddEdge(int a, int b) {
        const int e = static_cast<int>(ends_.size());
        ends_.push_back({a, b});
        incident_[a].push_back(e);
        incident_[b].push_back(e);
    }

    int EdgeBetween(int a, int b) const {
        for (int e : incident_[a])
            if (ends_[e][0] == b || ends_[e][1] == b) return e;
        return -1;
    }

    int Other(int e, int cell) const { return ends_[e][0] == cell ? ends_[e][1] : ends_[e][0]; }

    // The neighbour along an edge that is on, other than `prev`; -1 when there is none.
    int Step(const std::vector<char>& on, int cell, int prev) const {
        for (int e : incident_[cell])
            if (on[e] && Other(e, cell) != prev) return Other(e, cell);
        return -1;
    }

    void Keep(const std::vector<int>& clause) {
        for (int lit : clause) solver_.add(lit);
        solver_.add(0);
    }

    void Clause(std::initializer_list<int> lits) {
        for (int lit : lits) solver_.add(lit);
        solver_.add(0);
    }

    void Encode() {
        const int n = R_ * C_;

        for (int cell = 0; cell < n; ++cell) {
            if (!Open(cell)) continue;
            const auto& es = incident_[cell];
            const int d = static_cast<int>(es.size());
            if (color_[cell] != 0) {
                // A dot: its own colour and exactly one edge.
                for (int k = 0; k < K_; ++k)
                    Clause({k + 1 == color_[cell] ? ColorVar(cell, k) : -ColorVar(cell, k)});
                for (int e : es) solver_.add(EdgeVar(e));
                solver_.add(0);
                for (int i = 0; i < d; ++i)
                    for (int j = i + 1; j < d; ++j) Clause({-EdgeVar(es[i]), -EdgeVar(es[j])});
                continue;
            }
            // Any other open cell: exactly two edges and some colour.
            for (int skip = 0; skip < std::max(d, 2); ++skip) {
                for (int i = 0; i < d; ++i)
                    if (i != skip) solver_.add(EdgeVar(es[i]));
                solver_.add(0);
            }
            for (int i = 0; i < d; ++i)
                for (int j = i + 1; j < d; ++j)
                    for (int l = j + 1; l < d; ++l)
                        Clause({-EdgeVar(es[i]), -EdgeVar(es[j]), -EdgeVar(es[l])});
            for (int k = 0; k < K_; ++k) solver_.add(ColorVar(cell, k));
            solver_.add(0);
        }
        // An edge joins cells of one colour.
        for (int e = 0; e < static_cast<int>(ends_.size()); ++e)
            for (int k = 0; k < K_; ++k) {
                const int a = ColorVar(ends_[e][0], k), b = ColorVar(ends_[e][1], k);
                Clause({-EdgeVar(e), -a, b});
                Clause({-EdgeVar(e), a, -b});
            }
        // The smallest loops, around four open cells, are ruled out from the start.
        for (int cell = 0; cell < n; ++cell) {
            const int r = cell / C_, c = cell % C_;
            if (r + 1 >= R_ || c + 1 >= C_) continue;
            const int top = EdgeBetween(cell, cell + 1), left = EdgeBetween(cell, cell + C_);
            const int bottom = EdgeBetween(cell + C_, cell + C_ + 1);
            const int right = EdgeBetween(cell + 1, cell + C_ + 1);
            if (top < 0 || left < 0 || bottom < 0 || right < 0) continue;
            Clause({-EdgeVar(top), -EdgeVar(left), -EdgeVar(bottom), -EdgeVar(right)});
        }
    }

    // Follows every line from its first dot. True when each reaches its own second dot; the open
    // cells no line reached go to `loose` (they lie on loops).
    bool Paths(const std::vector<char>& on, std::vector<int>& loose) const {
        const int n = R_ * C_;
        std::vector<char> seen(n, 0);
        std::vector<int> degree(n, 0);
        for (std::size_t e = 0; e < on.size(); ++e)
            if (on[e]) {
                ++degree[ends_[e][0]];
                ++degree[ends_[e][1]];
            }
        bool good = true;
        for (int cell = 0; cell < n; ++cell)
            if (Open(cell) && degree[cell] != (color_[cell] != 0 ? 1 : 2)) good = false;
        for (const auto& dots : puzzle_.dots) {
            int prev = -1, cur = dots[0].row * C_ + dots[0].col;
            const int end = dots[1].row * C_ + dots[1].col;
            for (;;) {
                if (seen[cur]) {
                    good = false;
                    break;
                }
                seen[cur] = 1;
                if (cur == end) break;
                const int step = Step(on, cur, prev);
                if (step < 0 || (color_[step] != 0 && step != end)) {
                    good = false;
                    break;
                }
                prev = cur;
                cur = step;
            }
        }
        for (int cell = 0; cell < n; ++cell)
            if (Open(cell) && !seen[cell]) loose.push_back(cell);
        return good;
    }

    // For every loop among the loose cells: some edge must leave the loop's cells.
    void CutLoops(const std::vector<char>& on, const std::vector<int>& loose) {
        const int n = R_ * C_;
        std::vector<int> group(n, -1);
        int groups = 0;
        std::vector<int> stack;
        for (int start : loose) {
            if (group[start] >= 0) continue;
            std::vector<int> cells;
            group[start] = groups;
            stack.assign(1, start);
            while (!stack.empty()) {
                const int cell = stack.back();
                stack.pop_back();
                cells.push_back(cell);
                for (int e : incident_[cell]) {
                    const int m = Other(e, cell);
                    if (on[e] && group[m] < 0) {
                        group[m] = groups;
                        stack.push_back(m);
                    }
                }
            }
            std::vector<int> clause;
            for (int cell : cells)
                for (int e : incident_[cell])
                    if (group[Other(e, cell)] != groups) clause.push_back(EdgeVar(e));
            Keep(clause);
            ++groups;
        }
    }

    const LevelPuzzle& puzzle_;
    int R_ = 0, C_ = 0, K_ = 0;
    int colorBase_ = 1;
    std::vector<int> color_;
    std::vector<std::array<int, 2>> ends_;
    std::vector<std::vector<int>> incident_;
    CaDiCaL::Solver solver_;
    ConflictCounter conflicts_;
};

}  // namespace

SolveResult SatSolver::Solve(const LevelPuzzle& puzzle, const SolveOptions& options,
                             std::size_t conflictLimit) {
    SolveResult result;
    result.method = SolverMethod::Sat;
    Encoding encoding(puzzle);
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
            if (auto other = encoding.Next(conflictLimit, unknown)) {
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
    if (encoding.Next(conflictLimit, unknown)) result.solutions = 2;
    return finish();
}

}  // namespace lumo::levels
