#pragma once
// What both SAT encodings of the level solver share: the board as a graph (one edge between each
// pair of neighbouring open cells; an edge's variable is its number + 1), how a set of edges that
// are on reads as lines, and CaDiCaL's conflict count.

#include <cadical.hpp>

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "game/levels/solver/LevelPuzzle.h"
#include "game/levels/solver/LevelSolver.h"

namespace lumo::levels {

class SatGrid {
  public:
    /// The graph of `shape`'s open cells (its dots do not matter).
    explicit SatGrid(const LevelPuzzle& shape);

    /// The dots of one puzzle on the grid: per cell its line + 1 (0: no dot), per line its cells.
    struct Dots {
        std::vector<int> color;
        std::vector<std::array<int, 2>> cells;
    };
    Dots DotsOf(const LevelPuzzle& puzzle) const;

    int Rows() const { return R_; }
    int Cols() const { return C_; }
    int Cells() const { return R_ * C_; }
    int Edges() const { return static_cast<int>(ends_.size()); }
    bool Open(int cell) const { return open_[cell]; }
    const std::array<int, 2>& Ends(int e) const { return ends_[e]; }
    const std::vector<int>& Incident(int cell) const { return incident_[cell]; }
    int EdgeVar(int e) const { return e + 1; }
    /// The edge between two cells; -1 when they are not open neighbours.
    int EdgeBetween(int a, int b) const;
    int Other(int e, int cell) const { return ends_[e][0] == cell ? ends_[e][1] : ends_[e][0]; }

    /// The four edges around every square of four open cells: no solution has all of them on
    /// (each cell would have both its edges in the square, so none could be a dot).
    std::vector<std::array<int, 4>> Squares() const;

    /// Follows every line from its first dot. True when each reaches its own second dot with
    /// every dot on one edge and every other open cell on two; the open cells no line reached go
    /// to `loose` (they lie on loops).
    bool Paths(const std::vector<char>& on, const Dots& dots, std::vector<int>& loose) const;
    /// The edges of `solution` when it is a solution for `dots`.
    std::optional<std::vector<char>> EdgesOf(const Solution& solution, const Dots& dots) const;
    /// The lines the edges that are on draw, each from its first dot.
    Solution ToSolution(const std::vector<char>& on, const Dots& dots) const;
    /// The loose cells grouped into the loops the edges that are on make of them.
    std::vector<std::vector<int>> Loops(const std::vector<char>& on,
                                        const std::vector<int>& loose) const;

    /// Clauses that `cell` has exactly `degree` (1: a dot, 2: any other open cell) of its edges
    /// on; with `guard` other than 0, each clause also holds when `guard` is true.
    void AddDegree(CaDiCaL::Solver& solver, int cell, int degree, int guard = 0) const;

    /// Windows of `size` x `size` cells (per cell, 1 inside) that cover the board, in reading
    /// order of their corners a half side apart; none when `size` is 0 or the board fits one.
    std::vector<std::vector<char>> Windows(int size) const;
    /// Assumptions that keep every edge not inside `window` as it is in `on`.
    std::vector<int> FixedOutside(const std::vector<char>& window,
                                  const std::vector<char>& on) const;

    /// The edges between `cells` and the cells outside them.
    std::vector<int> Leaving(const std::vector<int>& cells) const;

    /// Counts learned clauses, one per conflict, as the solver's effort.
    class ConflictCounter : public CaDiCaL::Learner {
      public:
        bool learning(int) override {
            ++count;
            return false;
        }
        void learn(int) override {}
        std::size_t count = 0;
    };

  private:
    // The neighbour along an edge that is on, other than `prev`; -1 when there is none.
    int Step(const std::vector<char>& on, int cell, int prev) const;

    int R_ = 0, C_ = 0;
    std::vector<bool> open_;
    std::vector<std::array<int, 2>> ends_;
    std::vector<std::vector<int>> incident_;
};

}  // namespace lumo::levels
