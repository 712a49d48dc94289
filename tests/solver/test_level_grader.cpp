// The level grader: each rule shown on a small board that needs it and no deeper one, and every
// deduction on the shipped levels agreeing with the level's unique solution.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <ostream>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/levels/LevelFile.h"
#include "game/levels/solver/LevelGrader.h"
#include "game/levels/solver/LevelPuzzle.h"
#include "game/levels/solver/LevelSolver.h"
#include "support/SolverPuzzles.h"

using namespace lumo;
using namespace lumo::levels;
using lumo::test::MakePuzzle;

namespace {

const std::filesystem::path kAssets = std::filesystem::path(LUMO_SOURCE_DIR) / "assets";

// A link as an ordered pair of cell numbers.
std::pair<int, int> Link(const CellPos& a, const CellPos& b, int cols) {
    const int x = a.row * cols + a.col, y = b.row * cols + b.col;
    return x < y ? std::pair{x, y} : std::pair{y, x};
}

std::set<std::pair<int, int>> SolutionLinks(const std::vector<std::vector<CellPos>>& lines,
                                            int cols) {
    std::set<std::pair<int, int>> links;
    for (const auto& line : lines)
        for (std::size_t k = 1; k < line.size(); ++k)
            links.insert(Link(line[k - 1], line[k], cols));
    return links;
}

// Every deduction of `grade` agrees with `solution`: drawn links are the solution's, ruled out
// links are not.
::testing::AssertionResult AgreesWith(const LevelGrade& grade,
                                      const std::vector<std::vector<CellPos>>& solution, int cols) {
    const auto links = SolutionLinks(solution, cols);
    for (const auto& step : grade.deductions) {
        const bool inSolution = links.count(Link(step.from, step.to, cols)) != 0;
        if (inSolution != step.drawn)
            return ::testing::AssertionFailure()
                   << GradeRuleName(step.rule) << " " << (step.drawn ? "drew " : "ruled out ")
                   << FormatPos(step.from) << "-" << FormatPos(step.to);
    }
    return ::testing::AssertionSuccess();
}

struct RuleCase {
    const char* name;
    LevelPuzzle puzzle;
    GradeRule deepest;
    bool solved;
};

// Printed in test names and failures instead of the raw bytes of the case.
void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << c.name;
}

// Boards drawn as rows of text: a letter is a dot of that line ('A' line 0), '#' a block.
LevelPuzzle Board(const std::vector<std::string>& rows) {
    std::vector<std::array<CellPos, 2>> dots;
    std::vector<int> seen;
    std::vector<CellPos> closed;
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < static_cast<int>(rows[r].size()); ++c) {
            const char ch = rows[r][c];
            if (ch == '#') closed.emplace_back(r, c);
            if (ch < 'A' || ch > 'Z') continue;
            const int line = ch - 'A';
            if (static_cast<int>(dots.size()) <= line) {
                dots.resize(line + 1);
                seen.resize(line + 1, 0);
            }
            dots[line][seen[line]++] = CellPos(r, c);
        }
    return MakePuzzle(static_cast<int>(rows.size()), static_cast<int>(rows[0].size()), dots,
                      closed);
}

class GraderRuleTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(GraderRuleTest, NeedsItsRuleAndNoDeeper) {
    const RuleCase& rule = GetParam();
    const auto solved = LevelSolver::Solve(rule.puzzle);
    ASSERT_EQ(solved.solutions, 1) << rule.name;
    const auto grade = LevelGrader::Grade(rule.puzzle);
    EXPECT_FALSE(grade.contradiction) << rule.name;
    EXPECT_EQ(grade.solved, rule.solved) << rule.name;
    EXPECT_EQ(grade.deepest, rule.deepest) << rule.name << ": graded " << grade.Label();
    EXPECT_GT(grade.steps, 0) << rule.name;
    EXPECT_TRUE(AgreesWith(grade, *solved.solution, rule.puzzle.cols)) << rule.name;
    if (rule.solved && rule.deepest > GradeRule::Ends) {
        // One rule less does not finish it.
        const auto shallower = LevelGrader::Grade(
            rule.puzzle, static_cast<GradeRule>(static_cast<int>(rule.deepest) - 1));
        EXPECT_FALSE(shallower.solved) << rule.name;
        EXPECT_FALSE(shallower.contradiction) << rule.name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Boards, GraderRuleTest,
    ::testing::Values(
        RuleCase{"every end has one way on at each step",
                 Board({"A..BC", ".DA..", ".E...", "DF...", "F.EBC"}), GradeRule::Ends, true},
        RuleCase{"empty cells with two free neighbours are corners",
                 Board({"A.A.B", "..B.C", "DEFC.", "...FE", "D...."}), GradeRule::Corners, true},
        RuleCase{"a region only one colour reaches",
                 Board({".A..B", "AB.C.", "..DE.", ".E...", "...DC"}), GradeRule::Regions, true},
        RuleCase{"a move that cuts a colour off is ruled out",
                 Board({"A..BA", "..C..", ".CB..", ".D.D.", "....."}), GradeRule::LookAhead, true},
        RuleCase{"no rule finishes it: a guess is needed (expert)",
                 Board({"AB....", "....C.", ".D....", "...A.C", "......", "D..B.."}),
                 GradeRule::LookAhead, false}),
    [](const auto& info) { return "rule" + std::to_string(info.index + 1); });

TEST(LevelGraderTest, ANoSolutionBoardIsAContradiction) {
    // B's dots are walled apart by A's.
    const auto grade = LevelGrader::Grade(Board({"A#B", "A#B", "#.."}));
    EXPECT_TRUE(grade.contradiction);
    EXPECT_FALSE(grade.solved);
}

TEST(LevelGraderTest, TheLabelNamesTheDeepestRuleOrExpert) {
    LevelGrade grade;
    grade.solved = true;
    grade.deepest = GradeRule::Regions;
    EXPECT_EQ(grade.Label(), "regions");
    EXPECT_EQ(grade.Depth(), 3);
    grade.solved = false;
    EXPECT_EQ(grade.Label(), "expert");
    EXPECT_EQ(grade.Depth(), kExpertDepth);
}

// The shipped levels are their own unique solutions: no rule may decide a link against them.
TEST(LevelGraderTest, EveryDeductionOnTheShippedLevelsAgreesWithTheirSolution) {
    std::ifstream in(kAssets / "levels" / "content.json");
    const auto content = nlohmann::json::parse(in);
#ifdef LUMO_SANITIZED
    const int every = 10;  // the sanitizer build is some 20 times slower: a tenth of the levels
#else
    const int every = 1;
#endif
    int graded = 0;
    int seen = 0;
    for (const auto& bundle : content.at("bundles"))
        for (const auto& pack : bundle.at("packs"))
            for (const auto& file : pack.at("levelFiles")) {
                if (seen++ % every != 0) continue;
                std::ifstream level(kAssets / file.get<std::string>(), std::ios::binary);
                std::stringstream text;
                text << level.rdbuf();
                std::string reason;
                const auto parsed = LevelFile::Parse(text.str(), reason);
                ASSERT_TRUE(parsed) << file << ": " << reason;
                const auto grade = LevelGrader::Grade(LevelPuzzle::FromLevel(*parsed));
                ASSERT_TRUE(AgreesWith(grade, parsed->lines, parsed->cols)) << file;
                ASSERT_FALSE(grade.contradiction) << file;
                ++graded;
            }
    EXPECT_GT(graded, 2500 / every);
}

}  // namespace
