// The board's rules, driven without a window: gestures on small fixture levels.

#include <gtest/gtest.h>

#include <ostream>

#include <map>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/board/LineModel.h"
#include "tests/game/BoardFixtures.h"

using namespace lumo;
using lumo::test::Cells;
using lumo::test::LevelText;
using lumo::test::Open;

namespace {

// A level, its save record and the model under test, set up together. The callback holds a pointer
// to this object, so a Board must stay where it was built and not be copied or moved.
struct Board {
    // A guide cell makes the board follow the guide level's rules in each press and move. Without
    // one, gestures are free.
    explicit Board(const std::string& text, std::optional<CellPos> guide = std::nullopt)
        : level(engine::TextAsset::fromText(text), "pack", 0), guideStart(guide) {
        model.onLineBroken = [this](int i) { broken.push_back(i); };
        std::string error;
        // A failed set-up is reported with the model's own reason, but the test goes on.
        EXPECT_TRUE(model.SetupLevel(level, record, error)) << error;
    }

    // Runs a gesture script (see BoardFixtures.h).
    void Run(const std::string& script) {
        // The model keeps its state between calls, so a script may stop without a release and a
        // later one can go on with the same gesture.
        for (const auto& step : test::ParseScript(script)) {
            // An off-board step reaches the model as a pointer without a cell.
            const std::optional<CellPos> cell =
                step.offBoard ? std::nullopt : std::optional<CellPos>(step.cell);
            if (step.kind == 'd') model.PointerDown(step.pointer, cell, guideStart);
            if (step.kind == 'm') model.PointerMove(step.pointer, cell, guideStart);
            if (step.kind == 'u') model.PointerUp(step.pointer);
        }
    }
    // The positions include both dots. For an open line the far dot comes last even if nothing
    // touches it: 0,0 0,1 2,2 is the start dot, one drawn cell and the target dot still waiting.
    std::vector<CellPos> Line(int i) const { return model.placedLines()[i].Positions(); }
    bool Connected(int i) const { return model.placedLines()[i].IsConnected(); }

