#include "game/levels/solver/SatBoard.h"

#include <algorithm>
#include <climits>

namespace lumo::levels {

SatBoard::SatBoard(const LevelPuzzle& shape) : grid_(shape) {
    nextVar_ = grid_.Edges() + 1;
    dotBase_ = nextVar_;
    nextVar_ += grid_.Cells();
    // Without pre- and inprocessing, as in SatSolver.
    solver_.configure("plain");
    solver_.set("quiet", 1);
    solver_.connect_learner(&conflicts_);
    EncodeBoard();
}

SatBoard::~SatBoard() {
    solver_.disconnect_learner();
}

void SatBoard::Clause(std::initializer_list<int> lits) {
    for (int lit : lits) solver_.add(lit);
    solver_.add(0);
}

void SatBoard::EncodeBoard() {
    for (int cell = 0; cell < grid_.Cells(); ++cell) {
        if (!grid_.Open(cell)) continue;
        // A dot has exactly one edge, any other open cell exactly two.
        grid_.AddDegree(solver_, cell, 1, -DotVar(cell));
        grid_.AddDegree(solver_, cell, 2, DotVar(cell));
    }
    for (const auto& square : grid_.Squares())
        Clause(
            {-EdgeVar(square[0]), -EdgeVar(square[1]), -EdgeVar(square[2]), -EdgeVar(square[3])});
}

// A colour is a line's number in binary, one variable per bit, so a board asked about puzzles
// with more lines grows a bit; patterns no line has can only lie on loops, which are cut.
void SatBoard::EnsureBits(int count) {
    while (static_cast<int>(bitBase_.size()) < count) {
        const int k = static_cast<int>(bitBase_.size());
        bitBase_.push_back(nextVar_);
        nextVar_ += grid_.Cells();
        for (int e = 0; e < grid_.Edges(); ++e) {
            const int a = BitVar(grid_.Ends(e)[0], k), b = BitVar(grid_.Ends(e)[1], k);
            Clause({-EdgeVar(e), -a, b});
            Clause({-EdgeVar(e), a, -b});
        }
    }
}

// Which cells hold dots and the colours of those that do.
std::vector<int> SatBoard::DotAssumptions(const SatGrid::Dots& dots) {
    int bits = 1;
    while ((std::size_t{1} << bits) < dots.cells.size()) ++bits;
    EnsureBits(bits);
    std::vector<int> lits;
    for (int cell = 0; cell < grid_.Cells(); ++cell) {
        if (!grid_.Open(cell)) continue;
        const int color = dots.color[cell];
        if (color == 0) {
            lits.push_back(-DotVar(cell));
            continue;
        }
        lits.push_back(DotVar(cell));
        for (int k = 0; k < static_cast<int>(bitBase_.size()); ++k)
            lits.push_back(((color - 1) >> k) & 1 ? BitVar(cell, k) : -BitVar(cell, k));
    }
    return lits;
}

SatBoard::Answer SatBoard::Ask(const LevelPuzzle& puzzle,
                               const std::vector<const Solution*>& excluded,
                               const std::vector<char>* window, std::size_t conflictLimit) {
    Answer answer;
    const auto dots = grid_.DotsOf(puzzle);
    std::vector<int> assumptions = DotAssumptions(dots);
    // Each excluded solution is forbidden as a whole under a switch of its own, switched off
    // for good after this question.
    std::vector<int> switches;
    for (const Solution* solution : excluded) {
        const auto on = solution ? grid_.EdgesOf(*solution, dots) : std::nullopt;
        if (!on) continue;
        const int s = NewVar();
        switches.push_back(s);
        assumptions.push_back(s);
        solver_.add(-s);
        for (int e = 0; e < grid_.Edges(); ++e)
            if ((*on)[e]) solver_.add(-EdgeVar(e));
        solver_.add(0);
        if (window && solution == excluded.front()) {
            const auto fixed = grid_.FixedOutside(*window, *on);
            assumptions.insert(assumptions.end(), fixed.begin(), fixed.end());
        }
    }

    for (;;) {
        if (conflictLimit != 0) {
            if (conflicts_.count >= conflictLimit) {
                answer.unknown = true;
                break;
            }
            const std::size_t left = conflictLimit - conflicts_.count;
            solver_.limit("conflicts", static_cast<int>(std::min<std::size_t>(left, INT_MAX)));
        }
        for (int lit : assumptions) solver_.assume(lit);
        const int status = solver_.solve();
        if (status == 20) break;
        if (status != 10) {
            answer.unknown = true;
            break;
        }
        std::vector<char> on(grid_.Edges(), 0);
        for (int e = 0; e < grid_.Edges(); ++e) on[e] = solver_.val(EdgeVar(e)) > 0;
        std::vector<int> loose;
        grid_.Paths(on, dots, loose);
        if (loose.empty()) {
            answer.solution = grid_.ToSolution(on, dots);
            break;
        }
        // Some edge leaves each loop's cells or one of them is a dot: true for every placement
        // of dots, so the clause stays.
        for (const auto& loop : grid_.Loops(on, loose)) {
            for (int cell : loop) solver_.add(DotVar(cell));
            for (int e : grid_.Leaving(loop)) solver_.add(EdgeVar(e));
            solver_.add(0);
        }
    }
    for (int s : switches) Clause({-s});
    return answer;
}

}  // namespace lumo::levels
