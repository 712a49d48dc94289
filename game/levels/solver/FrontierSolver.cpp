#include "game/levels/solver/FrontierSolver.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

namespace lumo::levels {

namespace {

constexpr std::uint8_t kNewAnon = 255;
constexpr std::uint32_t kEmpty = 0xffffffffu;

// The frontier before a cell at column c of row r: slots 0..c-1 hold the down edges of the
// cells already decided in row r, slots c..W-1 the down edges of row r-1, and slot W the edge
// coming in from the left. A slot is 0 (no edge), a colour 1..K (the edge's path ends at a dot
// of that colour) or an anonymous label above K shared by the two ends of a path with no dot.
struct State {
    std::array<std::uint8_t, 32> slots{};
    bool operator==(const State& other) const {
        return std::memcmp(slots.data(), other.slots.data(), slots.size()) == 0;
    }
};

std::uint64_t HashOf(const State& s) {
    std::uint64_t w[4];
    std::memcpy(w, s.slots.data(), sizeof w);
    std::uint64_t h = w[0] * 0x9e3779b97f4a7c15ULL;
    h = (h ^ (h >> 29) ^ w[1]) * 0xbf58476d1ce4e5b9ULL;
    h = (h ^ (h >> 31) ^ w[2]) * 0x94d049bb133111ebULL;
    h = (h ^ (h >> 29) ^ w[3]) * 0x9e3779b97f4a7c15ULL;
    return h ^ (h >> 32);
}

// The solution counts of one cell's frontiers: the frontiers inline in one array, their counts
// beside them, found through an open-addressing index table. Clear keeps the memory, so one
// set of tables serves every cell of every search on a thread.
class Memo {
  public:
    void Clear() {
        keys_.clear();
        values_.clear();
        // A table that grew very large once gives its memory back.
        if (slots_.size() > (std::size_t{1} << 18)) {
            std::vector<State>().swap(keys_);
            std::vector<std::uint8_t>().swap(values_);
            std::vector<std::uint32_t>().swap(slots_);
        }
        slots_.assign(16, kEmpty);
    }

    /// The count stored for `s`, or null.
    const std::uint8_t* Find(const State& s) const {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = HashOf(s) & mask;; i = (i + 1) & mask) {
            const std::uint32_t index = slots_[i];
            if (index == kEmpty) return nullptr;
            if (keys_[index] == s) return &values_[index];
        }
    }

    /// Stores the count of a frontier that is not in the table yet.
    void Insert(const State& s, std::uint8_t value) {
        if (2 * (keys_.size() + 1) > slots_.size()) Grow();
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = HashOf(s) & mask;
        while (slots_[i] != kEmpty) i = (i + 1) & mask;
        slots_[i] = static_cast<std::uint32_t>(keys_.size());
        keys_.push_back(s);
        values_.push_back(value);
    }

  private:
    void Grow() {
        slots_.assign(2 * slots_.size(), kEmpty);
        const std::size_t mask = slots_.size() - 1;
        for (std::uint32_t index = 0; index < keys_.size(); ++index) {
            std::size_t i = HashOf(keys_[index]) & mask;
            while (slots_[i] != kEmpty) i = (i + 1) & mask;
            slots_[i] = index;
        }
    }

    std::vector<State> keys_;
    std::vector<std::uint8_t> values_;
    std::vector<std::uint32_t> slots_;
};

class Search {
  public:
    Search(const LevelPuzzle& puzzle, std::size_t maxStates, std::vector<Memo>& memo)
        : maxStates_(maxStates), memo_(memo) {
        // Scan along the longer side so that the frontier is as short as possible.
        transposed_ = puzzle.cols > puzzle.rows;
        W_ = transposed_ ? puzzle.rows : puzzle.cols;
        H_ = transposed_ ? puzzle.cols : puzzle.rows;
        N_ = W_ * H_;
        K_ = static_cast<int>(puzzle.dots.size());
        open_.assign(N_, 0);
        dotColor_.assign(N_, 0);
        for (int r = 0; r < puzzle.rows; ++r)
            for (int c = 0; c < puzzle.cols; ++c)
                if (puzzle.IsOpen(r, c)) open_[Index({r, c})] = 1;
        for (int k = 0; k < K_; ++k)
            for (const auto& dot : puzzle.dots[k])
                dotColor_[Index(dot)] = static_cast<std::uint8_t>(k + 1);
        canRight_.assign(N_, 0);
        canDown_.assign(N_, 0);
        for (int t = 0; t < N_; ++t) {
            if (!open_[t]) continue;
            const int c = t % W_, r = t / W_;
            canRight_[t] = c + 1 < W_ && open_[t + 1];
            canDown_[t] = r + 1 < H_ && open_[t + W_];
        }
        if (memo_.size() < static_cast<std::size_t>(N_)) memo_.resize(N_);
        for (int t = 0; t < N_; ++t) memo_[t].Clear();
    }