    LevelData level;
    LevelSaveData record;
    LineModel model;
    std::optional<CellPos> guideStart;
    // Indices of the crossed lines in the order the model reported them, repeats included.
    std::vector<int> broken;
};

const char* kDrawLine0 = "d2,0 m2,6 m2,7 u";  // line 0 of Crossing4x8 along row 2, connected

// --- the extension walk ------------------------------------------------------------------------

struct WalkCase {
    const char* name;
    std::string level;
    const char* script;
    int line;
    // The cells in the form that Line returns, both dots included.
    const char* expected;
};

// Printed in test names and failures instead of the raw bytes of the case.
void PrintTo(const WalkCase& c, std::ostream* os) {
    *os << c.name;
}

class WalkTest : public ::testing::TestWithParam<WalkCase> {};

// The line is compared without a release unless the script has one. Pressing a connected line
// keeps the longer side. On 0,0 0,1 0,2 1,2 2,2 a press on (0,1) is one step from the start and
// three from the target, so the line now runs from (2,2). A press on the middle cell (0,2) is a
// tie and keeps the start side.
TEST_P(WalkTest, LineFollowsTheWalk) {
    const auto& c = GetParam();
    Board board(c.level);
    board.Run(c.script);
    EXPECT_EQ(board.Line(c.line), Cells(c.expected)) << c.script;
}

// The closed cell lies off the solution path, which uses the top row and the right column. Set-up
// would refuse a path that ran through it.
std::string BlockAt10(int kind) {
    auto cells = Open(3, 3);
    cells[1][0] = kind;
    return LevelText(3, 3, cells, {{0, 0, 0, 1, 0, 2, 1, 2, 2, 2}});
}

// A jump is walked cell by cell, along the axis with more left to go. From (0,0) to (2,1) two rows
// beat one column, so the first step is (1,0). Then it is one against one, the column wins and
// (1,1) comes before (2,1). With (1,0) closed the walk steps to (0,1) instead and goes down from
// there. With (2,0) as the goal there is no column to gain, so it stops at once. A second pointer
// changes nothing, and its release doesn't end the gesture.
INSTANTIATE_TEST_SUITE_P(
    Board, WalkTest,
    ::testing::Values(
        WalkCase{"LongerAxisFirstThenColumnOnATie", test::OneLine3x3(), "d0,0 m2,1", 0,
                 "0,0 1,0 1,1 2,1 2,2"},
        WalkCase{"ColumnWinsATie", test::OneLine3x3(), "d0,0 m1,1", 0, "0,0 0,1 1,1 2,2"},
        WalkCase{"StraightAlongARow", test::OneLine3x3(), "d0,0 m0,2", 0, "0,0 0,1 0,2 2,2"},
        WalkCase{"BlockStopsTheOnlyWay", BlockAt10(CELL_BLOCK), "d0,0 m2,0", 0, "0,0 2,2"},
        WalkCase{"BlockSendsTheWalkSideways", BlockAt10(CELL_BLOCK), "d0,0 m2,1", 0,
                 "0,0 0,1 1,1 2,1 2,2"},
        WalkCase{"BlankIsRefusedLikeABlock", BlockAt10(CELL_BLANK), "d0,0 m2,1", 0,
                 "0,0 0,1 1,1 2,1 2,2"},
        WalkCase{"AnotherLinesDotStopsTheWalk", test::Crossing4x8(), "d1,2 m1,6", 1,
                 "1,2 1,3 1,4 0,0"},
        WalkCase{"TargetDotIsNotEntered", test::OneLine3x3(), "d0,0 m0,1 m0,2 m1,2 m2,2", 0,
                 "0,0 0,1 0,2 1,2 2,2"},
        WalkCase{"BacktrackOneCell", test::OneLine3x3(), "d0,0 m0,1 m0,2 m1,2 m0,2", 0,
                 "0,0 0,1 0,2 2,2"},
        WalkCase{"BacktrackByAJumpOntoTheLine", test::OneLine3x3(), "d0,0 m0,1 m0,2 m1,2 m0,1", 0,
                 "0,0 0,1 2,2"},
        WalkCase{"BacktrackOntoTheStartDotRemovesAll", test::OneLine3x3(),
                 "d0,0 m0,1 m0,2 m1,2 m0,0", 0, "0,0 2,2"},
        WalkCase{"PressingTheOtherDotRestartsFromIt", test::OneLine3x3(),
                 "d0,0 m0,1 m0,2 u d2,2 m2,1", 0, "2,2 2,1 0,0"},
        WalkCase{"PressingAMiddleCellKeepsItAndTheStartSide", test::OneLine3x3(),
                 "d0,0 m0,1 m0,2 m1,2 m2,2 u d0,2", 0, "0,0 0,1 0,2 2,2"},
        WalkCase{"PressingNearTheStartOfAConnectedLineKeepsTheLongerSide", test::OneLine3x3(),
                 "d0,0 m0,1 m0,2 m1,2 m2,2 u d0,1", 0, "2,2 1,2 0,2 0,1 0,0"},
        WalkCase{"SecondFingerIsIgnored", test::OneLine3x3(), "d0,0#1 d0,2#2 m0,2#2 m0,1#1 u#2", 0,
                 "0,0 0,1 2,2"}),
    [](const auto& info) { return info.param.name; });

TEST(LineModelTest, ReachingTheTargetConnectsAndLeavingItDisconnects) {
    Board board(test::OneLine3x3());
    board.Run("d0,0 m0,1 m0,2 m1,2 m2,2");
    EXPECT_TRUE(board.Connected(0));
    board.Run("m2,1");  // onwards from the target dot: the walk restarts from the last drawn cell
    // The last drawn cell was (1,2). To (2,1) it is one row and one column, so the tie goes to the
    // column and the line passes (1,1).
    EXPECT_EQ(board.Line(0), Cells("0,0 0,1 0,2 1,2 1,1 2,1 2,2"));
    EXPECT_FALSE(board.Connected(0));
    board.Run("m2,2");
    EXPECT_TRUE(board.Connected(0));
    // The release checks the line again and must leave a connected one connected.
    board.Run("u");
    EXPECT_TRUE(board.Connected(0));
    EXPECT_EQ(board.model.LinesText(), "1/1");
}

TEST(LineModelTest, PressingAnEmptyCellDoesNothingUntilRelease) {
    Board board(test::Crossing4x8());
    board.Run("d0,3 m1,3 m2,3");
    // The press on (0,3), which holds no line, switches drawing off for the whole gesture. The
    // moves that follow have no effect.
    EXPECT_EQ(board.model.drawState(), DrawState::Disabled);
    board.Run("u");
    EXPECT_EQ(board.model.drawState(), DrawState::None);
    // A gesture that changed nothing counts no move and leaves no undo step.
    EXPECT_EQ(board.model.NumMoves(), 0);
    EXPECT_FALSE(board.model.CanUndo());
}

TEST(LineModelTest, AGestureStartedOffTheBoardBeginsOnTheFirstLineCell) {
    Board board(test::OneLine3x3());
    // The press has no cell, so the gesture waits. Moving onto the dot (0,0) then acts like a
    // press on it, and the next move draws.
    board.Run("d- m0,0 m0,1 u");
    EXPECT_EQ(board.Line(0), Cells("0,0 0,1 2,2"));
    EXPECT_EQ(board.model.NumMoves(), 1);
}

// --- cuts ------------------------------------------------------------------------------------

struct CutCase {
    const char* name;
    bool line0Connected;
    const char* script;      // after line 0 has been drawn along row 2
    // Marks are listed in board order from left to right here, and an empty string means that none
    // are left.
    const char* markedCut;   // cells of line 0 marked before release
    const char* line0After;  // line 0 after release
    bool line0ConnectedAfter;
};

// Printed in test names and failures instead of the raw bytes of the case.
void PrintTo(const CutCase& c, std::ostream* os) {
    *os << c.name;
}

class CutTest : public ::testing::TestWithParam<CutCase> {};

// Checks the two stages of a cut: while the pointer is down cells are just marked, and the release
// takes them off the line.
TEST_P(CutTest, MarksFollowTheFingerAndApplyAtRelease) {
    const auto& c = GetParam();
    Board board(test::Crossing4x8(c.line0Connected));
    board.Run(c.line0Connected ? kDrawLine0 : "d2,0 m2,6 u");
    // Both versions hold 8 positions: two dots and the six cells from (2,1) to (2,6).
    ASSERT_EQ(board.model.placedLines()[0].Count(), 8);
    ASSERT_EQ(board.Connected(0), c.line0Connected);
    board.Run(c.script);
    EXPECT_EQ(board.model.CutCells(), Cells(c.markedCut));
    board.Run("u");
    // The marks belong to the gesture, so none may remain once the cut has been applied.
    EXPECT_TRUE(board.model.CutCells().empty());
    EXPECT_EQ(board.Line(0), Cells(c.line0After));
    EXPECT_EQ(board.Connected(0), c.line0ConnectedAfter);
}

// A connected line loses its shorter side, the crossing included. At (2,5) that is the target's
// side, so (2,5) and (2,6) go. Crossing at (2,2) and then (2,3) cuts from the start up to the
// farther one. An open line has no second dot to hang from, so all from (2,2) to its tip goes.
// Stepping back off the line takes the marks away, and the release then changes nothing.
INSTANTIATE_TEST_SUITE_P(Board, CutTest,
                         ::testing::Values(
                             // Connected, crossed at index 2: the side towards the start dot goes,
                             // and what is left hangs from the former target dot.
                             CutCase{"ConnectedCrossedNearItsStart", true, "d1,2 m2,2", "2,1 2,2",
                                     "2,7 2,6 2,5 2,4 2,3 2,0", false},
                             CutCase{"ConnectedCrossedNearItsTarget", true, "d1,5 m2,5", "2,5 2,6",
                                     "2,0 2,1 2,2 2,3 2,4 2,7", false},
                             CutCase{"ConnectedCrossedTwiceCutsToTheFarCrossing", true,
                                     "d1,2 m2,2 m2,3", "2,1 2,2 2,3", "2,7 2,6 2,5 2,4 2,0", false},
                             CutCase{"UnconnectedLosesEverythingPastTheCrossing", false,
                                     "d1,2 m2,2", "2,2 2,3 2,4 2,5 2,6", "2,0 2,1 3,7", false},
                             CutCase{"WithdrawingRemovesTheMarks", true, "d1,2 m2,2 m1,2", "",
                                     "2,0 2,1 2,2 2,3 2,4 2,5 2,6 2,7", true},
                             CutCase{"WithdrawingTheWholeLineRemovesTheMarks", false,
                                     "d1,2 m2,2 m2,3 m1,2", "", "2,0 2,1 2,2 2,3 2,4 2,5 2,6 3,7",
                                     false}),
                         [](const auto& info) { return info.param.name; });

TEST(LineModelTest, CrossedLineKeepsItsCellsWhileTheCrossingLineHoldsThem) {
    Board board(test::Crossing4x8());
    board.Run(kDrawLine0);
    board.Run("d1,2 m2,2 u");
    EXPECT_EQ(board.Line(1), Cells("1,2 2,2 0,0"));
    // The shared cell now belongs to line 1 alone.
    EXPECT_EQ(board.model.cell(CellPos(2, 2)).lineIndex, 1);
    EXPECT_EQ(board.model.cell(CellPos(2, 1)).lineIndex, -1);
}

TEST(LineModelTest, StepsOntoAnotherLineAreReportedEachTime) {
    Board board(test::Crossing4x8());
    board.Run(kDrawLine0);
    board.Run("d1,2 m2,2 m2,3 m1,3");
    EXPECT_EQ(board.broken, (std::vector<int>{0, 0}));
}

// --- release: moves and undo -----------------------------------------------------------------

struct MoveCase {
    const char* name;
    std::string level;
    const char* script;
    // The count after the whole script, expected in the model and in the save record alike.
    int moves;
    const char* undoneLine0;  // line 0 after one undo ("" when there is nothing to undo)
};

// Printed in test names and failures instead of the raw bytes of the case.
void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << c.name;
}

