#pragma once
// Grades a level by how a person solves it: by deduction alone, with named rules of growing
// depth, always reaching for the shallowest rule that still tells something new. The grade is
// the deepest rule the level needed, the number of steps taken and whether the rules finished it;
// a level they cannot finish needs a guess and is graded expert.
//
// The board is read as links between neighbouring cells, each undecided, drawn or ruled out. A
// dot has one drawn link, every other open cell two; a cell keeps the colours that may still pass
// through it. Bookkeeping that needs no insight comes with every rule: a full cell takes no more
// links, two cells that can share no colour are not linked, a link that would close a loop is not
// drawn, and linked cells share their colours.

#include <cstdint>
#include <string>
#include <vector>

#include "game/levels/CellPos.h"
#include "game/levels/solver/LevelPuzzle.h"

namespace lumo::levels {

/// The deduction rules, shallowest first; the value is the rule's depth.
enum class GradeRule : int {
    /// The bookkeeping above, which every rule brings along.
    Bookkeeping = 0,
    /// A dot or a line's end with one free neighbour left extends there.
    Ends = 1,
    /// An empty cell with only two free neighbours is a corner or a straight a line must run
    /// through: both links are drawn.
    Corners = 2,
    /// Colours reach only the cells a path between their two ends can still take: a region that
    /// only one colour can reach belongs to it, and cells no path can reach are not its own.
    Regions = 3,
    /// One move tried ahead with the rules above: a move that leads to a contradiction (two ends
    /// of one colour cut off from each other, a cell nobody can fill) is ruled out.
    LookAhead = 4,
};

/// The depth shown for a level that needs a guess: one past the deepest rule.
inline constexpr int kExpertDepth = static_cast<int>(GradeRule::LookAhead) + 1;

/// The rule's name as the grader prints it ("ends", "corners", "regions", "look-ahead").
const char* GradeRuleName(GradeRule rule);

/// One link decided by a deduction.
struct GradeDeduction {
    GradeRule rule = GradeRule::Bookkeeping;
    CellPos from;
    CellPos to;
    /// Drawn (true) or ruled out (false).
    bool drawn = false;
};

struct LevelGrade {
    /// The deepest rule used (Ends when the level was finished by bookkeeping alone).
    GradeRule deepest = GradeRule::Bookkeeping;
    /// Uses of a rule that changed the board.
    int steps = 0;
    /// Deduction alone finished the level.
    bool solved = false;
    /// Deduction ran into a contradiction: the level has no solution.
    bool contradiction = false;
    /// Every link decided, in order.
    std::vector<GradeDeduction> deductions;

    /// The depth the level is graded at: the deepest rule's, or kExpertDepth when it needs a
    /// guess.
    int Depth() const { return solved ? static_cast<int>(deepest) : kExpertDepth; }
    /// "ends", ..., "look-ahead", or "expert".
    std::string Label() const;
};

class LevelGrader {
  public:
    /// Grades `puzzle` with the rules up to `deepest`. A puzzle with more than 64 lines is not
    /// graded (reported unsolved).
    static LevelGrade Grade(const LevelPuzzle& puzzle, GradeRule deepest = GradeRule::LookAhead);
};

}  // namespace lumo::levels
