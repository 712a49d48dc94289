#pragma once
// The SAT encoding of one board shape for any placement of dots, on CaDiCaL, kept between
// questions: the generator asks about many puzzles on one board (a dot more, two lines merged)
// and every clause the solver learns about the board stays true for all of them.
//
// Variables: one per edge between neighbouring open cells, one per open cell that says it holds a
// dot, and per cell the bits of its colour (a line's number). Clauses: a dot cell has one edge,
// any other open cell two, an edge joins cells of one colour. A question fixes which cells are
// dots and their colours by assumptions. That admits every solution and also drawings with stray
// closed loops; a model with a loop gets a clause that some edge must leave the loop's cells or
// one of them must be a dot (no solution keeps dot-free cells to themselves), and the solver is
// asked again. A line may touch itself: nothing forbids same-coloured neighbours without an edge.

#include <cadical.hpp>

#include <cstddef>
#include <optional>
#include <vector>

#include "game/levels/solver/LevelPuzzle.h"
#include "game/levels/solver/LevelSolver.h"
#include "game/levels/solver/SatGrid.h"

namespace lumo::levels {

class SatBoard {
  public:
    /// The board of `shape` (its size and open cells; its dots do not matter). One puzzle's
    /// questions go faster to SatSolver, whose encoding fixes the dots: measured on the hard
    /// boards, assumed dots cost up to several times as much.
    explicit SatBoard(const LevelPuzzle& shape);
    ~SatBoard();
    SatBoard(const SatBoard&) = delete;
    SatBoard& operator=(const SatBoard&) = delete;

    struct Answer {
        /// A solution other than the excluded ones, when there is one.
        std::optional<Solution> solution;
        /// The conflict limit came first: nothing is known.
        bool unknown = false;
    };

    /// A solution of `puzzle` (on this board) other than each of `excluded` that is one of its
    /// solutions. Stops once the conflicts of this board reach `conflictLimit` (0: no limit).
    Answer Find(const LevelPuzzle& puzzle, const std::vector<const Solution*>& excluded,
                std::size_t conflictLimit) {
        return Ask(puzzle, excluded, nullptr, conflictLimit);
    }

    /// A solution of `puzzle` other than `known` (one of its solutions) that differs from it only
    /// between cells of `window` (per cell, true inside): every edge that leaves the window or
    /// lies outside it stays as in `known`. Small windows answer fast, and most second solutions
    /// differ from the first in a small region.
    Answer FindNear(const LevelPuzzle& puzzle, const Solution& known,
                    const std::vector<char>& window, std::size_t conflictLimit) {
        return Ask(puzzle, {&known}, &window, conflictLimit);
    }

    /// The board's graph (its windows, for FindNear).
    const SatGrid& Grid() const { return grid_; }

  private:
    int EdgeVar(int e) const { return grid_.EdgeVar(e); }
    int DotVar(int cell) const { return dotBase_ + cell; }
    int BitVar(int cell, int k) const { return bitBase_[k] + cell; }
    int NewVar() { return nextVar_++; }
    void Clause(std::initializer_list<int> lits);

    Answer Ask(const LevelPuzzle& puzzle, const std::vector<const Solution*>& excluded,
               const std::vector<char>* window, std::size_t conflictLimit);
    void EncodeBoard();
    void EnsureBits(int count);
    std::vector<int> DotAssumptions(const SatGrid::Dots& dots);

    SatGrid grid_;
    int nextVar_ = 1;
    int dotBase_ = 0;
    // Per bit of a cell's colour number, the variable of cell 0.
    std::vector<int> bitBase_;
    CaDiCaL::Solver solver_;
    SatGrid::ConflictCounter conflicts_;
};

}  // namespace lumo::levels