class MoveTest : public ::testing::TestWithParam<MoveCase> {};

// Runs the gestures, compares the model with its save record and then tries to undo twice.
TEST_P(MoveTest, CountsMovesAndKeepsOneUndoStep) {
    const auto& c = GetParam();
    Board board(c.level);
    board.Run(c.script);
    EXPECT_EQ(board.model.NumMoves(), c.moves);
    EXPECT_EQ(board.record.numMoves, c.moves);
    // The record holds every line as drawn (a line redrawn the other way round may keep its
    // recorded order).
    const auto current = board.model.GetPlacedLineSegmentCellPositions();
    // SameLine accepts a line in either direction, which a plain comparison would not.
    for (size_t i = 0; i < current.size(); ++i)
        EXPECT_TRUE(LineModel::SameLine((*board.record.placedLineSegments)[i], current[i])) << i;
    // The empty text doubles as the sign that no undo is expected.
    const bool canUndo = std::string(c.undoneLine0).size() > 0;
    // Stops the test on a mismatch, because the undo below would make no sense in the wrong state.
    ASSERT_EQ(board.model.CanUndo(), canUndo);
    if (!canUndo) return;
    EXPECT_TRUE(board.model.UndoLastMove());
    EXPECT_EQ(board.Line(0), Cells(c.undoneLine0));
    EXPECT_FALSE(board.model.CanUndo());
    EXPECT_FALSE(board.model.UndoLastMove());  // one step only
}