    bool Aborted() const { return aborted_; }
    std::size_t States() const { return states_; }

    int CountAll() { return Count(0, State{}); }

    // One solution (the first found in scan order), as per-cell edge choices.
    std::vector<std::uint8_t> AnySolution() {
        std::vector<std::uint8_t> choices(N_, 0);
        Follow(0, State{}, choices);
        return choices;
    }

    // A solution whose edges differ from `avoid` (per-cell choices), if one exists.
    std::optional<std::vector<std::uint8_t>> OtherSolution(const std::vector<std::uint8_t>& avoid) {
        std::vector<std::uint8_t> choices(N_, 0);
        State state{};
        for (int t = 0; t < N_; ++t) {
            State kids[2];
            std::uint8_t kidChoice[2];
            const int n = Expand(t, state, kids, kidChoice);
            int same = -1;
            for (int i = 0; i < n; ++i) {
                if (kidChoice[i] == avoid[t]) {
                    same = i;
                } else if (Count(t + 1, kids[i]) > 0) {
                    choices[t] = kidChoice[i];
                    Follow(t + 1, kids[i], choices);
                    return choices;
                }
            }
            if (same < 0 || Count(t + 1, kids[same]) == 0) return std::nullopt;
            choices[t] = kidChoice[same];
            state = kids[same];
        }
        return std::nullopt;
    }

    // Per-cell choices (bit 0: edge to the right neighbour, bit 1: edge to the one below) of a
    // solution in original coordinates.
    std::vector<std::uint8_t> ChoicesOf(const Solution& solution) const {
        std::vector<std::uint8_t> choices(N_, 0);
        for (const auto& path : solution) {
            for (std::size_t i = 0; i + 1 < path.size(); ++i) {
                if (!Inside(path[i]) || !Inside(path[i + 1])) continue;
                int a = Index(path[i]), b = Index(path[i + 1]);
                if (a > b) std::swap(a, b);
                if (b == a + 1 && a % W_ + 1 < W_) choices[a] |= 1;
                if (b == a + W_) choices[a] |= 2;
            }
        }
        return choices;
    }

    Solution ToSolution(const std::vector<std::uint8_t>& choices, const LevelPuzzle& puzzle) const {
        std::vector<std::array<int, 4>> next(N_, {-1, -1, -1, -1});
        std::vector<int> degree(N_, 0);
        auto link = [&](int a, int b) {
            next[a][degree[a]++] = b;
            next[b][degree[b]++] = a;
        };
        for (int t = 0; t < N_; ++t) {
            if (choices[t] & 1) link(t, t + 1);
            if (choices[t] & 2) link(t, t + W_);
        }
        Solution solution;
        for (const auto& dots : puzzle.dots) {
            std::vector<CellPos> path;
            int prev = -1, cur = Index(dots[0]);
            const int end = Index(dots[1]);
            for (int steps = 0; steps <= N_; ++steps) {
                path.push_back(Pos(cur));
                if (cur == end) break;
                int step = -1;
                for (int i = 0; i < degree[cur]; ++i)
                    if (next[cur][i] != prev) step = next[cur][i];
                if (step < 0) break;
                prev = cur;
                cur = step;
            }
            solution.push_back(std::move(path));
        }
        return solution;
    }

  private:
    bool Inside(const CellPos& p) const {
        const int r = transposed_ ? p.col : p.row, c = transposed_ ? p.row : p.col;
        return r >= 0 && c >= 0 && r < H_ && c < W_;
    }
    int Index(const CellPos& p) const {
        return transposed_ ? p.col * W_ + p.row : p.row * W_ + p.col;
    }
    CellPos Pos(int t) const {
        return transposed_ ? CellPos(t % W_, t / W_) : CellPos(t / W_, t % W_);
    }
    bool IsAnon(std::uint8_t label) const { return label > K_; }
    // The slot of the edge coming in from the left (W_ is at most 30; the mask tells the
    // compiler so).
    std::size_t Left() const { return static_cast<std::size_t>(W_) & 31; }

    std::uint8_t Count(int t, const State& s) {
        if (t == N_) return 1;
        auto& table = memo_[t];
        if (const std::uint8_t* known = table.Find(s)) return *known;
        if (aborted_) return 0;
        State kids[2];
        std::uint8_t kidChoice[2];
        const int n = Expand(t, s, kids, kidChoice);
        int total = 0;
        for (int i = 0; i < n && total < 2; ++i) total += Count(t + 1, kids[i]);
        if (aborted_) return 0;
        if (total > 2) total = 2;
        ++states_;
        if (maxStates_ != 0 && states_ > maxStates_) aborted_ = true;
        table.Insert(s, static_cast<std::uint8_t>(total));
        return static_cast<std::uint8_t>(total);
    }

