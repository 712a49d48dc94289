#include "game/levels/solver/LevelGenerator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <memory>
#include <vector>

#include "game/levels/solver/LevelChecker.h"
#include "game/levels/solver/LevelGrader.h"
#include "game/levels/solver/LevelPuzzle.h"
#include "game/levels/solver/LevelSolver.h"
#include "game/levels/solver/Rng.h"
#include "game/levels/solver/SatBoard.h"

namespace lumo::levels {

namespace {

using Path = std::vector<int>;  // cell indices, dot to dot

// The frontier budget of the proof whose effort measures a level's difficulty. It and the SAT
// encoding of that proof stay as the shipped packs were ordered with, so that the solver may get
// faster without reordering them.
constexpr std::size_t kDifficultyFrontierBudget = 5'000;

// One candidate level under construction: the board's cell kinds and the planted paths.
class Builder {
  public:
    Builder(const GeneratorOptions& options, std::uint64_t seed)
        : options_(options), rng_(seed), R_(options.rows), C_(options.cols) {}

    std::optional<GeneratedLevel> Run() {
        MakeShape();
        if (OpenCount() < 3) return std::nullopt;
        if (!Fill()) return std::nullopt;
        board_ = std::make_unique<SatBoard>(Puzzle());
        if (!MakeUnique()) return std::nullopt;
        MergeWhileUnique();
        if (options_.maxLines > 0 && static_cast<int>(paths_.size()) > options_.maxLines)
            return std::nullopt;
        GeneratedLevel out;
        out.level = ToLevel();
        // Proved once more from scratch, as a check of the level does it: the measure of its
        // difficulty, and a second opinion on the incremental answers.
        SolveOptions proof;
        proof.differentFrom = &out.level.lines;
        proof.maxConflicts = options_.maxProofConflicts;
        // Without the forced-move search: the difficulty that orders a pack is measured in the
        // frontier programme's and the SAT solver's effort.
        proof.searchBudget = 0;
        proof.frontierBudget = kDifficultyFrontierBudget;
        proof.spareColorLemma = false;
        const auto solved = LevelSolver::Solve(LevelPuzzle::FromLevel(out.level), proof);
        if (solved.limitHit || solved.solutions != 1) return std::nullopt;
        out.solverWork = LevelGenerator::Work(solved);
        out.difficulty = LevelGenerator::Difficulty(out.level, out.solverWork);
        if (options_.grade || options_.maxDepth > 0) {
            const auto grade = LevelGrader::Grade(LevelPuzzle::FromLevel(out.level));
            out.depth = grade.Depth();
            out.gradeSteps = grade.steps;
            if (options_.maxDepth > 0 && out.depth > options_.maxDepth) return std::nullopt;
            if (out.depth < options_.minDepth) return std::nullopt;
        }
        return out;
    }

  private:
    // ---- board shape ----

    bool Open(int r, int c) const {
        return r >= 0 && c >= 0 && r < R_ && c < C_ && kinds_[r * C_ + c] == 0;
    }
    int OpenCount() const { return static_cast<int>(std::count(kinds_.begin(), kinds_.end(), 0)); }

    void Neighbours(int cell, std::vector<int>& out) const {
        out.clear();
        const int r = cell / C_, c = cell % C_;
        if (Open(r - 1, c)) out.push_back(cell - C_);
        if (Open(r + 1, c)) out.push_back(cell + C_);
        if (Open(r, c - 1)) out.push_back(cell - 1);
        if (Open(r, c + 1)) out.push_back(cell + 1);
    }
    bool Adjacent(int a, int b) const {
        const int dr = std::abs(a / C_ - b / C_), dc = std::abs(a % C_ - b % C_);
        return dr + dc == 1;
    }