INSTANTIATE_TEST_SUITE_P(
    Board, MoveTest,
    ::testing::Values(
        MoveCase{"NothingChanged", test::OneLine3x3(), "d0,0 u d0,1 u", 0, ""},
        MoveCase{"OneLine", test::OneLine3x3(), "d0,0 m0,1 u", 1, "0,0 2,2"},
        MoveCase{"SameLineTwiceIsOneMove", test::OneLine3x3(), "d0,0 m0,1 u d0,1 m0,2 u", 1,
                 "0,0 0,1 2,2"},
        MoveCase{"AnotherLineIsAnotherMove", test::Crossing4x8(), "d2,0 m2,1 u d1,2 m1,3 u", 2,
                 "2,0 2,1 2,7"},
        MoveCase{"BackToTheFirstLineCountsAgain", test::Crossing4x8(),
                 "d2,0 m2,1 u d1,2 m1,3 u d2,1 m2,2 u", 3, "2,0 2,1 2,7"},
        // The same cells drawn from the other dot: nothing changed, the undo step stays.
        MoveCase{"ReversedLineCountsNothing", test::OneLine3x3(),
                 "d0,0 m0,1 m0,2 m1,2 m2,2 u d2,2 m1,2 m0,2 m0,1 m0,0 u", 1, "0,0 2,2"},
        MoveCase{"CuttingAnotherLineIsOneMove", test::Crossing4x8(), "d2,0 m2,6 m2,7 u d1,2 m2,2 u",
                 2, "2,0 2,1 2,2 2,3 2,4 2,5 2,6 2,7"}),
    [](const auto& info) { return info.param.name; });

