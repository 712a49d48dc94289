#pragma once
// Generates levels with exactly one solution: a random board shape, a random covering of its
// open cells by paths that never touch themselves (lengthened by a random walk when asked), then
// paths split where a second solution differs from the planted one until the solution is unique,
// then neighbouring lines merged while it stays unique (fewer, longer lines are harder). Every
// question about a candidate goes to one incremental SAT encoding of its board (SatBoard).

#include <cstddef>
#include <cstdint>
#include <optional>

#include "game/levels/LevelFile.h"
#include "game/levels/solver/LevelSolver.h"

namespace lumo::levels {

struct GeneratorOptions {
    int rows = 5;
    int cols = 5;
    /// Scatter a few block cells over the board.
    bool blocks = false;
    /// Cut blank cells out of the board's corners or sides.
    bool blanks = false;
    /// SAT conflicts a candidate may spend in all; one that needs more is dropped (0: no limit).
    std::size_t maxConflicts = 20'000;
    /// Conflicts the final proof of uniqueness, made afresh as a level check makes it, may take;
    /// a candidate that needs more is dropped, which keeps checking the content fast (0: no
    /// limit).
    std::size_t maxProofConflicts = 0;
    /// Side of the windows in which a second solution is looked for before the whole board
    /// (0: the whole board at once).
    int window = 7;
    /// Solver runs spent on merging lines after the level is unique.
    int mergeTries = 24;
    /// Solver runs spent moving dots when no merge keeps the level unique (0: none).
    int rewireTries = 0;
    /// The planted lines are lengthened by a random walk until there are this few (0: not at
    /// all). Lines that never touch themselves seldom leave a second solution, so this is how
    /// big boards get few, long lines.
    int fillLines = 0;
    /// Drop a candidate that ends with more lines than this (0: no limit).
    int maxLines = 0;
    /// Grade every candidate by the deductions a person needs (LevelGrader).
    bool grade = false;
    /// Drop a candidate graded deeper than this (0: no limit; implies `grade`).
    int maxDepth = 0;
    /// Drop a graded candidate graded shallower than this.
    int minDepth = 0;
};

struct GeneratedLevel {
    /// The level without id.
    LevelFile level;
    /// Higher is harder: mostly the open cells per line, then the solver's effort.
    double difficulty = 0;
    /// The solver's work on the finished level, proved afresh (LevelGenerator::Work).
    std::size_t solverWork = 0;
    /// With GeneratorOptions::grade: LevelGrade::Depth and its steps (0 when not graded).
    int depth = 0;
    int gradeSteps = 0;
};

class LevelGenerator {
  public:
    explicit LevelGenerator(GeneratorOptions options) : options_(options) {}

    /// One level for `seed`, the same for the same seed and options; nullopt when this seed's
    /// candidate failed (the caller tries another seed).
    std::optional<GeneratedLevel> TryGenerate(std::uint64_t seed) const;

    /// A level for `seed`, trying derived seeds until one succeeds (at most `attempts`).
    std::optional<GeneratedLevel> Generate(std::uint64_t seed, int attempts = 500) const;

    /// The difficulty measure used to order a pack, from the level and the solver's work on it.
    static double Difficulty(const LevelFile& level, std::size_t solverWork);

    /// The solver's work in one number: frontiers made, and a hundred per SAT conflict (a
    /// conflict costs about as much as a hundred frontiers).
    static std::size_t Work(const SolveResult& solved);

  private:
    GeneratorOptions options_;
};

}  // namespace lumo::levels