    void Follow(int t, State state, std::vector<std::uint8_t>& choices) {
        for (; t < N_; ++t) {
            State kids[2];
            std::uint8_t kidChoice[2];
            const int n = Expand(t, state, kids, kidChoice);
            int pick = -1;
            for (int i = 0; i < n && pick < 0; ++i)
                if (Count(t + 1, kids[i]) > 0) pick = i;
            if (pick < 0) return;
            choices[t] = kidChoice[pick];
            state = kids[pick];
        }
    }

    // Relabels the anonymous paths in order of first appearance, so that equal frontiers are
    // stored once.
    void Normalize(State& s) const {
        std::uint8_t remap[256] = {};
        int nextAnon = K_ + 1;
        for (int i = 0; i <= W_; ++i) {
            const std::uint8_t label = s.slots[i];
            if (!IsAnon(label)) continue;
            if (remap[label] == 0) remap[label] = static_cast<std::uint8_t>(nextAnon++);
            s.slots[i] = remap[label];
        }
    }

    static void Replace(State& s, std::uint8_t from, std::uint8_t to) {
        for (auto& slot : s.slots)
            if (slot == from) slot = to;
    }

    // The frontiers after deciding cell t's edges to the right and below, with those choices.
    int Expand(int t, const State& s, State* out, std::uint8_t* choice) const {
        const int c = t % W_;
        const std::uint8_t up = s.slots[c], left = s.slots[W_];
        int n = 0;
        auto emit = [&](State& ns, std::uint8_t ch) {
            Normalize(ns);
            out[n] = ns;
            choice[n] = ch;
            ++n;
        };
        if (!open_[t]) {
            if (up || left) return 0;
            State ns = s;
            emit(ns, 0);
            return n;
        }
        const bool right = canRight_[t], down = canDown_[t];
        // A path that leaves this cell does so to the right or downwards, carrying `label`.
        auto continueRightOrDown = [&](std::uint8_t label) {
            if (right) {
                State ns = s;
                ns.slots[Left()] = label;
                ns.slots[c] = 0;
                emit(ns, 1);
            }
            if (down) {
                State ns = s;
                ns.slots[c] = label;
                ns.slots[Left()] = 0;
                emit(ns, 2);
            }
        };
        const int incoming = (up != 0) + (left != 0);
        const std::uint8_t color = dotColor_[t];

        if (color != 0) {  // a dot ends exactly one path
            if (incoming == 2) return 0;
            if (incoming == 1) {
                const std::uint8_t label = up ? up : left;
                State ns = s;
                ns.slots[c] = 0;
                ns.slots[Left()] = 0;
                if (label != color) {
                    if (!IsAnon(label)) return 0;  // another colour arrives
                    Replace(ns, label, color);
                }
                emit(ns, 0);
                return n;
            }
            continueRightOrDown(color);
            return n;
        }

        // Any other open cell is passed through by exactly one path.
        if (incoming == 2) {
            State ns = s;
            ns.slots[c] = 0;
            ns.slots[Left()] = 0;
            if (up == left) {
                if (IsAnon(up)) return 0;  // would close a loop
            } else if (IsAnon(up)) {
                Replace(ns, up, left);
            } else if (IsAnon(left)) {
                Replace(ns, left, up);
            } else {
                return 0;  // two colours meet
            }
            emit(ns, 0);
            return n;
        }
        if (incoming == 1) {
            const std::uint8_t label = up ? up : left;
            continueRightOrDown(label);
            return n;
        }
        if (right && down) {
            State ns = s;
            ns.slots[c] = kNewAnon;
            ns.slots[Left()] = kNewAnon;
            emit(ns, 3);
        }
        return n;
    }

    std::size_t maxStates_;
    bool transposed_ = false;
    bool aborted_ = false;
    int W_ = 0, H_ = 0, N_ = 0, K_ = 0;
    std::vector<std::uint8_t> open_, dotColor_, canRight_, canDown_;
    std::vector<Memo>& memo_;
    std::size_t states_ = 0;
};

}  // namespace

SolveResult FrontierSolver::Solve(const LevelPuzzle& puzzle, const SolveOptions& options,
                                  std::size_t stateLimit) {
    thread_local std::vector<Memo> memo;
    SolveResult result;
    result.method = SolverMethod::Frontier;
    Search search(puzzle, stateLimit, memo);
    const int count = search.CountAll();
    result.states = search.States();
    if (search.Aborted()) {
        result.limitHit = true;
        return result;
    }
    result.solutions = count;
    if (count == 0) return result;
    result.solution = search.ToSolution(search.AnySolution(), puzzle);
    if (options.differentFrom) {
        if (auto other = search.OtherSolution(search.ChoicesOf(*options.differentFrom)))
            result.otherSolution = search.ToSolution(*other, puzzle);
    }
    result.states = search.States();
    if (search.Aborted()) {
        result.limitHit = true;
        result.solution.reset();
        result.otherSolution.reset();
    }
    return result;
}

}  // namespace lumo::levels