TEST(LineModelTest, UndoRestoresMovesAndTheLastChangedLine) {
    Board board(test::Crossing4x8());
    board.Run("d2,0 m2,1 u d1,2 m1,3 u");
    ASSERT_EQ(board.model.NumMoves(), 2);
    // Undo brings back three things together: the lines, the move count and the index of the line
    // changed last.
    ASSERT_TRUE(board.model.UndoLastMove());
    EXPECT_EQ(board.model.NumMoves(), 1);
    EXPECT_EQ(board.model.lastChangedLineIndex(), 0);
    EXPECT_EQ(board.Line(1), Cells("1,2 0,0"));
    // Line 0 was the last change before the undone one: extending it is no new move.
    board.Run("d2,1 m2,2 u");
    EXPECT_EQ(board.model.NumMoves(), 1);
}

// --- completion, fill and counters ---------------------------------------------------------

TEST(LineModelTest, FillTipWhenAllLinesJoinButCellsStayEmpty) {
    Board board(test::TwoLines3x3());
    board.Run("d0,0 m1,0 m2,0 u d0,2 m1,2 m2,2 m2,1 u");
    EXPECT_EQ(board.model.LinesText(), "2/2");
    EXPECT_EQ(board.model.CheckLevelComplete(), LineModel::Completion::BoardNotFull);
    EXPECT_EQ(board.model.FillText(), "60%");  // 3 of 5 cells
    board.Run("d0,0 m0,1 m1,1 m1,0 m2,0 u");
    EXPECT_EQ(board.model.CheckLevelComplete(), LineModel::Completion::Complete);
    EXPECT_EQ(board.model.FillText(), "100%");
}

TEST(LineModelTest, CompletionNeedsEveryLineConnected) {
    Board board(test::TwoLines3x3());
    // On a fresh board the lines are open and the cells empty. The open lines decide the answer,
    // and BoardNotFull is kept for boards whose lines are all joined.
    EXPECT_EQ(board.model.CheckLevelComplete(), LineModel::Completion::LinesOpen);
    // The pointer stops at (2,2) and doesn't enter the dot (2,1). The release still joins the
    // line, because the two cells are neighbours.
    board.Run("d0,0 m0,1 m1,1 m1,0 m2,0 u d0,2 m1,2 m2,2 u");
    EXPECT_EQ(board.model.LinesText(), "2/2");  // (2,2) touches the target dot: connected
    EXPECT_EQ(board.model.CheckLevelComplete(), LineModel::Completion::Complete);
}

// Drawn and total count the cells between the dots; the dots themselves are left out.
struct FillCase {
    int drawn;
    int total;
    const char* text;
};

// Printed in test names and failures instead of the raw bytes of the case.
void PrintTo(const FillCase& c, std::ostream* os) {
    *os << c.drawn << " of " << c.total;
}

class FillTest : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillTest, RoundsUpToNinetyNineAndDownAbove) {
    const auto& c = GetParam();
    EXPECT_EQ(LineModel::FillPercentText(c.drawn, c.total), c.text) << c.drawn << "/" << c.total;
}

// Rounding up lets the first cell show at once: 2 of 500 is 0.4 and reads 1%, and 1 of 3 reads
// 34%. Above 99 it turns round, so 199 of 200, which is 99.5, stays at 99%. The text thus reaches
// 100% only when nothing is left to fill.
INSTANTIATE_TEST_SUITE_P(Board, FillTest,
                         ::testing::Values(FillCase{0, 5, "0%"}, FillCase{2, 500, "1%"},
                                           FillCase{1, 3, "34%"}, FillCase{99, 100, "99%"},
                                           FillCase{199, 200, "99%"}, FillCase{995, 1000, "99%"},
                                           FillCase{1, 1, "100%"},
                                           // Nothing to fill: full, not a division by zero.
                                           FillCase{0, 0, "100%"}));

