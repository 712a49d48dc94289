/*
 * Grades a puzzle by solving it with deduction rules of rising depth and recording the deepest
 * rule that helped and how many steps it took. The grid becomes a graph of links between
 * neighbouring open cells, each ending up drawn or ruled out. A board holds what is known so far,
 * and a deducer changes it, going back to the cheapest rules after each success. Colours tie the
 * rules together: region searches narrow which lines may own a segment, and bookkeeping turns that
 * into ruled-out links. The first contradiction freezes the board and ends the run.
 */
#include "game/levels/solver/LevelGrader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <numeric>

#include "game/levels/PackInfo.h"

namespace lumo::levels {

// The content file lists grades up to this depth.
static_assert(kExpertDepth == kMaxLevelGrade);

namespace {

// A link starts undecided and changes at most once, in Board::Decide; nothing here takes a
// decision back, so trials work on a copy of the board.
enum LinkState : std::uint8_t { kUndecided, kDrawn, kRuledOut };

// The board's fixed shape: open cells, their links and what each cell needs.
struct Shape {
    int rows = 0;
    int cols = 0;
    int cellCount = 0;
    // The slots are right, down, left, up. A slot stays -1 at the board's edge and beside a cell
    // that is not open.
    std::vector<std::array<int, 4>> links;  // per cell its links (-1: none)
    std::vector<std::array<int, 2>> ends;   // per link its two cells
    // Cells that are not open keep 0, which is how the rules skip them.
    std::vector<int> need;                  // drawn links a cell needs: 1 for a dot, else 2
    std::vector<int> dotLine;               // per cell the line of its dot, or -1
    std::vector<std::array<int, 2>> dots;   // per line its two dot cells

    int Other(int link, int cell) const {
        return ends[link][0] == cell ? ends[link][1] : ends[link][0];
    }
    CellPos Pos(int cell) const { return {cell / cols, cell % cols}; }
};

// What is known: the links' states, the drawn segments (union-find) and per segment the colours
// that may still own it.
class Board {
  public:
    explicit Board(const Shape& shape, std::uint64_t allColours)
        : shape_(&shape),
          state_(shape.ends.size(), kUndecided),
          drawn_(shape.cellCount, 0),
          open_(shape.cellCount, 0),
          parent_(shape.cellCount),
          colours_(shape.cellCount, 0) {
        std::iota(parent_.begin(), parent_.end(), 0);
        for (int cell = 0; cell < shape.cellCount; ++cell) {
            for (int link : shape.links[cell]) open_[cell] += link >= 0 ? 1 : 0;
            if (shape.need[cell] == 0) continue;
            // A plain cell with one open neighbour can never have a line pass through it, so the
            // board is contradictory before any deduction.
            if (open_[cell] < shape.need[cell]) broken_ = true;
            colours_[cell] =
                shape.dotLine[cell] >= 0 ? std::uint64_t{1} << shape.dotLine[cell] : allColours;
        }
        undecided_ = static_cast<int>(shape.ends.size());
    }

    const Shape& shape() const { return *shape_; }
    bool Broken() const { return broken_; }
    // With nothing undecided and nothing broken, every open cell has exactly the links it needs,
    // because Decide breaks the board on too many links, too few, a loop or a clash of colours.
    bool Done() const { return !broken_ && undecided_ == 0; }
    LinkState State(int link) const { return static_cast<LinkState>(state_[link]); }
    int Drawn(int cell) const { return drawn_[cell]; }
    int Undecided(int cell) const { return open_[cell]; }
    // Shortens the parent chain while walking it, which is why even a lookup needs a board that is
    // not const.
    int Root(int cell) {
        while (parent_[cell] != cell) cell = parent_[cell] = parent_[parent_[cell]];
        return cell;
    }
    std::uint64_t Colours(int cell) { return colours_[Root(cell)]; }
    // Narrows a segment's colours; false when that changed nothing.
    bool Narrow(int cell, std::uint64_t keep) {
        const int root = Root(cell);
        const std::uint64_t narrowed = colours_[root] & keep;
        if (narrowed == colours_[root]) return false;
        colours_[root] = narrowed;
        // A segment no line may own is a contradiction. Regions also uses this on purpose, passing
        // an empty mask to break the board.
        if (narrowed == 0) broken_ = true;
        return true;
    }
    // A cell a line runs from: a dot or a segment's end that still needs a link.
    bool IsTip(int cell) const {
        return shape_->need[cell] > 0 && drawn_[cell] < shape_->need[cell] &&
               (drawn_[cell] > 0 || shape_->dotLine[cell] >= 0);
    }