    bool Connected() const {
        std::vector<char> seen(kinds_.size(), 0);
        int start = -1, total = 0;
        for (int i = 0; i < R_ * C_; ++i)
            if (kinds_[i] == 0) {
                ++total;
                if (start < 0) start = i;
            }
        if (start < 0) return false;
        std::vector<int> stack{start}, next;
        seen[start] = 1;
        int reached = 0;
        while (!stack.empty()) {
            const int cell = stack.back();
            stack.pop_back();
            ++reached;
            Neighbours(cell, next);
            for (int n : next)
                if (!seen[n]) {
                    seen[n] = 1;
                    stack.push_back(n);
                }
        }
        return reached == total;
    }

    void MakeShape() {
        kinds_.assign(static_cast<std::size_t>(R_) * C_, 0);
        if (options_.blanks) CutBlanks();
        if (options_.blocks) PlaceBlocks();
    }

    void SetKind(int r, int c, int kind) {
        if (r >= 0 && c >= 0 && r < R_ && c < C_) kinds_[r * C_ + c] = kind;
    }

    // Blank cells only along the border, mirrored left to right half of the time, so the board
    // keeps a tidy outline.
    void CutBlanks() {
        const int small = std::min(R_, C_);
        const int depth = std::max(1, small / 4);
        const bool mirror = rng_.Chance(0.5);
        bool cut = false;
        while (!cut) {
            for (int corner = 0; corner < 4; ++corner) {
                if (mirror && (corner & 1)) continue;
                if (!rng_.Chance(0.5)) continue;
                const int h = 1 + rng_.Below(depth), w = 1 + rng_.Below(depth);
                const bool stair = h > 1 && w > 1 && rng_.Chance(0.5);
                for (int dr = 0; dr < h; ++dr)
                    for (int dc = 0; dc < w; ++dc) {
                        if (stair && dr + dc >= std::max(h, w)) continue;
                        const int r = (corner & 2) ? R_ - 1 - dr : dr;
                        const int c = (corner & 1) ? C_ - 1 - dc : dc;
                        SetKind(r, c, 2);
                        if (mirror) SetKind(r, C_ - 1 - c, 2);
                    }
                cut = true;
            }
            if (rng_.Chance(0.4)) {  // a notch in the middle of a side
                const int side = rng_.Below(mirror ? 2 : 4);
                const int len = 1 + rng_.Below(std::max(1, small / 3));
                const int d = 1 + rng_.Below(depth);
                for (int i = 0; i < len; ++i)
                    for (int j = 0; j < d; ++j) {
                        if (side == 0) SetKind(j, (C_ - len) / 2 + i, 2);
                        if (side == 1) SetKind(R_ - 1 - j, (C_ - len) / 2 + i, 2);
                        if (side == 2) SetKind((R_ - len) / 2 + i, j, 2);
                        if (side == 3) SetKind((R_ - len) / 2 + i, C_ - 1 - j, 2);
                    }
                cut = true;
            }
        }
        if (!Connected()) kinds_.assign(kinds_.size(), 0);
    }

    void PlaceBlocks() {
        const int area = R_ * C_;
        const int wanted = 1 + area / 40 + rng_.Below(1 + area / 40);
        for (int placed = 0, tries = 0; placed < wanted && tries < 200; ++tries) {
            const int r = rng_.Below(R_), c = rng_.Below(C_);
            if (!Open(r, c)) continue;
            kinds_[r * C_ + c] = 1;
            if (!Connected()) {
                kinds_[r * C_ + c] = 0;
                continue;
            }
            ++placed;
        }
    }

    // ---- covering by paths ----

    struct Cover {
        std::vector<std::deque<int>> paths;
        std::vector<int> owner;
    };

    bool IsEnd(const std::deque<int>& p, int cell) const {
        return p.front() == cell || p.back() == cell;
    }

    // Would joining path a (at its end ea) to path b (at its end eb) make the joined path touch
    // itself somewhere else? Such paths invite shortcuts, hence second solutions.
    bool Touches(const Cover& cover, int a, int ea, int b, int eb) const {
        std::vector<int> next;
        for (int cell : cover.paths[a]) {
            Neighbours(cell, next);
            for (int n : next)
                if (cover.owner[n] == b && !(cell == ea && n == eb)) return true;
        }
        return false;
    }