TEST(LineModelTest, LevelWithNothingToFillShowsFullAtOnce) {
    // Two lines of adjacent dots cover the whole board.
    Board board(LevelText(2, 2, Open(2, 2), {{0, 0, 0, 1}, {1, 0, 1, 1}}));
    EXPECT_EQ(board.model.totalBlankCells(), 0);
    EXPECT_EQ(board.model.FillText(), "100%");
}

// --- hints and reset -------------------------------------------------------------------------

TEST(LineModelTest, HintChoosesOnlyAmongUnconnectedLines) {
    // Gathers the answers of all seeds. Any wrong choice, -1 included, would stay in the set and
    // fail the comparison.
    std::set<int> chosen;
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        // A new board for each seed, because a hint connects the line it picks and would narrow
        // the next choice.
        Board board(test::Crossing4x8());
        board.Run(kDrawLine0);
        engine::Random random(seed);
        chosen.insert(board.model.ShowHint(random));
    }
    EXPECT_EQ(chosen, (std::set<int>{1, 2}));
}

TEST(LineModelTest, HintOnAFullBoardRelaysAnyLineCuttingOthersAndCountsAMove) {
    std::map<int, int> seen;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        Board board(test::TwoLines3x3());
        board.Run("d0,0 m1,0 m2,0 u d0,2 m1,2 m1,1 m2,1 u");
        ASSERT_EQ(board.model.GetConnectedLinesNum(), 2);
        engine::Random random(seed);
        const int line = board.model.ShowHint(random);
        ++seen[line];
        // Two drawn lines and the hint make three moves.
        EXPECT_EQ(board.model.NumMoves(), 3);
        EXPECT_EQ(board.record.hintLineIndices, std::vector<int>{line});
        if (line == 0) {
            EXPECT_EQ(board.Line(0), Cells("0,0 0,1 1,1 1,0 2,0"));
            EXPECT_EQ(board.Line(1), Cells("0,2 1,2 2,1"));  // cut at (1,1), that cell included
            EXPECT_FALSE(board.Connected(1));
        } else {
            EXPECT_EQ(board.Line(1), Cells("0,2 1,2 2,2 2,1"));
            EXPECT_EQ(board.Line(0), Cells("0,0 1,0 2,0"));
        }
        EXPECT_TRUE(board.Connected(line));
        // The hint is one undo step.
        ASSERT_TRUE(board.model.UndoLastMove());
        EXPECT_EQ(board.Line(1), Cells("0,2 1,2 1,1 2,1"));
        EXPECT_EQ(board.model.NumMoves(), 2);
    }
    // Counts over 40 fixed seeds show that the choice really varies and doesn't settle on one
    // line.
    EXPECT_GT(seen[0], 5);
    EXPECT_GT(seen[1], 5);
}

TEST(LineModelTest, HintLaysTheSolutionFromItsFirstPosition) {
    Board board(test::OneLine3x3());
    // Draws from the far dot first, so the line is stored the other way round when the hint
    // arrives.
    board.Run("d2,2 m2,1 u");
    engine::Random random(7);
    ASSERT_EQ(board.model.ShowHint(random), 0);
    // The hint replaces the drawn part instead of extending it, and the line runs from the first
    // position of the solution again. Its nine positions cover the whole 3 by 3 board, which
    // completes the level.
    EXPECT_EQ(board.Line(0), Cells("0,0 0,1 0,2 1,2 1,1 1,0 2,0 2,1 2,2"));
    EXPECT_EQ(board.model.CheckLevelComplete(), LineModel::Completion::Complete);
}

