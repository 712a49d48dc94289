#include "game/levels/solver/ForcedSearch.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace lumo::levels {

namespace {

constexpr std::uint8_t kFree = 0;

// One drawing in progress: per cell the line on it (line + 1, 0: empty) and the cell before it on
// its line; per line the end that grows and whether it reached its other dot.
struct State {
    std::vector<std::uint8_t> owner;
    std::vector<std::int16_t> prev;
    std::vector<std::int16_t> head;
    std::vector<char> done;
    int freeCells = 0;
    int open = 0;  // lines not done
};

class Search {
  public:
    Search(const LevelPuzzle& puzzle, int upTo, std::size_t maxNodes)
        : puzzle_(puzzle), upTo_(upTo), maxNodes_(maxNodes) {
        C_ = puzzle.cols;
        N_ = puzzle.rows * puzzle.cols;
        K_ = static_cast<int>(puzzle.dots.size());
        neighbours_.assign(N_, {});
        degree_.assign(N_, 0);
        for (int cell = 0; cell < N_; ++cell) {
            const int r = cell / C_, c = cell % C_;
            if (!puzzle.IsOpen(r, c)) continue;
            const int dr[] = {-1, 1, 0, 0}, dc[] = {0, 0, -1, 1};
            for (int d = 0; d < 4; ++d)
                if (puzzle.IsOpen(r + dr[d], c + dc[d]))
                    neighbours_[cell][degree_[cell]++] =
                        static_cast<std::int16_t>((r + dr[d]) * C_ + c + dc[d]);
        }
        regionOf_.assign(N_, -1);
    }

    ForcedSearchResult Run() {
        ForcedSearchResult result;
        State start;
        start.owner.assign(N_, kFree);
        start.prev.assign(N_, -1);
        start.head.assign(K_, 0);
        start.done.assign(K_, 0);
        target_.assign(K_, 0);
        swapped_.assign(K_, 0);
        for (int cell = 0; cell < N_; ++cell)
            if (puzzle_.open[cell]) ++start.freeCells;
        for (int k = 0; k < K_; ++k)
            for (const auto& dot : puzzle_.dots[k]) {
                const int cell = dot.row * C_ + dot.col;
                start.owner[cell] = static_cast<std::uint8_t>(k + 1);
                --start.freeCells;
            }
        for (int k = 0; k < K_; ++k) {
            int a = Cell(puzzle_.dots[k][0]), b = Cell(puzzle_.dots[k][1]);
            // Grow from the dot with fewer ways out: its moves are the more often forced.
            if (FreeAround(start, b) < FreeAround(start, a)) {
                std::swap(a, b);
                swapped_[k] = 1;
            }
            start.head[k] = static_cast<std::int16_t>(a);
            target_[k] = b;
        }
        start.open = K_;
        stack_.assign(1, start);
        Visit(0);
        result.nodes = nodes_;
        if (aborted_) {
            result.limitHit = true;
            return result;
        }
        result.solutions = static_cast<int>(found_.size());
        result.found = std::move(found_);
        return result;
    }

  private:
    int Cell(const CellPos& p) const { return p.row * C_ + p.col; }

    int FreeAround(const State& s, int cell) const {
        int n = 0;
        for (int i = 0; i < degree_[cell]; ++i) n += s.owner[neighbours_[cell][i]] == kFree;
        return n;
    }

    // The line whose growing end or unreached dot is `cell`, or -1.
    int EndOf(const State& s, int cell) const {
        const int owner = s.owner[cell];
        if (owner == kFree) return -1;
        const int k = owner - 1;
        if (s.done[k]) return -1;
        return s.head[k] == cell || target_[k] == cell ? k : -1;
    }

    // The cells line `k`'s end may step to: empty ones and its own other dot.
    int Moves(const State& s, int k, std::array<int, 4>& to) const {
        const int h = s.head[k];
        int n = 0;
        for (int i = 0; i < degree_[h]; ++i) {
            const int m = neighbours_[h][i];
            if (s.owner[m] == kFree || m == target_[k]) to[n++] = m;
        }
        return n;
    }

    void Step(State& s, int k, int to) const {
        s.prev[to] = s.head[k];
        if (to == target_[k]) {
            s.done[k] = 1;
            --s.open;
        } else {
            s.owner[to] = static_cast<std::uint8_t>(k + 1);
            --s.freeCells;
        }
        s.head[k] = static_cast<std::int16_t>(to);
    }

    // Follows forced moves until none is left; false when the drawing cannot be completed.
    bool Propagate(State& s) const {
        for (bool changed = true; changed;) {
            changed = false;
            for (int k = 0; k < K_; ++k) {
                if (s.done[k]) continue;
                std::array<int, 4> to{};
                const int n = Moves(s, k, to);
                if (n == 0) return false;
                if (n == 1) {
                    Step(s, k, to[0]);
                    changed = true;
                }
            }
            if (changed) continue;
            // An empty cell is passed through by one line: it needs two ways in. With exactly two,
            // a line end among them must step into it.
            for (int cell = 0; cell < N_ && !changed; ++cell) {
                if (!puzzle_.open[cell] || s.owner[cell] != kFree) continue;
                int ways = 0, ends = 0;
                std::array<int, 4> endCell{};
                for (int i = 0; i < degree_[cell]; ++i) {
                    const int m = neighbours_[cell][i];
                    if (s.owner[m] == kFree) {
                        ++ways;
                    } else if (EndOf(s, m) >= 0) {
                        ++ways;
                        endCell[ends++] = m;
                    }
                }
                if (ways < 2) return false;
                if (ways > 2 || ends == 0) continue;
                if (ends == 2) {
                    const int a = EndOf(s, endCell[0]), b = EndOf(s, endCell[1]);
                    if (a != b) return false;  // it would join two lines
                }
                // Step the growing end in, when one of the two is a growing end.
                for (int i = 0; i < ends && !changed; ++i) {
                    const int k = EndOf(s, endCell[i]);
                    if (s.head[k] == endCell[i]) {
                        Step(s, k, cell);
                        changed = true;
                    }
                }
            }
        }
        return true;
    }