    // Joins path b onto path a through the edge ea-eb; b is emptied.
    void Join(Cover& cover, int a, int ea, int b, int eb) {
        auto& pa = cover.paths[a];
        auto& pb = cover.paths[b];
        if (pa.front() == ea && pa.size() > 1) std::reverse(pa.begin(), pa.end());
        if (pb.back() == eb && pb.size() > 1) std::reverse(pb.begin(), pb.end());
        for (int cell : pb) {
            pa.push_back(cell);
            cover.owner[cell] = a;
        }
        pb.clear();
    }

    bool GoodLine(const std::deque<int>& p) const {
        return p.size() >= 3 && !Adjacent(p.front(), p.back());
    }

    bool Fill() {
        Cover cover;
        cover.owner.assign(kinds_.size(), -1);
        for (int i = 0; i < R_ * C_; ++i)
            if (kinds_[i] == 0) {
                cover.owner[i] = static_cast<int>(cover.paths.size());
                cover.paths.push_back({i});
            }

        struct Candidate {
            int a, ea, b, eb, size;
        };
        std::vector<Candidate> candidates;
        std::vector<int> next;
        for (;;) {
            candidates.clear();
            for (int a = 0; a < static_cast<int>(cover.paths.size()); ++a) {
                const auto& pa = cover.paths[a];
                if (pa.empty()) continue;
                const int ends = pa.size() == 1 ? 1 : 2;  // a single cell is one end, not two
                for (int e = 0; e < ends; ++e) {
                    const int ea = e == 0 ? pa.front() : pa.back();
                    Neighbours(ea, next);
                    for (int eb : next) {
                        const int b = cover.owner[eb];
                        if (b <= a || !IsEnd(cover.paths[b], eb)) continue;
                        if (Touches(cover, a, ea, b, eb)) continue;
                        candidates.push_back(
                            {a, ea, b, eb, static_cast<int>(pa.size() + cover.paths[b].size())});
                    }
                }
            }
            if (candidates.empty()) break;
            // Grow the short paths first, with some noise, so that few cells are left alone.
            int best = -1;
            double bestKey = 1e9;
            for (int i = 0; i < static_cast<int>(candidates.size()); ++i) {
                const double key =
                    candidates[i].size + 3.0 * static_cast<double>(rng_.Next() >> 11) * 0x1.0p-53;
                if (key < bestKey) {
                    bestKey = key;
                    best = i;
                }
            }
            const auto& pick = candidates[best];
            Join(cover, pick.a, pick.ea, pick.b, pick.eb);
        }

        Lengthen(cover);
        if (!FixShortPaths(cover)) return false;
        paths_.clear();
        for (const auto& p : cover.paths)
            if (!p.empty()) paths_.emplace_back(p.begin(), p.end());
        return true;
    }

    // True when `part`, hung on the end `ea` of path a through the edge ea-part.front(), would
    // touch a's cells anywhere but at that edge.
    bool TouchesPart(const Cover& cover, int a, int ea, const std::deque<int>& part) const {
        std::vector<int> next;
        for (int cell : part) {
            Neighbours(cell, next);
            for (int n : next)
                if (cover.owner[n] == a && !(cell == part.front() && n == ea)) return true;
        }
        return false;
    }

