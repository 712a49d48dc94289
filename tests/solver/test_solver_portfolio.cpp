#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/levels/LevelRules.h"
#include "game/levels/solver/ForcedSearch.h"
#include "game/levels/solver/LevelChecker.h"
#include "game/levels/solver/LevelGenerator.h"
#include "game/levels/solver/LevelPuzzle.h"
#include "game/levels/solver/LevelSolver.h"
#include "game/levels/solver/Rng.h"
#include "game/levels/solver/SatBoard.h"
#include "support/SolverPuzzles.h"

using namespace lumo;
using namespace lumo::levels;
using lumo::test::MakePuzzle;

namespace {

const std::filesystem::path kHard = std::filesystem::path(LUMO_TEST_FIXTURES) / "solver-hard";
// Open boards of the same planting that have several solutions.
const std::filesystem::path kSeveral = std::filesystem::path(LUMO_TEST_FIXTURES) / "solver-several";

// A file that does not parse records a failure with the reason and yields an empty puzzle, so the
// caller never dereferences a missing level. Binary mode hands the parser the bytes as they are in
// the file.
LevelPuzzle ReadPuzzle(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string reason;
    const auto level = LevelFile::Parse(text.str(), reason);
    EXPECT_TRUE(level) << file << ": " << reason;
    return level ? LevelPuzzle::FromLevel(*level) : LevelPuzzle{};
}

// A solution by the board's own completion rule: each line runs from its first dot to its
// second through open, side-by-side cells, no cell is used twice, every open cell is used.
::testing::AssertionResult Completes(const LevelPuzzle& puzzle, const Solution& solution) {
    // solution[k] is matched with dots[k] by index, so the counts must agree before anything else
    // is read.
    if (solution.size() != puzzle.dots.size())
        return ::testing::AssertionFailure() << "wrong number of lines";
    // One counter per cell in row-major order: on a board three columns wide, cell (2, 1) is
    // number 7.
    std::vector<int> used(puzzle.open.size(), 0);
    for (std::size_t k = 0; k < solution.size(); ++k) {
        const auto& path = solution[k];
        // The size test comes first because front() and back() must not be called on an empty
        // path. The direction matters too: a line has to start at its first dot.
        if (path.size() < 2 || path.front() != puzzle.dots[k][0] ||
            path.back() != puzzle.dots[k][1])
            return ::testing::AssertionFailure() << "line " << k << " misses its dots";
        for (std::size_t i = 0; i < path.size(); ++i) {
            // Checked before the counter is touched, so a cell outside the board never becomes an
            // index.
            if (!puzzle.IsOpen(path[i].row, path[i].col))
                return ::testing::AssertionFailure() << "line " << k << " leaves the open cells";
            // The increment returns the old count: 0 on the first visit, which passes, and 1 on
            // the second, which fails.
            if (used[path[i].row * puzzle.cols + path[i].col]++)
                return ::testing::AssertionFailure() << "a cell used twice";
            // Row and column distance must add up to exactly 1. From (0, 0) a step to (0, 1) gives
            // 1, a diagonal to (1, 1) gives 2, and staying put gives 0.
            if (i > 0 &&
                std::abs(path[i].row - path[i - 1].row) + std::abs(path[i].col - path[i - 1].col) !=
                    1)
                return ::testing::AssertionFailure() << "line " << k << " jumps";
        }
    }
    // Walls are skipped; an open cell that no line visited makes the solution incomplete.
    for (std::size_t i = 0; i < used.size(); ++i)
        if (puzzle.open[i] && !used[i]) return ::testing::AssertionFailure() << "a cell left open";
    return ::testing::AssertionSuccess();
}

// Forces one method, where the default options let the solver choose. differentFrom is passed on
// as a plain pointer, so the solution behind it must live until the call returns.
SolveResult SolveWith(const LevelPuzzle& puzzle, SolverMethod method,
                      const Solution* differentFrom = nullptr) {
    SolveOptions options;
    options.method = method;
    options.differentFrom = differentFrom;
    return LevelSolver::Solve(puzzle, options);
}

struct BoardCase {
    const char* name;
    LevelPuzzle puzzle;
    // The expected count, where 2 means two or more.
    int solutions;
    // Also ask each half for a solution other than one found (the frontier programme pays for
    // that on open boards with several solutions, so those skip it).
    bool askOther = true;
};

std::vector<BoardCase> Boards() {
    std::vector<BoardCase> boards = {
        {"three_rows",
         MakePuzzle(3, 3,
                    {{CellPos(0, 0), CellPos(0, 2)},
                     {CellPos(1, 0), CellPos(1, 2)},
                     {CellPos(2, 0), CellPos(2, 2)}}),
         1},
        {"crossing_pairs",
         MakePuzzle(2, 2, {{CellPos(0, 0), CellPos(1, 1)}, {CellPos(0, 1), CellPos(1, 0)}}), 0},
        // The only solution runs along itself: a rule against self-touching lines finds none.
        {"u_turn", MakePuzzle(2, 3, {{CellPos(0, 0), CellPos(1, 0)}}), 1},
        // Two snakes of one line: the solutions differ only in how the line touches itself.
        {"corner_snake", MakePuzzle(3, 3, {{CellPos(0, 0), CellPos(2, 2)}}), 2},
        {"corner_snake_over_a_row",
         MakePuzzle(4, 3, {{CellPos(0, 0), CellPos(2, 2)}, {CellPos(3, 0), CellPos(3, 2)}}), 2},
        // A line between two side-by-side dots must wind round the whole board; models that
        // join the dots directly leave the other cells to stray loops.
        {"loop_bait", MakePuzzle(4, 4, {{CellPos(0, 0), CellPos(0, 1)}}), 2},
        {"walled_off",
         MakePuzzle(3, 3, {{CellPos(0, 0), CellPos(0, 2)}},
                    {CellPos(1, 0), CellPos(1, 1), CellPos(1, 2)}),
         0},
        {"dot_cut_off",
         MakePuzzle(3, 3, {{CellPos(0, 0), CellPos(2, 2)}}, {CellPos(0, 1), CellPos(1, 0)}), 0},
    };
    // Open boards with several solutions and levels as shipped (one).
    for (const char* name : {"hard-12x12-14", "hard-13x13-06", "hard-13x13-16", "hard-14x14-10"})
        boards.push_back({name, ReadPuzzle(kSeveral / (std::string(name) + ".txt")), 2, false});
    for (const char* name : {"level001", "level045", "level089"})
        boards.push_back({name, ReadPuzzle(kHard / "shipped14" / (std::string(name) + ".txt")), 1});
    return boards;
}

TEST(SolverPortfolioTest, BothHalvesGiveTheSameVerdictOnEveryBoard) {
    for (const auto& board : Boards()) {
        SCOPED_TRACE(board.name);
        const auto frontier = SolveWith(board.puzzle, SolverMethod::Frontier);
        const auto sat = SolveWith(board.puzzle, SolverMethod::Sat);
        // After a limit is hit the count is no verdict, so comparing it would prove nothing.
        ASSERT_FALSE(frontier.limitHit);
        ASSERT_FALSE(sat.limitHit);
        // Confirms that the requested method really ran; otherwise one method could be compared
        // with itself.
        EXPECT_EQ(frontier.method, SolverMethod::Frontier);
        EXPECT_EQ(sat.method, SolverMethod::Sat);
        EXPECT_EQ(frontier.solutions, board.solutions);
        EXPECT_EQ(sat.solutions, board.solutions);
        if (board.solutions == 0) {
            EXPECT_FALSE(frontier.solution);
            EXPECT_FALSE(sat.solution);
            continue;
        }
        ASSERT_TRUE(frontier.solution && sat.solution);
        EXPECT_TRUE(Completes(board.puzzle, *frontier.solution));
        EXPECT_TRUE(Completes(board.puzzle, *sat.solution));
        // With several solutions the two methods may each find a different one, so the paths are
        // compared only when there is just one.
        if (board.solutions == 1) {
            EXPECT_EQ(*frontier.solution, *sat.solution);
        }
        if (!board.askOther) continue;
        // Asked for a solution other than the one found: each half finds one exactly when there
        // are several, and it is a different one.
        for (auto method : {SolverMethod::Frontier, SolverMethod::Sat}) {
            // Both methods must avoid the SAT solver's solution, so the frontier programme is also
            // tested against one it did not necessarily find itself.
            const auto other = SolveWith(board.puzzle, method, &*sat.solution);
            EXPECT_EQ(other.solutions, board.solutions);
            ASSERT_EQ(other.otherSolution.has_value(), board.solutions == 2);
            if (other.otherSolution) {
                EXPECT_TRUE(Completes(board.puzzle, *other.otherSolution));
                EXPECT_NE(*other.otherSolution, *sat.solution);
            }
        }
    }
}

TEST(SolverPortfolioTest, HalvesAgreeOnRandomSmallPuzzles) {
    Rng rng(7);
    int seen[3] = {};
    for (int round = 0; round < 1500; ++round) {
        const auto random = test::RandomSmallPuzzle(rng, 0.1);
        if (!random) continue;
        const auto& puzzle = *random;
        const auto frontier = SolveWith(puzzle, SolverMethod::Frontier);
        const auto sat = SolveWith(puzzle, SolverMethod::Sat);
        ASSERT_EQ(frontier.solutions, sat.solutions) << "round " << round;
        // The encoding the generator measures difficulty with, without the spare-colour lemma.
        SolveOptions plain;
        plain.method = SolverMethod::Sat;
        plain.spareColorLemma = false;
        ASSERT_EQ(LevelSolver::Solve(puzzle, plain).solutions, sat.solutions) << "round " << round;
        if (sat.solution) {
            ASSERT_TRUE(Completes(puzzle, *sat.solution)) << "round " << round;
        }
        if (sat.solutions == 1) {
            ASSERT_EQ(*frontier.solution, *sat.solution);
        }
        ++seen[sat.solutions];
    }
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
}

TEST(SolverPortfolioTest, HandsABoardPastTheBudgetToTheSatSolver) {
    const auto puzzle = ReadPuzzle(kSeveral / "hard-15x15-06.txt");
    SolveOptions options;
    options.frontierBudget = 1000;
    const auto result = LevelSolver::Solve(puzzle, options);
    EXPECT_EQ(result.method, SolverMethod::Sat);
    EXPECT_FALSE(result.limitHit);
    EXPECT_EQ(result.solutions, 2);
    EXPECT_GT(result.states, 1000u);
    ASSERT_TRUE(result.solution);
    EXPECT_TRUE(Completes(puzzle, *result.solution));

    // A small board stays with the frontier programme.
    const auto small = LevelSolver::Solve(MakePuzzle(3, 3, {{CellPos(0, 0), CellPos(2, 2)}}));
    EXPECT_EQ(small.method, SolverMethod::Frontier);
    EXPECT_EQ(small.conflicts, 0u);
}

TEST(SolverPortfolioTest, TheSatSolverStopsAtItsConflictLimit) {
    const auto puzzle = ReadPuzzle(kHard / "shipped14" / "level090.txt");
    SolveOptions options;
    options.method = SolverMethod::Sat;
    // One conflict is not enough for this level, so the run ends without a solution and says so
    // through limitHit.
    options.maxConflicts = 1;
    const auto result = LevelSolver::Solve(puzzle, options);
    EXPECT_TRUE(result.limitHit);
    EXPECT_FALSE(result.solution);
    // Zero means no limit: the same puzzle is now solved and found to have one solution.
    options.maxConflicts = 0;
    EXPECT_EQ(LevelSolver::Solve(puzzle, options).solutions, 1);
}

}  // namespace

