/*
 * Puts one level through parsing, the well-formedness rules and the solver in that order, stopping
 * at the first step that fails and leaving its reason in the result. The content check runs this
 * chain on the level files of a parsed content config and gathers the failures as text. It adds
 * what one level's text cannot settle: ids shared between files, and the stricter shape of guide
 * lines.
 */
#include "game/levels/solver/LevelChecker.h"

#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "engine/resources/Resources.h"
#include "game/levels/ContentConfig.h"
#include "game/levels/LevelRules.h"
#include "game/levels/solver/LevelPuzzle.h"
#include "game/levels/solver/LevelSolver.h"

namespace lumo::levels {

std::optional<std::string> LevelChecker::CheckWellFormed(const LevelFile& level) {
    return LevelRules::Check(level, LevelRules::Scope::WellFormed);
}

CheckResult LevelChecker::CheckText(const std::string& text, std::size_t maxStates) {
    SolveOptions options;
    options.maxStates = maxStates;
    return CheckText(text, options);
}

CheckResult LevelChecker::CheckText(const std::string& text, const SolveOptions& options) {
    CheckResult result;
    result.level = LevelFile::Parse(text, result.reason);
    if (!result.level) return result;
    if (auto broken = CheckWellFormed(*result.level)) {
        result.reason = *broken;
        return result;
    }
    // The file's own lines are a solution when it is well formed: the solver need only look
    // for another one.
    SolveOptions withPaths = options;
    // A caller's own differentFrom wins. Otherwise the pointer refers to lines inside
    // result.level, which must stay in place until Solve returns.
    if (!withPaths.differentFrom) withPaths.differentFrom = &result.level->lines;
    const auto solved = LevelSolver::Solve(LevelPuzzle::FromLevel(*result.level), withPaths);
    result.solverStates = solved.states;
    result.solverConflicts = solved.conflicts;
    // The limit is tested first because a search cut short proves nothing about the count. The
    // known solution is included in that count, so exactly 1 leaves the reason empty and the level
    // passes.
    if (solved.limitHit)
        result.reason = "solver gave up after " + std::to_string(solved.states) + " states";
    else if (solved.solutions == 0)
        result.reason = "no solution";
    else if (solved.solutions > 1)
        result.reason = "several solutions";
    return result;
}

namespace {

// Columns 2, 3, 4 pass, while 2, 3, 2 fails at k = 2 because the step -1 differs from the first
// step +1.
bool RunsAlongOneRow(const std::vector<CellPos>& line) {
    for (std::size_t k = 1; k < line.size(); ++k) {
        if (line[k].row != line[0].row) return false;
        // Adjacent steps along one row that never turn back.
        if (k >= 2 && line[k].col - line[k - 1].col != line[1].col - line[0].col) return false;
    }
    return true;
}

}  // namespace

std::vector<std::string> LevelChecker::CheckContent(const std::filesystem::path& contentFile,
                                                    const std::filesystem::path& assetsRoot,
                                                    int& levelCount) {
    std::vector<std::string> failures;
    levelCount = 0;
    std::ifstream in(contentFile, std::ios::binary);
    if (!in) {
        failures.push_back(contentFile.string() + ": cannot read");
        return failures;
    }
    std::ostringstream text;
    text << in.rdbuf();
    auto resources = std::make_shared<const engine::Resources>(assetsRoot);
    std::string error;
    auto config = ContentConfig::Parse(text.str(), resources, error);
    if (!config) {
        failures.push_back(contentFile.string() + ": " + error);
        return failures;
    }

    std::map<std::string, std::string> idOwners;  // level id -> first file that uses it
    auto checkPack = [&](const PackInfo& pack, bool guide) {
        for (const auto& file : pack.levelFiles) {
            // Counted before the check, so failing levels are included.
            ++levelCount;
            const std::string where = file.path();
            const auto result = CheckText(file.read());
            // A failed level may hold no parsed value, so it must leave before result.level is
            // read below. Its id is therefore not recorded and cannot clash with a later file.
            if (!result.Ok()) {
                failures.push_back(where + ": " + result.reason);
                continue;
            }
            // On a duplicate, emplace keeps the old entry, so it->second still names the first
            // file with that id.
            const auto [it, fresh] = idOwners.emplace(result.level->id, where);
            if (!fresh)
                failures.push_back(where + ": id " + result.level->id + " also used by " +
                                   it->second);
            if (guide) {
                for (std::size_t i = 0; i < result.level->lines.size(); ++i)
                    if (!RunsAlongOneRow(result.level->lines[i]))
                        failures.push_back(where + ": guide line " + std::to_string(i) +
                                           " does not run straight along one row");
            }
        }
    };
    for (const auto& bundle : config->bundles)
        for (const auto& pack : bundle.PackInfos()) checkPack(pack, false);
    // Checked last, so an id shared with a bundle level is reported against the guide file.
    checkPack(config->guidePack, true);
    return failures;
}

}  // namespace lumo::levels
