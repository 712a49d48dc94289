/*
 * Exercises the level checker, solver and generator, partly on fixed cases and partly against each
 * other. Level texts, each an id line followed by a JSON object, go through the checker and must
 * give the expected reason. The solver runs on small puzzles with known answers and is then
 * compared with a slow backtracking count on random ones, where its solutions are also turned into
 * levels for the checker. Generated levels must pass the same checker and come out the same again
 * for the same seed. The last tests write a small content tree to a temporary directory and check
 * it as a whole.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <fstream>
#include <functional>

#include "game/levels/solver/LevelChecker.h"
#include "game/levels/solver/LevelGenerator.h"
#include "game/levels/solver/LevelPuzzle.h"
#include "game/levels/solver/LevelSolver.h"
#include "game/levels/solver/Rng.h"
#include "support/SolverPuzzles.h"

using namespace lumo;
using namespace lumo::levels;
using lumo::test::MakePuzzle;

namespace {

// Three straight rows: one solution.
const char* kUnique =
    "u1\n{\"rows\":3,\"cols\":3,\"cells\":[[0,0,0],[0,0,0],[0,0,0]],"
    "\"line_coords\":[[0,0,0,1,0,2],[1,0,1,1,1,2],[2,0,2,1,2,2]]}";

// The row and column counts are written independently of the cells, so a case can make them
// disagree. A line is a flat list of row and column pairs: [0,0,0,1,0,2] runs through (0,0), (0,1)
// and (0,2).
std::string Level(const std::string& cells, const std::string& lines, int rows = 3, int cols = 3) {
    return "x\n{\"rows\":" + std::to_string(rows) + ",\"cols\":" + std::to_string(cols) +
           ",\"cells\":" + cells + ",\"line_coords\":" + lines + "}";
}
const std::string kOpen3 = "[[0,0,0],[0,0,0],[0,0,0]]";
// The three rows cover all nine cells, so a case can spoil the cells alone and keep these lines.
const std::string kRows3 = "[[0,0,0,1,0,2],[1,0,1,1,1,2],[2,0,2,1,2,2]]";

// The name also becomes part of the test's name, so it has to be unique and may hold only letters,
// digits and underscores.
struct CheckCase {
    const char* name;
    std::string text;
    const char* reason;  // expected substring; empty for a passing level
};

// Printed in test names and failures instead of the raw bytes of the case.
void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << c.name;
}

class CheckTextTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckTextTest, GivesTheRightReason) {
    const auto& c = GetParam();
    const auto result = LevelChecker::CheckText(c.text);
    // A passing level is asked for through Ok(), because searching for an empty reason would
    // succeed in whatever text came back.
    if (*c.reason == '\0') {
        EXPECT_TRUE(result.Ok()) << result.reason;
    } else {
        EXPECT_NE(result.reason.find(c.reason), std::string::npos) << "got: " << result.reason;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, CheckTextTest,
    ::testing::Values(
        CheckCase{"unique", kUnique, ""},
        // One line from corner to corner of a 3x3 board: row-wise or column-wise snake.
        CheckCase{"two_solutions", Level(kOpen3, "[[0,0,0,1,0,2,1,2,1,1,1,0,2,0,2,1,2,2]]"),
                  "several solutions"},
        CheckCase{"no_line_feed", "x{}", "no id line"},
        CheckCase{"empty_id", "\n{}", "empty id line"},
        CheckCase{"id_with_space", "a b\n{}", "white space"},
        CheckCase{"id_with_carriage_return", "a\r\n{}", "control characters"},
        CheckCase{"not_json", "x\nrows=3", "not a JSON object"},
        CheckCase{"json_array", "x\n[1,2]", "not a JSON object"},
        CheckCase{"missing_rows", "x\n{\"cols\":3,\"cells\":[],\"line_coords\":[]}",
                  "missing \"rows\""},
        CheckCase{"zero_rows", Level("[]", "[]", 0, 3), "\"rows\" must be a positive integer"},
        CheckCase{"negative_cols", Level("[]", "[]", 3, -1), "\"cols\" must be a positive integer"},
        CheckCase{"rows_as_text", "x\n{\"rows\":\"3\",\"cols\":3,\"cells\":[],\"line_coords\":[]}",
                  "\"rows\" must be a positive integer"},
        CheckCase{"too_few_cell_rows", Level("[[0,0,0],[0,0,0]]", kRows3), "array of 3 rows"},
        CheckCase{"short_cell_row", Level("[[0,0,0],[0,0],[0,0,0]]", kRows3),
                  "row 1 must have 3 cells"},
        CheckCase{"bad_cell_kind", Level("[[0,3,0],[0,0,0],[0,0,0]]", kRows3),
                  "cell (0,1) must be 0, 1 or 2"},
        CheckCase{"odd_coordinates", Level(kOpen3, "[[0,0,0,1,0]]"), "line 0: odd number"},
        CheckCase{"single_position", Level(kOpen3, "[[0,0]]"), "line 0: fewer than 2 positions"},
        CheckCase{"coordinate_not_integer", Level(kOpen3, "[[0,0,0,\"1\"]]"),
                  "must be an array of integers"},
        CheckCase{"outside_board", Level(kOpen3, "[[0,0,0,1,0,2,0,3],[1,0,1,1,1,2],[2,0,2,1,2,2]]"),
                  "line 0: position (0,3) outside the board"},
        CheckCase{"dot_on_block", Level("[[1,0,0],[0,0,0],[0,0,0]]", kRows3),
                  "line 0: dot (0,0) not on an open cell"},
        CheckCase{"path_on_blank", Level("[[0,2,0],[0,0,0],[0,0,0]]", kRows3),
                  "line 0: path cell (0,1) not on an open cell"},
        CheckCase{"diagonal_step", Level(kOpen3, "[[0,0,1,1,0,2],[1,0,0,1,1,2],[2,0,2,1,2,2]]"),
                  "line 0: step (0,0) to (1,1) is not orthogonally adjacent"},
        CheckCase{"cell_in_two_lines", Level(kOpen3, "[[0,0,0,1,0,2],[1,0,1,1,0,1],[2,0,2,1,2,2]]"),
                  "cell (0,1) in two lines (0 and 1)"},
        CheckCase{"cell_twice_in_a_line",
                  Level(kOpen3, "[[0,0,0,1,0,2,0,1],[1,0,1,1,1,2],[2,0,2,1,2,2]]"),
                  "line 0: visits (0,1) twice"},
        CheckCase{"cell_not_covered", Level(kOpen3, "[[0,0,0,1,0,2],[1,0,1,1,1,2]]"),
                  "open cell (2,0) not covered"},
        CheckCase{"no_lines", Level("[[1,1,1],[1,1,1],[1,1,1]]", "[]"), "no lines"},
        CheckCase{"no_drawn_cells",
                  Level("[[0,0,1],[0,0,0],[0,0,0]]", "[[0,0,0,1],[1,0,1,1,1,2],[2,0,2,1,2,2]]"),
                  "line 0: no drawn cells"},
        CheckCase{"adjacent_dots", Level(kOpen3, "[[0,0,0,1,1,1,1,0],[0,2,1,2,2,2],[2,0,2,1]]"),
                  "line 0: dots (0,0) and (1,0) are adjacent"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelSolverTest, CrossingPairsHaveNoSolution) {
    const auto result = LevelSolver::Solve(
        MakePuzzle(2, 2, {{CellPos(0, 0), CellPos(1, 1)}, {CellPos(0, 1), CellPos(1, 0)}}));
    // No solution counts as proven only if the search ran to its end, so the limit is checked
    // along with the count. Here all four cells are dots and neither pair is adjacent, so no line
    // can take a single step.
    EXPECT_FALSE(result.limitHit);
    EXPECT_EQ(result.solutions, 0);
    EXPECT_FALSE(result.solution);
}

TEST(LevelSolverTest, FindsTheOtherSnakeOfACornerToCornerLine) {
    const auto puzzle = MakePuzzle(3, 3, {{CellPos(0, 0), CellPos(2, 2)}});
    const Solution rows = {
        {{0, 0}, {0, 1}, {0, 2}, {1, 2}, {1, 1}, {1, 0}, {2, 0}, {2, 1}, {2, 2}}};
    const Solution cols = {
        {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {0, 1}, {0, 2}, {1, 2}, {2, 2}}};
    SolveOptions options;
    // The option holds a pointer, so the solution it points to has to stay alive during the call.
    options.differentFrom = &rows;
    const auto result = LevelSolver::Solve(puzzle, options);
    EXPECT_EQ(result.solutions, 2);
    ASSERT_TRUE(result.otherSolution);
    EXPECT_EQ(*result.otherSolution, cols);
    // Asking again with the other snake must give back the first one. This shows that the answer
    // depends on the solution passed in and not on which snake the search meets first.
    options.differentFrom = &cols;
    EXPECT_EQ(*LevelSolver::Solve(puzzle, options).otherSolution, rows);
}

TEST(LevelSolverTest, WideBoardsAreSolvedAcrossTheShortSide) {
    // Two straight lines on a 2 x 12 board with a block: the scan runs along the long side.
    const auto result = LevelSolver::Solve(
        MakePuzzle(2, 12, {{CellPos(0, 0), CellPos(0, 11)}, {CellPos(1, 0), CellPos(1, 10)}},
                   {CellPos(1, 11)}));
    ASSERT_EQ(result.solutions, 1);
    // The second line fills columns 0 to 10 of its row, which makes 11 cells, and the block takes
    // the twelfth. Solutions come in the order of the pairs, so index 1 is the second pair.
    EXPECT_EQ((*result.solution)[1].size(), 11u);
    // Positions must come back in the puzzle's own rows and columns, whichever way the board was
    // scanned.
    EXPECT_EQ((*result.solution)[0].back(), CellPos(0, 11));
}

TEST(LevelSolverTest, StopsAtTheStateLimit) {
    SolveOptions options;
    // Five states are far too few for a 36-cell board, so the search has to give up. Only the flag
    // is checked, because a count from an unfinished search proves nothing.
    options.maxStates = 5;
    const auto result =
        LevelSolver::Solve(MakePuzzle(6, 6, {{CellPos(0, 0), CellPos(5, 5)}}), options);
    EXPECT_TRUE(result.limitHit);
}

// Plain backtracking over every line's paths: slow, obviously right.
int BruteForceCount(const LevelPuzzle& p) {
    // Holds for each cell, row by row, the line that occupies it, or -1 while it is free. All dots
    // are entered before the search starts, so no path can run through another line's dot.
    std::vector<int> owner(p.rows * p.cols, -1);
    for (std::size_t k = 0; k < p.dots.size(); ++k)
        for (const auto& d : p.dots[k]) {
            int& o = owner[d.row * p.cols + d.col];
            // Two dots on the same cell can never be joined by separate lines, so the puzzle has
            // no solution.
            if (o >= 0) return 0;
            o = static_cast<int>(k);
        }
    int count = 0;
    std::function<void(std::size_t, CellPos)> walk = [&](std::size_t line, CellPos at) {
        // Counting stops at two, which stands for "several". The result is thus 0, 1 or 2, on the
        // same scale as the solver's count.
        if (count >= 2) return;
        if (line == p.dots.size()) {
            // All pairs are joined at this point. The attempt counts only if the paths have also
            // covered every open cell.
            for (int i = 0; i < p.rows * p.cols; ++i)
                if (p.open[i] && owner[i] < 0) return;
            ++count;
            return;
        }
        const CellPos target = p.dots[line][1];
        const CellPos steps[] = {
            {at.row - 1, at.col}, {at.row + 1, at.col}, {at.row, at.col - 1}, {at.row, at.col + 1}};
        for (const auto& n : steps) {
            // Steps may leave the board, for example to row -1, so this relies on IsOpen to refuse
            // such positions before the owner table is indexed.
            if (!p.IsOpen(n.row, n.col)) continue;
            // The target has to be recognised before the owner test below. Its cell already
            // belongs to this line, so that test would treat it as taken and no line would ever
            // arrive.
            if (n == target) {
                if (line + 1 < p.dots.size())
                    walk(line + 1, p.dots[line + 1][0]);
                else
                    walk(line + 1, n);
                // Reaching the target does not end the loop: the remaining directions may lead to
                // it by a longer way that covers other cells.
                continue;
            }
            int& o = owner[n.row * p.cols + n.col];
            if (o >= 0) continue;
            o = static_cast<int>(line);
            walk(line, n);
            // Frees the cell again so that the next direction starts from the same state. The
            // reference stays valid through the recursion because the table never changes its
            // size.
            o = -1;
        }
    };
    // The search starts at the first dot of the first pair, so the puzzle must have at least one
    // pair.
    walk(0, p.dots[0][0]);
    return count;
}

TEST(LevelSolverTest, AgreesWithBruteForceOnRandomSmallPuzzles) {
    // A fixed seed is used so that a disagreement can be met again, and so that the coverage
    // expectations at the end do not hang on chance.
    Rng rng(42);
    int seen[3] = {};
    for (int round = 0; round < 3000; ++round) {
        const auto random = test::RandomSmallPuzzle(rng, 0.12);
        // A round may yield no puzzle. It is skipped, so 3000 is the upper bound of the puzzles
        // compared.
        if (!random) continue;
        const auto& puzzle = *random;
        const int rows = puzzle.rows, cols = puzzle.cols;
        const auto& dots = puzzle.dots;
        std::vector<CellPos> closed;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c)
                if (!puzzle.IsOpen(r, c)) closed.emplace_back(r, c);
        const int expected = BruteForceCount(puzzle);
        const auto result = LevelSolver::Solve(puzzle);
        // The first disagreement ends the test, with the puzzle written out in full: size, closed
        // cells and dots are enough to rebuild it by hand.
        if (result.solutions != expected) {
            std::string d = std::to_string(rows) + "x" + std::to_string(cols) + " closed:";
            for (auto& p : closed) d += " " + FormatPos(p);
            d += " dots:";
            for (auto& p : dots) d += " " + FormatPos(p[0]) + "-" + FormatPos(p[1]);
            FAIL() << d << " solver " << result.solutions << " brute " << expected;
        }
        // The index is in range because the brute force count never exceeds two.
        ++seen[expected];
        if (expected > 0) {
            // The returned solution joins each pair along open, adjacent, unshared cells.
            ASSERT_TRUE(result.solution);
            // The solution is put into a level so that the checker's own rules test its steps,
            // shared cells and coverage. Every closed cell becomes a block, 1, and every other
            // cell is open.
            LevelFile level;
            level.id = "x";
            level.rows = rows;
            level.cols = cols;
            level.cells.assign(rows, std::vector<int>(cols, 0));
            for (const auto& p : closed) level.cells[p.row][p.col] = 1;
            level.lines = *result.solution;
            for (std::size_t k = 0; k < dots.size(); ++k) {
                // A level has no separate list of dots: they are the ends of its lines. The
                // checker could therefore not tell if a solution joined the wrong cells, so the
                // ends are compared with the puzzle here.
                EXPECT_EQ(level.lines[k].front(), dots[k][0]);
                EXPECT_EQ(level.lines[k].back(), dots[k][1]);
            }
            const auto broken = LevelChecker::CheckWellFormed(level);
            // Solutions may have short lines; every other rule holds.
            if (broken) {
                EXPECT_TRUE(broken->find("drawn cells") != std::string::npos ||
                            broken->find("adjacent") != std::string::npos)
                    << *broken;
            }
        }
    }
    // The sample covers every outcome.
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
}

TEST(LevelGeneratorTest, GeneratesUniqueLevelsReproducibly) {
    GeneratorOptions options;
    options.rows = 7;
    options.cols = 6;
    options.blocks = true;
    options.blanks = true;
    const LevelGenerator generator(options);
    for (std::uint64_t seed : {1u, 2u, 3u}) {
        auto level = generator.Generate(seed);
        ASSERT_TRUE(level);
        // The id is the first line of the text, and the checker refuses an empty one, so it has to
        // be set before the level is written out.
        level->level.id = "g" + std::to_string(seed);
        const std::string text = level->level.ToText();
        const auto checked = LevelChecker::CheckText(text);
        // Passing the checker includes having a single solution, since it refuses a level with
        // several.
        EXPECT_TRUE(checked.Ok()) << checked.reason << "\n" << text;
        auto again = generator.Generate(seed);
        ASSERT_TRUE(again);
        // The texts are compared whole, so the second level needs the same id before the
        // comparison can say anything about the board.
        again->level.id = level->level.id;
        EXPECT_EQ(again->level.ToText(), text);
    }
}

// Builds a content tree for each test: level files under levels, and a content.json that names
// them by paths relative to the root.
class ContentCheckTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = std::filesystem::temp_directory_path() /
                ("lumo-levels-test-" +
                 std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The directory's name can repeat between runs, so files left by a run that never reached
        // TearDown are cleared first.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "levels");
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    void Write(const std::string& path, const std::string& text) {
        // Binary mode keeps line feeds as they are. With a carriage return added, the id line
        // would be refused for its control characters.
        std::ofstream(root_ / path, std::ios::binary) << text;
    }
    // Writes the content file last and checks the tree. The level files therefore have to be
    // written before this call. An empty result means that nothing was wrong, and count receives
    // the number of levels.
    std::vector<std::string> Check(const std::string& content, int& count) {
        Write("levels/content.json", content);
        return LevelChecker::CheckContent(root_ / "levels/content.json", root_, count);
    }
    // The second argument is a whole JSON array and not a single file name. Both are inserted
    // without escaping, so they must already be valid inside JSON.
    static std::string Pack(const std::string& id, const std::string& files) {
        return "{\"packId\":\"" + id +
               "\",\"packName\":\"n\",\"packDescription\":\"d\",\"unlockType\":0,"
               "\"unlockStarsAmount\":0,\"levelFiles\":" +
               files + "}";
    }
    static std::string Content(const std::string& packs, const std::string& guide) {
        return "{\"bundles\":[{\"bundleName\":\"B\",\"listItemTemplate\":\"PackListItem\","
               "\"packs\":[" +
               packs + "]}],\"guidePack\":" + guide + "}";
    }

    std::filesystem::path root_;
};

TEST_F(ContentCheckTest, PassesGoodContentAndCountsItsLevels) {
    Write("levels/a.txt", kUnique);
    std::string second = kUnique;
    // Replaces only the id, since two levels may not share one. The board may be the same.
    second.replace(0, 2, "u2");
    Write("levels/b.txt", second);
    // Dropping the two characters of "u1" keeps the line feed, so the text becomes "g" followed by
    // the same board. Its lines are straight rows, as a guide level needs.
    Write("levels/g.txt", std::string("g") + std::string(kUnique).substr(2));
    int count = 0;
    const auto failures = Check(Content(Pack("p1", "[\"levels/a.txt\",\"levels/b.txt\"]"),
                                        Pack("guide", "[\"levels/g.txt\"]")),
                                count);
    EXPECT_TRUE(failures.empty()) << failures.front();
    // Two levels of the pack and one of the guide pack: the guide counts too.
    EXPECT_EQ(count, 3);
}

TEST_F(ContentCheckTest, ReportsRepeatedIdsBentGuideLinesAndMissingFiles) {
    Write("levels/a.txt", kUnique);
    Write("levels/b.txt", kUnique);  // same id u1
    // A unique guide level whose lines 1 and 2 turn a corner.
    Write("levels/g.txt",
          "g\n{\"rows\":3,\"cols\":3,\"cells\":[[0,0,0],[0,0,0],[0,0,0]],"
          "\"line_coords\":[[0,0,0,1,0,2],[1,0,2,0,2,1],[1,1,1,2,2,2]]}");
    int count = 0;
    auto failures = Check(Content(Pack("p1", "[\"levels/a.txt\",\"levels/b.txt\"]"),
                                  Pack("guide", "[\"levels/g.txt\"]")),
                          count);
    ASSERT_EQ(failures.size(), 3u);
    EXPECT_NE(failures[0].find("levels/b.txt: id u1 also used by levels/a.txt"), std::string::npos);
    EXPECT_NE(failures[1].find("levels/g.txt: guide line 1 does not run straight"),
              std::string::npos);
    EXPECT_NE(failures[2].find("levels/g.txt: guide line 2 does not run straight"),
              std::string::npos);

    // The guide file still has its two bent lines, but only the missing file is expected, so a
    // missing resource is reported without the complaints about the guide.
    failures =
        Check(Content(Pack("p1", "[\"levels/missing.txt\"]"), Pack("guide", "[\"levels/g.txt\"]")),
              count);
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("missing resource levels/missing.txt"), std::string::npos);
}

}  // namespace