namespace {

// The two generators differ only in maxLines, so the same seed should lead both to the same
// candidate. If the free one returns more than five lines the capped one must return nothing;
// otherwise both succeed or both fail.
TEST(GeneratorLinesTest, DropsCandidatesWithMoreLinesThanAllowed) {
    GeneratorOptions options;
    options.rows = 8;
    options.cols = 8;
    const LevelGenerator free(options);
    options.maxLines = 5;
    const LevelGenerator capped(options);
    int over = 0;
    for (std::uint64_t seed = 1; seed <= 12; ++seed) {
        const auto level = free.TryGenerate(seed);
        const auto kept = capped.TryGenerate(seed);
        if (level && static_cast<int>(level->level.lines.size()) > 5) {
            ++over;
            EXPECT_FALSE(kept);
        } else {
            EXPECT_EQ(kept.has_value(), level.has_value());
        }
        if (kept) {
            EXPECT_LE(kept->level.lines.size(), 5u);
            EXPECT_GT(kept->solverWork, 0u);
        }
    }
    EXPECT_GT(over, 0);  // the sample has candidates above the limit
}

}  // namespace

namespace {

TEST(GeneratorLinesTest, MovingDotsNeverAddsLinesAndKeepsTheLevelUnique) {
    GeneratorOptions options;
    options.rows = 9;
    options.cols = 9;
    options.mergeTries = 60;
    const LevelGenerator plain(options);
    options.rewireTries = 40;
    const LevelGenerator rewired(options);
    std::size_t before = 0, after = 0;
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        const auto a = plain.TryGenerate(seed);
        auto b = rewired.TryGenerate(seed);
        // Moving dots must not turn a failed seed into a success or the reverse. It also makes b
        // safe to dereference once a is known to hold a level.
        ASSERT_EQ(a.has_value(), b.has_value());
        if (!a) continue;
        // For a single seed an equal count is allowed, since no move may have helped. The strict
        // comparison of the totals at the end shows that moving dots did gain something over the
        // six seeds.
        EXPECT_LE(b->level.lines.size(), a->level.lines.size()) << "seed " << seed;
        before += a->level.lines.size();
        after += b->level.lines.size();
        b->level.id = "r" + std::to_string(seed);
        // The check starts from the written text, so the level must also survive being saved and
        // parsed.
        const auto checked = LevelChecker::CheckText(b->level.ToText());
        EXPECT_TRUE(checked.Ok()) << checked.reason;
    }
    EXPECT_LT(after, before);
}

}  // namespace