    // The only place where links change. Repeated decisions and anything after a contradiction are
    // ignored, so callers may loop over links without checking first. The entry is logged before
    // the checks below, so a deduction that breaks the board is still in the log.
    void Decide(int link, bool draw, GradeRule rule, std::vector<GradeDeduction>* log) {
        if (state_[link] != kUndecided || broken_) return;
        const auto [a, b] = shape_->ends[link];
        state_[link] = draw ? kDrawn : kRuledOut;
        --undecided_;
        --open_[a];
        --open_[b];
        if (log) log->push_back({rule, shape_->Pos(a), shape_->Pos(b), draw});
        if (draw) {
            ++drawn_[a];
            ++drawn_[b];
            const int ra = Root(a), rb = Root(b);
            if (ra == rb) {
                broken_ = true;  // a loop
                return;
            }
            parent_[rb] = ra;
            // The joined segment can only belong to a line both parts allowed: 0b011 and 0b110
            // leave 0b010. Joining the dots of two different lines leaves 0 and breaks the board.
            colours_[ra] &= colours_[rb];
            if (colours_[ra] == 0) broken_ = true;
            if (drawn_[a] > shape_->need[a] || drawn_[b] > shape_->need[b]) broken_ = true;
        } else if (drawn_[a] + open_[a] < shape_->need[a] ||
                   drawn_[b] + open_[b] < shape_->need[b]) {
            // Only ruling out can starve a cell, since drawing moves a link from open to drawn and
            // keeps their sum. A plain cell with one drawn and no open link has 1 of the 2 it
            // needs.
            broken_ = true;
        }
    }

  private:
    const Shape* shape_;
    std::vector<std::uint8_t> state_;
    std::vector<int> drawn_;  // drawn links per cell
    std::vector<int> open_;   // undecided links per cell
    std::vector<int> parent_;
    std::vector<std::uint64_t> colours_;  // per segment root
    int undecided_ = 0;
    bool broken_ = false;
};

// Applies the rules to a board it refers to but does not own. The log may be null, as it is for
// look-ahead trials.
class Deducer {
  public:
    Deducer(Board& board, std::vector<GradeDeduction>* log) : board_(board), log_(log) {}

    // Counts one per cell forced by Ends or Corners, one per colour narrowed by Regions and one
    // per link refuted by LookAhead. Bookkeeping costs nothing.
    int steps = 0;
    GradeRule deepest = GradeRule::Bookkeeping;

    // Applies the rules up to `limit`, shallowest first, until none tells anything new. False
    // when the board ran into a contradiction.
    bool Run(GradeRule limit) {
        for (;;) {
            if (!Bookkeeping()) return false;
            if (board_.Done()) return true;
            bool progressed = false;
            // Leaving the loop at the first rule that helps sends control back to bookkeeping and
            // depth 1. A deeper rule therefore runs only when all shallower ones are stuck, which
            // is what makes the recorded depth meaningful.
            for (int depth = 1; depth <= static_cast<int>(limit) && !progressed; ++depth) {
                const auto rule = static_cast<GradeRule>(depth);
                if (Apply(rule)) {
                    progressed = true;
                    deepest = std::max(deepest, rule);
                }
                // Checked even when the rule reported no progress, because Regions also returns
                // false on a contradiction.
                if (board_.Broken()) return false;
            }
            // True here means stuck but consistent, so the caller has to ask Done whether the
            // board is solved.
            if (!progressed) return true;
        }
    }