TEST(LineModelTest, ResetAfterHintsKeepsTheirMovesAndDisablesUndo) {
    Board board(test::Crossing4x8());
    engine::Random random(3);
    // Two hints count two moves, and the gesture after them is the player's own.
    board.model.ShowHint(random);
    board.model.ShowHint(random);
    board.Run("d2,0 m2,1 u");
    ASSERT_TRUE(board.model.ResetBoard());
    // Reset drops the drawn move and keeps the two hints in the count, so hints can't be wiped out
    // by starting over.
    EXPECT_EQ(board.model.NumMoves(), 2);
    EXPECT_FALSE(board.model.CanUndo());
    EXPECT_EQ(board.model.lastChangedLineIndex(), -1);
    EXPECT_EQ(board.record.hintLineIndices.size(), 2u);
    // Two positions a line means that only the dots are left, on the lines that the hints had laid
    // too.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(board.model.placedLines()[i].Count(), 2);
    // The record must be reset with the model, or the old lines would come back at the next
    // set-up.
    EXPECT_EQ(*board.record.placedLineSegments, board.model.GetPlacedLineSegmentCellPositions());
}

TEST(LineModelTest, HintUndoAndResetWaitWhileAGestureRuns) {
    Board board(test::OneLine3x3());
    // The first gesture leaves an undo step and the second is still held. The refused undo is
    // therefore due to the running gesture and not to a lack of anything to undo.
    board.Run("d0,0 m0,1 u d0,1 m0,2");
    engine::Random random(1);
    EXPECT_EQ(board.model.ShowHint(random), -1);
    EXPECT_FALSE(board.model.UndoLastMove());
    EXPECT_FALSE(board.model.ResetBoard());
    // The release ends the gesture, and undo is available again.
    board.Run("u");
    EXPECT_TRUE(board.model.UndoLastMove());
}

// --- the guide level -------------------------------------------------------------------------

TEST(LineModelTest, GuideLevelAcceptsOnlyItsStartCellAndItsRow) {
    // The guide cell is the start dot of the only line, so a press has to begin there and moves
    // have to stay in row 0.
    Board board(test::OneLine3x3(), CellPos(0, 0));
    board.Run("d1,1");
    EXPECT_FALSE(board.model.isPointerActive());
    // The refused press is released first, so the next one is tested as a gesture of its own.
    board.Run("u d2,2");  // the other dot is not the start cell either
    EXPECT_FALSE(board.model.isPointerActive());
    board.Run("u d0,0");
    ASSERT_TRUE(board.model.isPointerActive());
    board.Run("m1,0");  // another row: ignored
    EXPECT_EQ(board.Line(0), Cells("0,0 2,2"));
    // The jump to (0,2) stays in the row and draws two cells. Leaving the board neither ends the
    // gesture nor changes the line, and (1,2) is in another row and ignored.
    board.Run("m0,2 m- m1,2");
    EXPECT_EQ(board.Line(0), Cells("0,0 0,1 0,2 2,2"));
    board.Run("u");
    EXPECT_EQ(board.model.NumMoves(), 1);
}

// --- set-up ----------------------------------------------------------------------------------

TEST(LineModelTest, RestoresARecordWithItsConnections) {
    LevelData level(engine::TextAsset::fromText(test::Crossing4x8()), "pack", 0);
    LevelSaveData record;
    // Three kinds of saved line: a full one stored from its far dot, one with a gap before its
    // target and one with just its dots.
    record.placedLineSegments = std::vector<std::vector<CellPos>>{
        Cells("2,7 2,6 2,5 2,4 2,3 2,2 2,1 2,0"), Cells("1,2 1,3 0,0"), Cells("0,7 1,5")};
    record.numMoves = 4;
    LineModel model;
    std::string error;
    ASSERT_TRUE(model.SetupLevel(level, record, error));
    // The saved direction is kept: the line starts at (2,7) although the level lists (2,0) first.
    EXPECT_EQ(model.placedLines()[0].Positions(), Cells("2,7 2,6 2,5 2,4 2,3 2,2 2,1 2,0"));
    EXPECT_TRUE(model.placedLines()[0].IsConnected());
    EXPECT_FALSE(model.placedLines()[1].IsConnected());  // (1,3) does not touch (0,0)
    // The gap is at the far end only. The start dot (1,2) touches the drawn cell (1,3), so that
    // end counts as connected.
    EXPECT_TRUE(model.placedLines()[1].EndCell1().isEndConnected);
    EXPECT_EQ(model.placedLines()[2].Positions(), Cells("0,7 1,5"));  // drawn from (0,7)
    EXPECT_EQ(model.MovesText(), "4");
    EXPECT_EQ(model.LinesText(), "1/3");
}