namespace {

// The generator asks one board about puzzle after puzzle; what the solver learned from earlier
// questions must never change a later answer.
TEST(SatBoardTest, OneBoardAnswersPuzzleAfterPuzzleLikeTheFrontierProgramme) {
    Rng rng(11);
    int seen[3] = {};
    // The shapes have walls but no dots; the dots are added round by round below.
    for (const auto& shape : {MakePuzzle(3, 4, {}), MakePuzzle(4, 4, {}, {CellPos(0, 0)}),
                              MakePuzzle(3, 5, {}, {CellPos(1, 2)})}) {
        std::vector<CellPos> cells;
        for (int r = 0; r < shape.rows; ++r)
            for (int c = 0; c < shape.cols; ++c)
                if (shape.IsOpen(r, c)) cells.emplace_back(r, c);
        // Built once per shape and kept for all 200 rounds, so that anything left over from one
        // puzzle could show up in the next.
        SatBoard board(shape);
        for (int round = 0; round < 200; ++round) {
            SCOPED_TRACE(testing::Message()
                         << shape.rows << "x" << shape.cols << " round " << round);
            rng.Shuffle(cells);
            auto puzzle = shape;
            const int pairs = 1 + rng.Below(3);
            // Consecutive entries of the shuffled list are used, so no cell gets two dots. Three
            // pairs need six cells, and the smallest shape has twelve.
            for (int k = 0; k < pairs; ++k) puzzle.dots.push_back({cells[2 * k], cells[2 * k + 1]});
            // The frontier programme solves each puzzle from scratch and serves as the reference
            // for the board that is reused.
            const int expected = SolveWith(puzzle, SolverMethod::Frontier).solutions;
            const auto first = board.Find(puzzle, {}, 0);
            ASSERT_FALSE(first.unknown);
            ASSERT_EQ(first.solution.has_value(), expected > 0);
            ++seen[expected];
            if (!first.solution) continue;
            ASSERT_TRUE(Completes(puzzle, *first.solution));
            // Rules out the solution just found. Another must turn up exactly when the reference
            // counted two, and this ban must not spill over into the next round.
            const auto second = board.Find(puzzle, {&*first.solution}, 0);
            ASSERT_EQ(second.solution.has_value(), expected == 2);
            if (second.solution) {
                EXPECT_TRUE(Completes(puzzle, *second.solution));
                EXPECT_NE(*second.solution, *first.solution);
            }
        }
    }
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
}

// The edges of a solution, each as its two cells in order.
std::set<std::pair<int, int>> EdgesOf(const LevelPuzzle& puzzle, const Solution& solution) {
    // Smaller cell first, so a step gives the same edge whichever way the line runs. With three
    // columns, going from (2, 2) up to (1, 2) joins cells 8 and 5 and is stored as (5, 8).
    std::set<std::pair<int, int>> edges;
    for (const auto& path : solution)
        for (std::size_t i = 0; i + 1 < path.size(); ++i) {
            const int a = path[i].row * puzzle.cols + path[i].col;
            const int b = path[i + 1].row * puzzle.cols + path[i + 1].col;
            edges.emplace(std::min(a, b), std::max(a, b));
        }
    return edges;
}

TEST(SatBoardTest, ASecondSolutionNearTheFirstChangesOnlyEdgesInsideTheWindow) {
    // Both solutions share the straight line in row 3 and differ only in the snake above it, so a
    // window over rows 0 to 2 holds the whole difference.
    const auto puzzle =
        MakePuzzle(4, 3, {{CellPos(0, 0), CellPos(2, 2)}, {CellPos(3, 0), CellPos(3, 2)}});
    SatBoard board(puzzle);
    const auto first = board.Find(puzzle, {}, 0);
    ASSERT_TRUE(first.solution);
    // Builds a mask with one entry per cell, both rows included: rows(0, 2) marks cells 0 to 8 and
    // leaves 9 to 11 unmarked.
    auto rows = [&](int fromRow, int toRow) {
        std::vector<char> inside(puzzle.open.size(), 0);
        for (int r = fromRow; r <= toRow; ++r)
            for (int c = 0; c < puzzle.cols; ++c) inside[r * puzzle.cols + c] = 1;
        return inside;
    };
    const auto window = rows(0, 2);
    const auto near = board.FindNear(puzzle, *first.solution, window, 0);
    ASSERT_TRUE(near.solution);
    EXPECT_TRUE(Completes(puzzle, *near.solution));
    EXPECT_NE(*near.solution, *first.solution);
    const auto before = EdgesOf(puzzle, *first.solution), after = EdgesOf(puzzle, *near.solution);
    // Visits each edge of the grid once, from a cell to its right and its lower neighbour. The
    // skip drops neighbours past the last row and right-hand ones that wrap: from cell 2, cell 3
    // is already in the next row, as 3 % 3 == 0 tells.
    for (int a = 0; a < static_cast<int>(puzzle.open.size()); ++a)
        for (int b : {a + 1, a + puzzle.cols}) {
            if (b >= static_cast<int>(puzzle.open.size()) || (b == a + 1 && b % puzzle.cols == 0))
                continue;
            // Only an edge with both ends in the window may change. One that crosses its border
            // has to stay as it was, present or absent.
            if (window[a] && window[b]) continue;
            EXPECT_EQ(before.count({a, b}), after.count({a, b})) << a << "-" << b;
        }
    // Within one row every edge is forced by the fixed ones around it.
    for (int r = 0; r < puzzle.rows; ++r)
        EXPECT_FALSE(board.FindNear(puzzle, *first.solution, rows(r, r), 0).solution) << r;
}

// Lengthening is what brings a big board to few lines cheaply: without any merging afterwards it
// leaves far fewer lines than the greedy covering, and the levels stay unique.
TEST(GeneratorLinesTest, LengtheningThePlantedLinesLeavesFarFewerLines) {
    GeneratorOptions options;
    options.rows = 12;
    options.cols = 12;
    // Merging is switched off for both generators, so the difference in lines comes from fillLines
    // alone.
    options.mergeTries = 0;
    const LevelGenerator plain(options);
    options.fillLines = 8;
    const LevelGenerator lengthened(options);
    std::size_t before = 0, after = 0;
    for (std::uint64_t seed = 1; seed <= 3; ++seed) {
        const auto a = plain.Generate(seed);
        auto b = lengthened.Generate(seed);
        // Both results are dereferenced below, so a seed without a level has to end the test here.
        ASSERT_TRUE(a && b);
        before += a->level.lines.size();
        after += b->level.lines.size();
        b->level.id = "f" + std::to_string(seed);
        const auto checked = LevelChecker::CheckText(b->level.ToText());
        EXPECT_TRUE(checked.Ok()) << checked.reason;
    }
    // Requires less than two thirds of the lines, written without division so that nothing is
    // rounded away. With 60 lines before, 39 pass (117 < 120) and 40 do not (120 < 120).
    EXPECT_LT(after * 3, before * 2) << before << " lines without, " << after << " with";
}

}  // namespace

