#pragma once
// The checks every shipped level passes: the level file format, its well-formedness rules, no
// trivial lines, and exactly one solution of the puzzle its dots, blocks and blanks pose.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/levels/LevelFile.h"
#include "game/levels/solver/LevelSolver.h"

namespace lumo::levels {

struct CheckResult {
    /// Empty when the level passes; otherwise the first rule it breaks.
    std::string reason;
    /// The parsed level, when it could be read.
    std::optional<LevelFile> level;
    /// The solver's effort (distinct frontiers), when it ran.
    std::size_t solverStates = 0;
    /// The SAT solver's conflicts, when it ran.
    std::size_t solverConflicts = 0;

    /// True when the level passes every check.
    bool Ok() const { return reason.empty(); }
};

class LevelChecker {
  public:
    /// The first broken rule of a parsed level, or nullopt: LevelRules::Check of a well-formed
    /// level.
    static std::optional<std::string> CheckWellFormed(const LevelFile& level);

    /// Parses `text`, checks it with CheckWellFormed and then that the puzzle has exactly one
    /// solution. `maxStates` bounds the solver (0: none); reaching it is a failure.
    static CheckResult CheckText(const std::string& text, std::size_t maxStates = 0);

    /// CheckText with the solver run under `options` (method, budget, limits).
    static CheckResult CheckText(const std::string& text, const SolveOptions& options);

    /// Checks every level of a content file (levels/content.json under `assetsRoot`): the file
    /// parses, every listed level exists and passes CheckText, level ids are unique across the
    /// content, and every line of a guide level runs straight along one row. Returns one
    /// "where: reason" line per failure; `levelCount` receives the number of levels checked.
    static std::vector<std::string> CheckContent(const std::filesystem::path& contentFile,
                                                 const std::filesystem::path& assetsRoot,
                                                 int& levelCount);
};

}  // namespace lumo::levels