TEST(LineModelTest, ARecordThatDoesNotFitTheLevelStartsAfresh) {
    engine::setLogCapture(true);
    LevelData level(engine::TextAsset::fromText(test::OneLine3x3()), "pack", 0);
    LevelSaveData record;
    // (5,5) lies outside the 3 by 3 board, so the saved line can't belong to this level.
    record.placedLineSegments = std::vector<std::vector<CellPos>>{Cells("0,0 5,5 2,2")};
    LineModel model;
    std::string error;
    // A bad record is no bad level: set-up succeeds and starts with empty lines.
    ASSERT_TRUE(model.SetupLevel(level, record, error));
    EXPECT_EQ(model.placedLines()[0].Positions(), Cells("0,0 2,2"));
    // The fresh lines are written back over the saved ones, so the misfit doesn't return the next
    // time.
    EXPECT_EQ(*record.placedLineSegments, model.GetPlacedLineSegmentCellPositions());
    EXPECT_TRUE(engine::logContains("do not fit the level"));
    engine::setLogCapture(false);
}

struct BadLevelCase {
    const char* name;
    std::string text;
    // A part of the error message, enough to tell which check refused the level.
    const char* reason;
};

// Printed in test names and failures instead of the raw bytes of the case.
void PrintTo(const BadLevelCase& c, std::ostream* os) {
    *os << c.name;
}

class BadLevelTest : public ::testing::TestWithParam<BadLevelCase> {};

// After a refused level the model must stay usable as an empty board: presses are not accepted and
// a hint answers -1, without touching lines that don't exist.
TEST_P(BadLevelTest, SetUpFailsWithAnEmptyBoard) {
    const auto& c = GetParam();
    LevelData level(engine::TextAsset::fromText(c.text), "pack", 0);
    LevelSaveData record;
    LineModel model;
    std::string error;
    EXPECT_FALSE(model.SetupLevel(level, record, error));
    // Searches for the fragment, so the rest of the message can change freely.
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    EXPECT_FALSE(model.HasLevel());
    EXPECT_FALSE(model.PointerDown(1, CellPos(0, 0)).accepted);
    engine::Random random(1);
    EXPECT_EQ(model.ShowHint(random), -1);
}

// Each level breaks one rule and is otherwise as small as possible. The text without a line feed
// has no content, so it reads as a board of size 0 and fails the same check as the one with 41
// rows. In CellOnTwoPaths the second line ends on (0,0), the first line's dot. PathJumps goes from
// (0,0) to (0,2) and skips (0,1).
INSTANTIATE_TEST_SUITE_P(
    Board, BadLevelTest,
    ::testing::Values(
        BadLevelCase{"NoContent", "just an id", "board size"},
        BadLevelCase{"RowsDoNotMatchCells", LevelText(3, 2, Open(2, 2), {{0, 0, 0, 1}}),
                     "one row per"},
        BadLevelCase{"UnknownCellKind", LevelText(1, 2, {{0, 7}}, {{0, 0, 0, 1}}), "cell kind 7"},
        BadLevelCase{"NoLines", LevelText(1, 2, Open(1, 2), {}), "no lines"},
        BadLevelCase{"OneEndedLine", LevelText(1, 2, Open(1, 2), {{0, 0}}), "fewer than two"},
        BadLevelCase{"OffTheBoard", LevelText(1, 2, Open(1, 2), {{0, 0, 0, 1, 0, 2}}),
                     "leaves the board"},
        BadLevelCase{"DotOnABlock", LevelText(1, 2, {{0, 1}}, {{0, 0, 0, 1}}), "closed cell"},
        BadLevelCase{"CellOnTwoPaths", LevelText(2, 2, Open(2, 2), {{0, 0, 0, 1}, {1, 0, 0, 0}}),
                     "second time"},
        BadLevelCase{"PathJumps", LevelText(1, 3, Open(1, 3), {{0, 0, 0, 2}}), "jumps"},
        BadLevelCase{"TooLarge", LevelText(41, 1, Open(41, 1), {{0, 0, 1, 0}}), "board size"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