  private:
    const Shape& shape() const { return board_.shape(); }

    bool Apply(GradeRule rule) {
        switch (rule) {
            case GradeRule::Ends:
                return Ends();
            case GradeRule::Corners:
                return Corners();
            case GradeRule::Regions:
                return Regions();
            case GradeRule::LookAhead:
                return LookAhead();
            case GradeRule::Bookkeeping:
                break;
        }
        return false;
    }

    void DrawAllUndecided(int cell, GradeRule rule) {
        for (int link : shape().links[cell])
            if (link >= 0 && board_.State(link) == kUndecided)
                board_.Decide(link, true, rule, log_);
    }

    // Rules out links that cannot be drawn: one end has all its links, both ends lie in the same
    // segment and would close a loop, or the two segments share no colour. For example, once a dot
    // has its single link, its other links go.
    bool Bookkeeping() {
        for (bool changed = true; changed && !board_.Broken();) {
            changed = false;
            for (int link = 0; link < static_cast<int>(shape().ends.size()); ++link) {
                if (board_.State(link) != kUndecided) continue;
                const auto [a, b] = shape().ends[link];
                const bool full =
                    board_.Drawn(a) >= shape().need[a] || board_.Drawn(b) >= shape().need[b];
                if (full || board_.Root(a) == board_.Root(b) ||
                    (board_.Colours(a) & board_.Colours(b)) == 0) {
                    board_.Decide(link, false, GradeRule::Bookkeeping, log_);
                    changed = true;
                }
            }
        }
        return !board_.Broken();
    }

    bool Ends() {
        bool progressed = false;
        for (int cell = 0; cell < shape().cellCount && !board_.Broken(); ++cell) {
            if (!board_.IsTip(cell)) continue;
            // When the open links just cover what is missing, all of them are forced. A dot with
            // two of its three links ruled out has 1 undecided and needs 1 - 0 = 1, so that link
            // is drawn.
            if (board_.Undecided(cell) == shape().need[cell] - board_.Drawn(cell)) {
                DrawAllUndecided(cell, GradeRule::Ends);
                ++steps;
                progressed = true;
            }
        }
        return progressed;
    }

    // Handles plain cells no line has reached yet, which Ends passes over because they are not
    // tips. A corner of the board with only right and down open needs both links.
    bool Corners() {
        bool progressed = false;
        for (int cell = 0; cell < shape().cellCount && !board_.Broken(); ++cell) {
            if (shape().need[cell] != 2 || shape().dotLine[cell] >= 0 || board_.Drawn(cell) != 0)
                continue;
            if (board_.Undecided(cell) == 2) {
                DrawAllUndecided(cell, GradeRule::Corners);
                ++steps;
                progressed = true;
            }
        }
        return progressed;
    }

    // The cells (by segment root) a path of `colour` from `start` can still reach: across
    // undecided links into empty cells of that colour, and through undrawn segments of that
    // colour, in at one end and out at the other. True when it reaches the segment of `goal`.
    bool Reach(int colour, int start, int goal, std::vector<char>& reached) {
        const std::uint64_t bit = std::uint64_t{1} << colour;
        const int startRoot = board_.Root(start), goalRoot = board_.Root(goal);
        std::fill(reached.begin(), reached.end(), 0);
        std::fill(entered_.begin(), entered_.end(), 0);
        std::fill(queued_.begin(), queued_.end(), 0);
        reached[startRoot] = 1;
        queue_.clear();
        // A path that enters a segment at one end must go on from the other, so the end it came in
        // by is left out. The start passes -1, as its path may leave by any tip.
        auto leaveBy = [&](int root, int entered) {
            for (int cell : tips_[root])
                if (cell != entered && !queued_[cell]) {
                    queued_[cell] = 1;
                    queue_.push_back(cell);
                }
        };
        leaveBy(startRoot, -1);
        bool found = startRoot == goalRoot;
        for (std::size_t head = 0; head < queue_.size(); ++head) {
            const int cell = queue_[head];
            for (int link : shape().links[cell]) {
                if (link < 0 || board_.State(link) != kUndecided) continue;
                const int next = shape().Other(link, cell);
                if ((board_.Colours(next) & bit) == 0) continue;
                const int root = board_.Root(next);
                // A path may not run back into its own segment, which would be a loop.
                if (root == startRoot) continue;
                reached[root] = 1;
                if (root == goalRoot) {
                    found = true;
                } else if (board_.Drawn(next) == 0 && shape().dotLine[next] < 0) {
                    // Bookkeeping has already ruled out links to full cells, so the cell reached
                    // is either empty, and the path goes on from it, or a segment's tip.
                    if (!queued_[next]) {
                        queued_[next] = 1;
                        queue_.push_back(next);
                    }
                } else if (!entered_[next]) {
                    entered_[next] = 1;
                    leaveBy(root, next);
                }
            }
        }
        return found;
    }

