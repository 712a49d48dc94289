/*
 * Translates between puzzles, lines of cells and on/off flags per edge, so that a CaDiCaL model
 * can be checked, read back and cut. The constructor fixes the edge numbers, and an `on` vector
 * passed in must use that numbering. A model goes through Paths first; cells it leaves loose are
 * grouped by Loops, and Leaving finds the edges for the clause that rules each loop out. Once
 * nothing is loose, ToSolution walks the same edges. EdgesOf goes the opposite way, from lines to
 * flags, and ends with the same Paths check.
 */
#include "game/levels/solver/SatGrid.h"

#include <algorithm>

namespace lumo::levels {

SatGrid::SatGrid(const LevelPuzzle& shape) : R_(shape.rows), C_(shape.cols), open_(shape.open) {
    incident_.assign(Cells(), {});
    auto add = [&](int a, int b) {
        const int e = static_cast<int>(ends_.size());
        ends_.push_back({a, b});
        incident_[a].push_back(e);
        incident_[b].push_back(e);
    };
    // Each cell adds only its right and lower edge, so a pair of neighbours gets one number. On an
    // open 2x2 board the edges are 0: 0-1, 1: 0-2, 2: 1-3, 3: 2-3.
    for (int cell = 0; cell < Cells(); ++cell) {
        if (!Open(cell)) continue;
        const int r = cell / C_, c = cell % C_;
        if (c + 1 < C_ && Open(cell + 1)) add(cell, cell + 1);
        if (r + 1 < R_ && Open(cell + C_)) add(cell, cell + C_);
    }
}

SatGrid::Dots SatGrid::DotsOf(const LevelPuzzle& puzzle) const {
    Dots dots;
    dots.color.assign(Cells(), 0);
    for (int k = 0; k < static_cast<int>(puzzle.dots.size()); ++k) {
        std::array<int, 2> pair{};
        for (int i = 0; i < 2; ++i) {
            pair[i] = puzzle.dots[k][i].row * C_ + puzzle.dots[k][i].col;
            // Stored as k + 1 because 0 means no dot; the first line's dots get 1.
            dots.color[pair[i]] = k + 1;
        }
        dots.cells.push_back(pair);
    }
    return dots;
}

int SatGrid::EdgeBetween(int a, int b) const {
    for (int e : incident_[a])
        if (ends_[e][0] == b || ends_[e][1] == b) return e;
    return -1;
}

std::vector<std::array<int, 4>> SatGrid::Squares() const {
    std::vector<std::array<int, 4>> squares;
    for (int cell = 0; cell < Cells(); ++cell) {
        const int r = cell / C_, c = cell % C_;
        // The last row and column start no square; without this test the lookups below would index
        // past the board.
        if (r + 1 >= R_ || c + 1 >= C_) continue;
        const int top = EdgeBetween(cell, cell + 1), left = EdgeBetween(cell, cell + C_);
        const int bottom = EdgeBetween(cell + C_, cell + C_ + 1);
        const int right = EdgeBetween(cell + 1, cell + C_ + 1);
        // A shut corner has no edges, so a square with one drops out here. The open 2x2 board
        // gives {0, 1, 3, 2}.
        if (top < 0 || left < 0 || bottom < 0 || right < 0) continue;
        squares.push_back({top, left, bottom, right});
    }
    return squares;
}

// With `prev` -1 no neighbour is excluded, which is how a walk starts at a dot. The answer is
// unambiguous only while the cell has at most two edges on; beyond that the first match in
// incident order wins.
int SatGrid::Step(const std::vector<char>& on, int cell, int prev) const {
    for (int e : incident_[cell])
        if (on[e] && Other(e, cell) != prev) return Other(e, cell);
    return -1;
}

// Degrees are checked over the whole board, since the walks alone would miss stray edges and
// loops. `loose` is appended to, not cleared, so callers pass an empty vector.
bool SatGrid::Paths(const std::vector<char>& on, const Dots& dots, std::vector<int>& loose) const {
    std::vector<char> seen(Cells(), 0);
    std::vector<int> degree(Cells(), 0);
    for (std::size_t e = 0; e < on.size(); ++e)
        if (on[e]) {
            ++degree[ends_[e][0]];
            ++degree[ends_[e][1]];
        }
    bool good = true;
    for (int cell = 0; cell < Cells(); ++cell)
        if (Open(cell) && degree[cell] != (dots.color[cell] != 0 ? 1 : 2)) good = false;
    for (const auto& pair : dots.cells) {
        int prev = -1, cur = pair[0];
        for (;;) {
            // `seen` is shared by all lines, so running into another line's cell or back into its
            // own ends the walk. It also bounds the loop: every further round marks a new cell.
            if (seen[cur]) {
                good = false;
                break;
            }
            seen[cur] = 1;
            if (cur == pair[1]) break;
            const int step = Step(on, cur, prev);
            // Stops before stepping onto a foreign dot, which leaves that dot unseen for its own
            // line's walk.
            if (step < 0 || (dots.color[step] != 0 && step != pair[1])) {
                good = false;
                break;
            }
            prev = cur;
            cur = step;
        }
    }
    for (int cell = 0; cell < Cells(); ++cell)
        if (Open(cell) && !seen[cell]) loose.push_back(cell);
    return good;
}

// The lines are judged by the edges they draw together, so their order in `solution` and the
// direction of each do not matter, only that there are as many as there are pairs of dots.
std::optional<std::vector<char>> SatGrid::EdgesOf(const Solution& solution,
                                                  const Dots& dots) const {
    if (solution.size() != dots.cells.size()) return std::nullopt;
    std::vector<char> on(ends_.size(), 0);
    for (const auto& path : solution)
        for (std::size_t i = 0; i + 1 < path.size(); ++i) {
            const auto& a = path[i];
            const auto& b = path[i + 1];
            // Bounds come before the cell numbers: with 5 columns, row 0 column 5 would otherwise
            // pass as cell 5, which is row 1 column 0.
            if (a.row < 0 || a.col < 0 || a.row >= R_ || a.col >= C_ || b.row < 0 || b.col < 0 ||
                b.row >= R_ || b.col >= C_)
                return std::nullopt;
            const int ca = a.row * C_ + a.col, cb = b.row * C_ + b.col;
            if (!Open(ca) || !Open(cb)) return std::nullopt;
            const int e = EdgeBetween(ca, cb);
            // Rejects a jump between cells that are not neighbours, and an edge used twice, which
            // a plain flag could not show.
            if (e < 0 || on[e]) return std::nullopt;
            on[e] = 1;
        }
    std::vector<int> loose;
    if (!Paths(on, dots, loose) || !loose.empty()) return std::nullopt;
    return on;
}

Solution SatGrid::ToSolution(const std::vector<char>& on, const Dots& dots) const {
    Solution solution;
    for (const auto& pair : dots.cells) {
        std::vector<CellPos> path;
        int prev = -1, cur = pair[0];
        // The cap ends the walk even if the edges lead into a cycle that misses the second dot. In
        // that case, or at a dead end, the path stays partial; it is not reported as an error.
        for (int steps = 0; steps <= Cells(); ++steps) {
            path.emplace_back(cur / C_, cur % C_);
            if (cur == pair[1]) break;
            const int step = Step(on, cur, prev);
            if (step < 0) break;
            prev = cur;
            cur = step;
        }
        solution.push_back(std::move(path));
    }
    return solution;
}

// A flood fill along the edges that are on, started from each loose cell not yet in a group.
std::vector<std::vector<int>> SatGrid::Loops(const std::vector<char>& on,
                                             const std::vector<int>& loose) const {
    std::vector<std::vector<int>> loops;
    std::vector<int> group(Cells(), -1), stack;
    for (int start : loose) {
        if (group[start] >= 0) continue;
        auto& cells = loops.emplace_back();
        group[start] = static_cast<int>(loops.size()) - 1;
        stack.assign(1, start);
        while (!stack.empty()) {
            const int cell = stack.back();
            stack.pop_back();
            cells.push_back(cell);
            for (int e : incident_[cell]) {
                const int m = Other(e, cell);
                if (on[e] && group[m] < 0) {
                    // Marked when pushed rather than when popped, so a cell reachable from two
                    // sides enters the stack, and the loop, once.
                    group[m] = group[start];
                    stack.push_back(m);
                }
            }
        }
    }
    return loops;
}

// Clauses are written literal by literal and closed by 0. Any `degree` other than 1 is encoded as
// 2. A cell with four edges takes 1 + 6 clauses for degree 1 and 4 + 4 for degree 2.
void SatGrid::AddDegree(CaDiCaL::Solver& solver, int cell, int degree, int guard) const {
    const auto& es = incident_[cell];
    const int d = static_cast<int>(es.size());
    auto start = [&] {
        if (guard != 0) solver.add(guard);
    };
    if (degree == 1) {
        start();
        for (int e : es) solver.add(EdgeVar(e));
        solver.add(0);
        // At most one: no two edges may be on together.
        for (int i = 0; i < d; ++i)
            for (int j = i + 1; j < d; ++j) {
                start();
                solver.add(-EdgeVar(es[i]));
                solver.add(-EdgeVar(es[j]));
                solver.add(0);
            }
        return;
    }
    // At least two: every set of all but one edge has one on (with fewer than two edges, an
    // empty clause, so no such cell).
    for (int skip = 0; skip < std::max(d, 2); ++skip) {
        start();
        for (int i = 0; i < d; ++i)
            if (i != skip) solver.add(EdgeVar(es[i]));
        solver.add(0);
    }
    // At most two: of any three edges one is off. With two edges or fewer this adds nothing.
    for (int i = 0; i < d; ++i)
        for (int j = i + 1; j < d; ++j)
            for (int l = j + 1; l < d; ++l) {
                start();
                solver.add(-EdgeVar(es[i]));
                solver.add(-EdgeVar(es[j]));
                solver.add(-EdgeVar(es[l]));
                solver.add(0);
            }
}

std::vector<std::vector<char>> SatGrid::Windows(int size) const {
    std::vector<std::vector<char>> windows;
    if (size <= 0 || (size >= R_ && size >= C_)) return windows;
    // Half a side of overlap lets a change that straddles one window's border fall inside a
    // neighbouring one. Size 7 gives a stride of 3.
    const int stride = std::max(1, size / 2);
    for (int r0 = 0; r0 < R_; r0 += stride)
        for (int c0 = 0; c0 < C_; c0 += stride) {
            // Corners near the far side are pulled back so the window keeps its full size: with 10
            // rows and size 7, r0 = 0, 3, 6, 9 gives top = 0, 3, 3, 3. A board shorter than the
            // window starts at 0 and is trimmed below.
            const int top = std::min(r0, std::max(0, R_ - size));
            const int left = std::min(c0, std::max(0, C_ - size));
            auto& window = windows.emplace_back(Cells(), 0);
            for (int r = top; r < std::min(R_, top + size); ++r)
                for (int c = left; c < std::min(C_, left + size); ++c) window[r * C_ + c] = 1;
        }
    return windows;
}

std::vector<int> SatGrid::FixedOutside(const std::vector<char>& window,
                                       const std::vector<char>& on) const {
    std::vector<int> lits;
    for (int e = 0; e < Edges(); ++e)
        if (!window[ends_[e][0]] || !window[ends_[e][1]])
            lits.push_back(on[e] ? EdgeVar(e) : -EdgeVar(e));
    return lits;
}

std::vector<int> SatGrid::Leaving(const std::vector<int>& cells) const {
    std::vector<char> inside(Cells(), 0);
    for (int cell : cells) inside[cell] = 1;
    std::vector<int> edges;
    for (int cell : cells)
        for (int e : incident_[cell])
            if (!inside[Other(e, cell)]) edges.push_back(e);
    return edges;
}

}  // namespace lumo::levels