namespace {

// The forced-move search counts by itself: it must agree with the other two on every board, and
// the node limit must never pass for a verdict.
TEST(ForcedSearchTest, CountsTheSmallBoardsLikeTheOtherHalves) {
    for (const auto& board : Boards()) {
        if (board.puzzle.rows > 5) continue;  // the project's big boards: see below
        SCOPED_TRACE(board.name);
        const auto found = ForcedSearch::Count(board.puzzle, 2);
        ASSERT_FALSE(found.limitHit);
        EXPECT_EQ(found.solutions, board.solutions);
        ASSERT_EQ(found.found.size(), static_cast<std::size_t>(board.solutions));
        for (const auto& solution : found.found) EXPECT_TRUE(Completes(board.puzzle, solution));
        if (found.found.size() == 2) {
            EXPECT_NE(found.found[0], found.found[1]);
        }
        // Asked for one, it stops at the first.
        EXPECT_EQ(ForcedSearch::Count(board.puzzle, 1).solutions, std::min(board.solutions, 1));
    }
}

TEST(ForcedSearchTest, AgreesWithTheSatCountOnRandomSmallPuzzles) {
    Rng rng(23);
    int seen[3] = {};
    for (int round = 0; round < 1500; ++round) {
        const auto random = test::RandomSmallPuzzle(rng, 0.1);
        if (!random) continue;
        const auto sat = SolveWith(*random, SolverMethod::Sat);
        const auto found = ForcedSearch::Count(*random, 2);
        ASSERT_FALSE(found.limitHit) << "round " << round;
        ASSERT_EQ(found.solutions, sat.solutions) << "round " << round;
        for (const auto& solution : found.found)
            ASSERT_TRUE(Completes(*random, solution)) << "round " << round;
        if (sat.solutions == 1) {
            ASSERT_EQ(found.found.front(), *sat.solution) << "round " << round;
        }
        ++seen[sat.solutions];
    }
    EXPECT_GT(seen[0], 0);
    EXPECT_GT(seen[1], 0);
    EXPECT_GT(seen[2], 0);
}

// Bigger boards whose second solution lies far from the first in the search: reporting one of
// them unique would be the worst fault. One line from corner to corner of an open board has many
// drawings; so does one whose dots are side by side, which must wind round the whole board.
TEST(ForcedSearchTest, FindsTheSecondSolutionOnBiggerBoards) {
    const struct {
        const char* name;
        LevelPuzzle puzzle;
        int solutions;
    } boards[] = {
        {"corner_to_corner", MakePuzzle(5, 5, {{CellPos(0, 0), CellPos(4, 4)}}), 2},
        {"side_by_side", MakePuzzle(6, 6, {{CellPos(2, 2), CellPos(2, 3)}}), 2},
        {"rows",
         MakePuzzle(6, 4,
                    {{CellPos(0, 0), CellPos(0, 3)},
                     {CellPos(1, 0), CellPos(1, 3)},
                     {CellPos(2, 0), CellPos(2, 3)},
                     {CellPos(3, 0), CellPos(3, 3)},
                     {CellPos(4, 0), CellPos(4, 3)},
                     {CellPos(5, 0), CellPos(5, 3)}}),
         1},
        {"two_rows_free",
         MakePuzzle(6, 4,
                    {{CellPos(0, 0), CellPos(0, 3)},
                     {CellPos(1, 0), CellPos(1, 3)},
                     {CellPos(2, 0), CellPos(2, 3)},
                     {CellPos(3, 0), CellPos(5, 3)}}),
         2},
    };
    for (const auto& board : boards) {
        SCOPED_TRACE(board.name);
        const auto found = ForcedSearch::Count(board.puzzle, 2);
        ASSERT_FALSE(found.limitHit);
        EXPECT_EQ(found.solutions, board.solutions);
        EXPECT_EQ(SolveWith(board.puzzle, SolverMethod::Sat).solutions, board.solutions);
        for (const auto& solution : found.found) EXPECT_TRUE(Completes(board.puzzle, solution));
    }
    // A shipped level: unique, as the SAT solver proves, and the same drawing.
    const auto level = ReadPuzzle(kHard / "shipped14" / "level020.txt");
    const auto found = ForcedSearch::Count(level, 2);
    ASSERT_FALSE(found.limitHit);
    EXPECT_EQ(found.solutions, 1);
    EXPECT_EQ(found.found.front(), *SolveWith(level, SolverMethod::Sat).solution);
}

TEST(ForcedSearchTest, ANodeLimitGivesNoVerdict) {
    const auto puzzle = ReadPuzzle(kHard / "shipped14" / "level090.txt");
    const auto found = ForcedSearch::Count(puzzle, 2, 5);
    EXPECT_TRUE(found.limitHit);
    EXPECT_LE(found.nodes, 5u);
    SolveOptions options;
    options.method = SolverMethod::Search;
    options.searchBudget = 5;
    const auto result = LevelSolver::Solve(puzzle, options);
    EXPECT_TRUE(result.limitHit);
    EXPECT_FALSE(result.solution);
}

// In the portfolio the search answers only what it searched to the end, and a solution other
// than a given one is another drawing, not the same one with a line the other way round.
TEST(ForcedSearchTest, ThePortfolioTakesTheSearchesAnswerOnlyWhenItFinished) {
    const auto snake = MakePuzzle(3, 3, {{CellPos(0, 0), CellPos(2, 2)}});
    SolveOptions options;
    options.searchBudget = 1000;
    const auto both = LevelSolver::Solve(snake, options);
    EXPECT_EQ(both.method, SolverMethod::Search);
    EXPECT_EQ(both.solutions, 2);
    ASSERT_TRUE(both.solution);
    options.differentFrom = &*both.solution;
    const auto other = LevelSolver::Solve(snake, options);
    ASSERT_TRUE(other.otherSolution);
    EXPECT_NE(*other.otherSolution, *both.solution);
    EXPECT_TRUE(Completes(snake, *other.otherSolution));

    const auto rows = MakePuzzle(3, 3,
                                 {{CellPos(0, 0), CellPos(0, 2)},
                                  {CellPos(1, 0), CellPos(1, 2)},
                                  {CellPos(2, 0), CellPos(2, 2)}});
    Solution reversed = *LevelSolver::Solve(rows).solution;
    std::reverse(reversed[1].begin(), reversed[1].end());
    options.differentFrom = &reversed;
    const auto one = LevelSolver::Solve(rows, options);
    EXPECT_EQ(one.method, SolverMethod::Search);
    EXPECT_EQ(one.solutions, 1);
    EXPECT_FALSE(one.otherSolution);

    // Past its budget the board goes on to the other halves, with the same verdict.
    const auto level = ReadPuzzle(kHard / "shipped14" / "level090.txt");
    options.differentFrom = nullptr;
    options.searchBudget = 5;
    const auto passed = LevelSolver::Solve(level, options);
    EXPECT_NE(passed.method, SolverMethod::Search);
    EXPECT_FALSE(passed.limitHit);
    EXPECT_EQ(passed.solutions, 1);
}

}  // namespace