    // The greedy joins stall with many lines, each blocked by joins that would make a line touch
    // itself. A line's end may instead take over a neighbouring line from the cell it touches to
    // one of that line's ends, which keeps the number of lines but opens new joins; a random walk
    // of such moves, joining wherever it can, leaves far fewer and longer lines that still never
    // touch themselves (and so seldom leave a second solution).
    void Lengthen(Cover& cover) {
        if (options_.fillLines <= 0) return;
        std::vector<int> live, next;
        const int steps = 60 * R_ * C_;
        for (int step = 0; step < steps; ++step) {
            live.clear();
            for (int i = 0; i < static_cast<int>(cover.paths.size()); ++i)
                if (!cover.paths[i].empty()) live.push_back(i);
            if (static_cast<int>(live.size()) <= options_.fillLines) return;
            const int a = live[rng_.Below(static_cast<int>(live.size()))];
            auto& pa = cover.paths[a];
            if (rng_.Chance(0.5) && pa.size() > 1) std::reverse(pa.begin(), pa.end());
            const int ea = pa.back();  // the moving end
            Neighbours(ea, next);
            rng_.Shuffle(next);
            for (int x : next) {
                const int b = cover.owner[x];
                if (b == a) continue;
                auto& pb = cover.paths[b];
                if (IsEnd(pb, x)) {
                    if (Touches(cover, a, ea, b, x)) continue;
                    Join(cover, a, ea, b, x);
                    break;
                }
                const int i = static_cast<int>(std::find(pb.begin(), pb.end(), x) - pb.begin());
                const bool toBack = rng_.Chance(0.5);
                std::deque<int> part, rest;
                if (toBack) {
                    part.assign(pb.begin() + i, pb.end());
                    rest.assign(pb.begin(), pb.begin() + i);
                } else {
                    part.assign(pb.rend() - i - 1, pb.rend());
                    rest.assign(pb.begin() + i + 1, pb.end());
                }
                if (TouchesPart(cover, a, ea, part)) continue;
                for (int cell : part) {
                    pa.push_back(cell);
                    cover.owner[cell] = a;
                }
                pb = std::move(rest);
                break;
            }
        }
    }

    // Paths of one or two cells, or whose ends touch, are absorbed into a neighbour or split off.
    bool FixShortPaths(Cover& cover) {
        std::vector<int> next;
        for (int round = 0; round < 4 * R_ * C_; ++round) {
            int bad = -1;
            for (int i = 0; i < static_cast<int>(cover.paths.size()) && bad < 0; ++i)
                if (!cover.paths[i].empty() && !GoodLine(cover.paths[i])) bad = i;
            if (bad < 0) return true;
            auto& x = cover.paths[bad];
            if (x.size() >= 3) {  // ends touch: split into two good paths, else give up
                if (!SplitSomewhere(cover, bad)) return false;
                continue;
            }
            struct Option {
                int p, endCell, neighbour, index;
                bool atEnd;
            };
            std::vector<Option> options;
            for (int end : {x.front(), x.back()}) {
                Neighbours(end, next);
                for (int m : next) {
                    const int p = cover.owner[m];
                    if (p == bad) continue;
                    const auto& pp = cover.paths[p];
                    const int index =
                        static_cast<int>(std::find(pp.begin(), pp.end(), m) - pp.begin());
                    options.push_back({p, end, m, index, IsEnd(pp, m)});
                }
            }
            rng_.Shuffle(options);
            bool fixed = false;
            for (const auto& o : options) {
                const auto& pp = cover.paths[o.p];
                std::deque<int> xs = x;
                if (o.atEnd) {
                    // Extend the neighbour through its end.
                    std::deque<int> joined(pp.begin(), pp.end());
                    if (joined.front() == o.neighbour) std::reverse(joined.begin(), joined.end());
                    if (xs.front() != o.endCell) std::reverse(xs.begin(), xs.end());
                    joined.insert(joined.end(), xs.begin(), xs.end());
                    if (!GoodLine(joined)) continue;
                    Replace(cover, o.p, joined, bad, {});
                    fixed = true;
                    break;
                }
                // Cut the neighbour at the touching cell and hang the short path on one side.
                std::deque<int> head(pp.begin(), pp.begin() + o.index + 1);
                std::deque<int> tail(pp.begin() + o.index + 1, pp.end());
                if (xs.front() != o.endCell) std::reverse(xs.begin(), xs.end());
                std::deque<int> a = head;
                a.insert(a.end(), xs.begin(), xs.end());
                if (GoodLine(a) && GoodLine(tail)) {
                    Replace(cover, o.p, a, bad, tail);
                    fixed = true;
                    break;
                }
                std::deque<int> head2(pp.begin(), pp.begin() + o.index);
                std::deque<int> tail2(pp.begin() + o.index, pp.end());
                std::deque<int> b(xs.rbegin(), xs.rend());
                b.insert(b.end(), tail2.begin(), tail2.end());
                if (GoodLine(b) && GoodLine(head2)) {
                    Replace(cover, o.p, b, bad, head2);
                    fixed = true;
                    break;
                }
            }
            if (!fixed) return false;
        }
        return false;
    }