    // Takes a colour away from cells its line cannot pass through. The two searches do not check
    // that their routes avoid each other, so reaching a cell proves nothing, but missing it proves
    // the line cannot go there. No link is drawn here, so segment roots and the tip lists stay
    // valid for the whole call.
    bool Regions() {
        tips_.assign(shape().cellCount, {});
        entered_.assign(shape().cellCount, 0);
        queued_.assign(shape().cellCount, 0);
        for (int cell = 0; cell < shape().cellCount; ++cell)
            if (board_.IsTip(cell)) tips_[board_.Root(cell)].push_back(cell);
        std::vector<char> fromFirst(shape().cellCount), fromSecond(shape().cellCount);
        bool progressed = false;
        for (int colour = 0; colour < static_cast<int>(shape().dots.size()); ++colour) {
            const auto [first, second] = shape().dots[colour];
            const bool cutOff = !Reach(colour, first, second, fromFirst) ||
                                !Reach(colour, second, first, fromSecond);
            const int firstRoot = board_.Root(first), secondRoot = board_.Root(second);
            if (cutOff && firstRoot != secondRoot) {
                board_.Narrow(first, 0);  // the two ends are cut off from each other
                return false;
            }
            const std::uint64_t bit = std::uint64_t{1} << colour;
            bool narrowed = false;
            for (int cell = 0; cell < shape().cellCount; ++cell) {
                if (shape().need[cell] == 0 || (board_.Colours(cell) & bit) == 0) continue;
                const int root = board_.Root(cell);
                // Once a line's dots are joined, the line is complete and no other segment may
                // keep its colour. Until then a cell must be reachable from both dots, except that
                // the dots' own segments always stay.
                const bool keep = firstRoot == secondRoot
                                      ? root == firstRoot
                                      : (fromFirst[root] && fromSecond[root]) ||
                                            root == firstRoot || root == secondRoot;
                if (!keep) narrowed |= board_.Narrow(cell, ~bit);
                if (board_.Broken()) return false;
            }
            if (narrowed) {
                ++steps;
                progressed = true;
            }
        }
        return progressed;
    }

    // Tries every move from a line's end with the rules above and rules out the first that
    // leads to a contradiction.
    bool LookAhead() {
        for (int cell = 0; cell < shape().cellCount; ++cell) {
            if (!board_.IsTip(cell)) continue;
            for (int link : shape().links[cell]) {
                if (link < 0 || board_.State(link) != kUndecided) continue;
                // The trial gets its own copy and no log, so neither its guesses nor its steps
                // show in the grade. Stopping at Regions keeps trials from starting trials of
                // their own.
                Board trial = board_;
                trial.Decide(link, true, GradeRule::LookAhead, nullptr);
                Deducer ahead(trial, nullptr);
                // Only a contradiction counts as a deduction. A trial that gets stuck, or even
                // solves the board, is thrown away, since it does not show that the other moves
                // fail.
                if (!trial.Broken() && ahead.Run(GradeRule::Regions)) continue;
                board_.Decide(link, false, GradeRule::LookAhead, log_);
                ++steps;
                // Stops after one refuted link so that the cheaper rules can use it before another
                // trial is made.
                return true;
            }
        }
        return false;
    }