    // Every line's end and its other dot share a region of empty cells (or touch), and every
    // region has a line that can enter and leave it.
    bool Connected(const State& s) {
        int regions = 0;
        queue_.clear();
        std::fill(regionOf_.begin(), regionOf_.end(), -1);
        for (int cell = 0; cell < N_; ++cell) {
            if (!puzzle_.open[cell] || s.owner[cell] != kFree || regionOf_[cell] >= 0) continue;
            regionOf_[cell] = regions;
            queue_.assign(1, cell);
            for (std::size_t q = 0; q < queue_.size(); ++q) {
                const int at = queue_[q];
                for (int i = 0; i < degree_[at]; ++i) {
                    const int m = neighbours_[at][i];
                    if (s.owner[m] == kFree && regionOf_[m] < 0) {
                        regionOf_[m] = regions;
                        queue_.push_back(m);
                    }
                }
            }
            ++regions;
        }
        served_.assign(regions, 0);
        for (int k = 0; k < K_; ++k) {
            if (s.done[k]) continue;
            const int h = s.head[k], t = target_[k];
            bool reachable = false;
            for (int i = 0; i < degree_[h]; ++i) {
                const int m = neighbours_[h][i];
                if (m == t) reachable = true;
                const int region = s.owner[m] == kFree ? regionOf_[m] : -1;
                if (region < 0) continue;
                for (int j = 0; j < degree_[t]; ++j)
                    if (s.owner[neighbours_[t][j]] == kFree &&
                        regionOf_[neighbours_[t][j]] == region) {
                        served_[region] = 1;
                        reachable = true;
                    }
            }
            if (!reachable) return false;
        }
        for (int region = 0; region < regions; ++region)
            if (!served_[region]) return false;
        return true;
    }

    void Record(const State& s) {
        Solution solution;
        for (int k = 0; k < K_; ++k) {
            std::vector<CellPos> path;
            for (int cell = target_[k]; cell >= 0; cell = s.prev[cell]) {
                path.emplace_back(cell / C_, cell % C_);
                if (path.size() > static_cast<std::size_t>(N_)) break;
            }
            // The path runs from the target back to where it grew from.
            if (!swapped_[k]) std::reverse(path.begin(), path.end());
            solution.push_back(std::move(path));
        }
        found_.push_back(std::move(solution));
    }

    void Visit(std::size_t depth) {
        if (static_cast<int>(found_.size()) >= upTo_ || aborted_) return;
        if (maxNodes_ != 0 && nodes_ >= maxNodes_) {
            aborted_ = true;
            return;
        }
        ++nodes_;
        State& s = stack_[depth];
        if (!Propagate(s)) return;
        if (s.open == 0) {
            if (s.freeCells == 0) Record(s);
            return;
        }
        if (!Connected(s)) return;
        // Branch on the end with the fewest ways on; try a step into its own dot first, then
        // steps into cells with fewer empty neighbours (along walls and other lines).
        int best = -1, bestCount = 5;
        std::array<int, 4> moves{};
        for (int k = 0; k < K_; ++k) {
            if (s.done[k]) continue;
            std::array<int, 4> to{};
            const int n = Moves(s, k, to);
            if (n < bestCount) {
                best = k;
                bestCount = n;
                moves = to;
            }
        }
        std::array<int, 4> rank{};
        for (int i = 0; i < bestCount; ++i)
            rank[i] = moves[i] == target_[best] ? -1 : FreeAround(s, moves[i]);
        for (int i = 1; i < bestCount; ++i)
            for (int j = i; j > 0 && rank[j] < rank[j - 1]; --j) {
                std::swap(rank[j], rank[j - 1]);
                std::swap(moves[j], moves[j - 1]);
            }
        if (stack_.size() <= depth + 1) stack_.resize(depth + 2);
        for (int i = 0; i < bestCount && static_cast<int>(found_.size()) < upTo_ && !aborted_;
             ++i) {
            State& child = stack_[depth + 1];
            child = stack_[depth];
            Step(child, best, moves[i]);
            Visit(depth + 1);
        }
    }

    const LevelPuzzle& puzzle_;
    int upTo_;
    std::size_t maxNodes_;
    int C_ = 0, N_ = 0, K_ = 0;
    std::vector<std::array<std::int16_t, 4>> neighbours_;
    std::vector<int> degree_;
    std::vector<int> target_;
    std::vector<char> swapped_;
    std::vector<State> stack_;
    std::vector<int> regionOf_, queue_;
    std::vector<char> served_;
    std::size_t nodes_ = 0;
    bool aborted_ = false;
    std::vector<Solution> found_;
};

bool Broken(const LevelPuzzle& puzzle) {
    if (puzzle.rows <= 0 || puzzle.cols <= 0 ||
        puzzle.open.size() != static_cast<std::size_t>(puzzle.rows) * puzzle.cols ||
        puzzle.dots.size() > 250)
        return true;
    return puzzle.DotsMisplaced();
}

}  // namespace

ForcedSearchResult ForcedSearch::Count(const LevelPuzzle& puzzle, int upTo, std::size_t maxNodes) {
    if (Broken(puzzle) || upTo < 1) return {};
    return Search(puzzle, upTo, maxNodes).Run();
}

}  // namespace lumo::levels