    // Path slots a and b take the given cell lists (b may become empty).
    void Replace(Cover& cover, int a, const std::deque<int>& pa, int b, const std::deque<int>& pb) {
        cover.paths[a] = pa;
        cover.paths[b] = pb;
        for (int cell : pa) cover.owner[cell] = a;
        for (int cell : pb) cover.owner[cell] = b;
    }

    bool SplitSomewhere(Cover& cover, int i) {
        const auto p = cover.paths[i];
        std::vector<int> cuts;
        for (int j = 2; j + 3 <= static_cast<int>(p.size()); ++j) cuts.push_back(j);
        rng_.Shuffle(cuts);
        for (int j : cuts) {
            std::deque<int> a(p.begin(), p.begin() + j + 1), b(p.begin() + j + 1, p.end());
            if (GoodLine(a) && GoodLine(b)) {
                int slot = -1;
                for (int k = 0; k < static_cast<int>(cover.paths.size()) && slot < 0; ++k)
                    if (cover.paths[k].empty()) slot = k;
                if (slot < 0) {
                    slot = static_cast<int>(cover.paths.size());
                    cover.paths.emplace_back();
                }
                Replace(cover, i, a, slot, b);
                return true;
            }
        }
        return false;
    }

    // ---- uniqueness ----

    Solution AsSolution() const {
        Solution s;
        for (const auto& p : paths_) {
            std::vector<CellPos> line;
            for (int cell : p) line.emplace_back(cell / C_, cell % C_);
            s.push_back(std::move(line));
        }
        return s;
    }

    LevelPuzzle Puzzle() const {
        LevelPuzzle puzzle;
        puzzle.rows = R_;
        puzzle.cols = C_;
        puzzle.open.resize(kinds_.size());
        for (std::size_t i = 0; i < kinds_.size(); ++i) puzzle.open[i] = kinds_[i] == 0;
        for (const auto& p : paths_)
            puzzle.dots.push_back(
                {CellPos(p.front() / C_, p.front() % C_), CellPos(p.back() / C_, p.back() % C_)});
        return puzzle;
    }

    bool Good(const Path& p) const { return p.size() >= 3 && !Adjacent(p.front(), p.back()); }

    // Per cell, the sorted neighbours it is linked to in a solution.
    std::vector<std::array<int, 2>> Links(const Solution& s) const {
        std::vector<std::array<int, 2>> links(kinds_.size(), {-1, -1});
        auto add = [&](int a, int b) {
            auto& l = links[a];
            if (l[0] < 0)
                l[0] = b;
            else
                l[1] = b;
            if (l[1] >= 0 && l[1] < l[0]) std::swap(l[0], l[1]);
        };
        for (const auto& line : s)
            for (std::size_t k = 0; k + 1 < line.size(); ++k) {
                const int a = line[k].row * C_ + line[k].col,
                          b = line[k + 1].row * C_ + line[k + 1].col;
                add(a, b);
                add(b, a);
            }
        return links;
    }

    // Asks for a solution other than the planted one: false when the candidate's conflict
    // budget ran out. Small windows of the board first: most second solutions differ from the
    // planted one in a small region, and there they are found far faster than anywhere.
    bool FindOther(const Solution& planted, std::optional<Solution>& other) {
        const auto puzzle = Puzzle();
        auto windows = board_->Grid().Windows(options_.window);
        rng_.Shuffle(windows);
        for (const auto& window : windows) {
            auto near = board_->FindNear(puzzle, planted, window, options_.maxConflicts);
            if (near.unknown) return false;
            if (near.solution) {
                other = std::move(near.solution);
                return true;
            }
        }
        auto answer = board_->Find(puzzle, {&planted}, options_.maxConflicts);
        if (answer.unknown) return false;
        other = std::move(answer.solution);
        return true;
    }