    Board& board_;
    std::vector<GradeDeduction>* log_;
    std::vector<std::vector<int>> tips_;
    std::vector<int> queue_;
    std::vector<char> entered_;  // segment ends a path came in by
    std::vector<char> queued_;   // cells a path goes on from
};

}  // namespace

const char* GradeRuleName(GradeRule rule) {
    switch (rule) {
        case GradeRule::Bookkeeping:
            return "bookkeeping";
        case GradeRule::Ends:
            return "ends";
        case GradeRule::Corners:
            return "corners";
        case GradeRule::Regions:
            return "regions";
        case GradeRule::LookAhead:
            return "look-ahead";
    }
    return "?";
}

// A puzzle that was not solved is labelled "expert" whatever the cause, including a contradiction
// or a rejected size.
std::string LevelGrade::Label() const {
    return solved ? GradeRuleName(deepest) : "expert";
}

LevelGrade LevelGrader::Grade(const LevelPuzzle& puzzle, GradeRule deepest) {
    LevelGrade grade;
    // Colours are bits of a 64-bit mask, so more than 64 lines cannot be represented.
    if (puzzle.dots.size() > 64 || puzzle.rows <= 0 || puzzle.cols <= 0) return grade;
    Shape shape;
    shape.rows = puzzle.rows;
    shape.cols = puzzle.cols;
    shape.cellCount = puzzle.rows * puzzle.cols;
    shape.links.assign(shape.cellCount, {-1, -1, -1, -1});
    shape.need.assign(shape.cellCount, 0);
    shape.dotLine.assign(shape.cellCount, -1);
    for (int r = 0; r < puzzle.rows; ++r)
        for (int c = 0; c < puzzle.cols; ++c) {
            if (!puzzle.IsOpen(r, c)) continue;
            const int cell = r * puzzle.cols + c;
            shape.need[cell] = 2;
            // Looking only right and down makes each link once. An open 2 by 2 board gets links
            // 0-1, 0-2, 1-3 and 2-3, and cell 3 holds {-1, -1, 3, 2}. The lookups go one past the
            // last row and column, so IsOpen has to answer false there.
            const std::array<std::pair<int, int>, 2> forward = {{{r, c + 1}, {r + 1, c}}};
            for (int k = 0; k < 2; ++k) {
                const auto [nr, nc] = forward[k];
                if (!puzzle.IsOpen(nr, nc)) continue;
                const int next = nr * puzzle.cols + nc;
                const int link = static_cast<int>(shape.ends.size());
                shape.ends.push_back({cell, next});
                shape.links[cell][k] = link;      // right, down
                shape.links[next][k + 2] = link;  // left, up
            }
        }
    for (std::size_t line = 0; line < puzzle.dots.size(); ++line) {
        std::array<int, 2> cells{};
        for (int k = 0; k < 2; ++k) {
            const CellPos& dot = puzzle.dots[line][k];
            if (!puzzle.IsOpen(dot.row, dot.col)) {
                grade.contradiction = true;
                return grade;
            }
            cells[k] = dot.row * puzzle.cols + dot.col;
            shape.need[cells[k]] = 1;
            shape.dotLine[cells[k]] = static_cast<int>(line);
        }
        shape.dots.push_back(cells);
    }
    // Shifting a 64-bit value by 64 is undefined, so a full set of lines is a separate case. Three
    // lines give 0b111.
    const std::uint64_t all =
        puzzle.dots.size() == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << puzzle.dots.size()) - 1;
    Board board(shape, all);
    Deducer deducer(board, &grade.deductions);
    const bool consistent = deducer.Run(deepest);
    grade.contradiction = !consistent;
    grade.solved = consistent && board.Done();
    grade.steps = deducer.steps;
    // A solved puzzle is graded Ends at least. An unsolved one keeps the deepest rule that made
    // progress, which may be shallower than the limit asked for.
    grade.deepest = grade.solved ? std::max(deducer.deepest, GradeRule::Ends) : deducer.deepest;
    return grade;
}

}  // namespace lumo::levels