    // Splits planted paths where a second solution runs differently, until the planted one is
    // the only solution. Making a cell a dot rules out every solution that passes through it.
    bool MakeUnique() {
        for (int round = 0; round < 4 * R_ * C_; ++round) {
            const Solution planted = AsSolution();
            std::optional<Solution> other;
            if (!FindOther(planted, other)) return false;
            if (!other) return true;
            const auto mine = Links(planted), theirs = Links(*other);

            struct Cut {
                int path, at;
            };
            std::vector<Cut> near, any;
            for (int i = 0; i < static_cast<int>(paths_.size()); ++i) {
                const auto& p = paths_[i];
                bool differs = false;
                for (int k = 0; k < static_cast<int>(p.size()); ++k) {
                    if (mine[p[k]] == theirs[p[k]]) continue;
                    differs = true;
                    // Cut between k-1|k or k|k+1 so that cell k becomes a dot.
                    for (int j : {k - 1, k}) {
                        if (j < 0 || j + 1 >= static_cast<int>(p.size())) continue;
                        if (Good(Path(p.begin(), p.begin() + j + 1)) &&
                            Good(Path(p.begin() + j + 1, p.end())))
                            near.push_back({i, j});
                    }
                }
                if (differs)
                    for (int j = 0; j + 1 < static_cast<int>(p.size()); ++j)
                        if (Good(Path(p.begin(), p.begin() + j + 1)) &&
                            Good(Path(p.begin() + j + 1, p.end())))
                            any.push_back({i, j});
            }
            const auto& cuts = near.empty() ? any : near;
            if (cuts.empty()) return false;
            const Cut cut = cuts[rng_.Below(static_cast<int>(cuts.size()))];
            Path p = paths_[cut.path];
            paths_[cut.path] = Path(p.begin(), p.begin() + cut.at + 1);
            paths_.emplace_back(p.begin() + cut.at + 1, p.end());
        }
        return false;
    }

    // True when the puzzle of the planted paths has them as its only solution.
    bool Unique() {
        std::optional<Solution> other;
        return FindOther(AsSolution(), other) && !other;
    }

    // Merges while that keeps the level unique; when no merge does, moves a dot: a line's end
    // takes over the part of a neighbouring line beyond the cell it touches, which leaves the
    // number of lines as it was but gives the merges new dots to work with.
    void MergeWhileUnique() {
        int tries = 0, rewires = options_.rewireTries;
        for (;;) {
            MergeRound(tries);
            bool moved = false;
            while (!moved && rewires > 0) {
                --rewires;
                moved = Rewire();
            }
            if (!moved) return;
        }
    }

    bool Rewire() {
        const int a = rng_.Below(static_cast<int>(paths_.size()));
        const bool atFront = rng_.Chance(0.5);
        Path pa = paths_[a];
        if (atFront) std::reverse(pa.begin(), pa.end());  // the moving end is pa.back()
        std::vector<int> next;
        Neighbours(pa.back(), next);
        rng_.Shuffle(next);
        for (int x : next) {
            int b = -1, i = -1;
            for (int k = 0; k < static_cast<int>(paths_.size()) && b < 0; ++k) {
                if (k == a) continue;
                const auto it = std::find(paths_[k].begin(), paths_[k].end(), x);
                if (it != paths_[k].end()) {
                    b = k;
                    i = static_cast<int>(it - paths_[k].begin());
                }
            }
            const int len = b < 0 ? 0 : static_cast<int>(paths_[b].size());
            if (b < 0 || i == 0 || i == len - 1) continue;
            const Path& pb = paths_[b];
            // Either the part of b from x on, or the part up to x, joins a.
            const bool keepTail = rng_.Chance(0.5);
            Path joined = pa, rest;
            if (keepTail) {
                joined.insert(joined.end(), pb.begin() + i, pb.end());
                rest.assign(pb.begin(), pb.begin() + i);
            } else {
                joined.insert(joined.end(), pb.rbegin() + (len - 1 - i), pb.rend());
                rest.assign(pb.begin() + i + 1, pb.end());
            }
            if (!Good(joined) || !Good(rest)) continue;
            auto saved = paths_;
            paths_[a] = joined;
            paths_[b] = rest;
            if (Unique()) return true;
            paths_ = std::move(saved);
            return false;
        }
        return false;
    }

    void MergeRound(int& tries) {
        while (tries < options_.mergeTries) {
            struct Merge {
                int a, b;
                bool aFront, bFront;
            };
            std::vector<Merge> merges;
            for (int a = 0; a < static_cast<int>(paths_.size()); ++a)
                for (int b = a + 1; b < static_cast<int>(paths_.size()); ++b)
                    for (bool af : {true, false})
                        for (bool bf : {true, false}) {
                            const int ea = af ? paths_[a].front() : paths_[a].back();
                            const int eb = bf ? paths_[b].front() : paths_[b].back();
                            const int oa = af ? paths_[a].back() : paths_[a].front();
                            const int ob = bf ? paths_[b].back() : paths_[b].front();
                            if (Adjacent(ea, eb) && !Adjacent(oa, ob))
                                merges.push_back({a, b, af, bf});
                        }
            if (merges.empty()) return;
            rng_.Shuffle(merges);
            bool merged = false;
            for (const auto& m : merges) {
                if (tries >= options_.mergeTries) break;
                ++tries;
                Path a = paths_[m.a], b = paths_[m.b];
                if (m.aFront) std::reverse(a.begin(), a.end());
                if (!m.bFront) std::reverse(b.begin(), b.end());
                a.insert(a.end(), b.begin(), b.end());
                auto saved = paths_;
                paths_[m.a] = a;
                paths_.erase(paths_.begin() + m.b);
                if (Unique()) {
                    merged = true;
                    break;
                }
                paths_ = std::move(saved);
            }
            if (!merged) return;
        }
    }

    LevelFile ToLevel() const {
        LevelFile level;
        level.rows = R_;
        level.cols = C_;
        for (int r = 0; r < R_; ++r)
            level.cells.emplace_back(kinds_.begin() + r * C_, kinds_.begin() + (r + 1) * C_);
        level.lines = AsSolution();
        // Lines in reading order of their first dot, each starting at its earlier dot.
        for (auto& line : level.lines)
            if (std::make_pair(line.back().row, line.back().col) <
                std::make_pair(line.front().row, line.front().col))
                std::reverse(line.begin(), line.end());
        std::sort(level.lines.begin(), level.lines.end(), [](const auto& x, const auto& y) {
            return std::make_pair(x.front().row, x.front().col) <
                   std::make_pair(y.front().row, y.front().col);
        });
        return level;
    }

    const GeneratorOptions& options_;
    Rng rng_;
    int R_, C_;
    std::vector<int> kinds_;
    std::vector<Path> paths_;
    // The candidate's board, asked about every puzzle on it in turn.
    std::unique_ptr<SatBoard> board_;
};

}  // namespace

std::optional<GeneratedLevel> LevelGenerator::TryGenerate(std::uint64_t seed) const {
    Builder builder(options_, seed);
    auto level = builder.Run();
    if (level && LevelChecker::CheckWellFormed(level->level)) return std::nullopt;
    return level;
}

std::optional<GeneratedLevel> LevelGenerator::Generate(std::uint64_t seed, int attempts) const {
    for (int attempt = 0; attempt < attempts; ++attempt)
        if (auto level = TryGenerate(Rng::Mix(seed, static_cast<std::uint64_t>(attempt))))
            return level;
    return std::nullopt;
}

std::size_t LevelGenerator::Work(const SolveResult& solved) {
    return solved.states + 100 * solved.conflicts;
}

double LevelGenerator::Difficulty(const LevelFile& level, std::size_t solverWork) {
    int open = 0;
    for (const auto& row : level.cells)
        open += static_cast<int>(std::count(row.begin(), row.end(), 0));
    const double perLine = static_cast<double>(open) /
                           static_cast<double>(std::max<std::size_t>(1, level.lines.size()));
    return perLine + 0.25 * std::log2(1.0 + static_cast<double>(solverWork));
}

}  // namespace lumo::levels
