// The board view: pointer mapping, the cell views' static look, the painted line pieces, cuts,
// lights and the connect sound, driven through the engine's pointer input.

#include <gtest/gtest.h>

#include <ostream>

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "tests/game/BoardView.h"

using namespace lumo;
using lumo::test::Cells;
using lumo::test::LevelText;
using lumo::test::Open;
using Piece = GridCell::Piece;

namespace {

// Both suites in this file use the same fixture: this empty subclass serves the plain tests, and
// PieceTest further down adds a parameter to it.
class GridViewTest : public test::BoardViewFixture {};

// The only piece a view shows, or -1 (none) / -2 (several).
int OnlyPiece(const GridCell& view) {
    // Starts at -1, takes the index of the first shown piece and drops to -2 at the second. It
    // can't climb back from -2, so three shown pieces also read as several.
    int found = -1;
    for (int p = 0; p < GridCell::kPieceCount; ++p) {
        const bool shown = view.Part(GridCell::PieceName(static_cast<Piece>(p)))->activeSelf();
        // The part's active flag and the view's own answer have to agree for every piece. A
        // mismatch is reported under the piece's name and the loop goes on.
        EXPECT_EQ(shown, view.IsShown(static_cast<Piece>(p)))
            << GridCell::PieceName(static_cast<Piece>(p));
        if (shown) found = found == -1 ? p : -2;
    }
    return found;
}

// Takes the result of OnlyPiece as well as an expected piece, so that failures print names. The
// two negative codes are handled before the cast because they aren't values of Piece.
std::string Name(int piece) {
    return piece == -1   ? "none"
           : piece == -2 ? "several"
                         : GridCell::PieceName(static_cast<Piece>(piece));
}

TEST_F(GridViewTest, PointerPositionsMapToCells) {
    ASSERT_TRUE(Load(test::Crossing4x8()));
    // The 8 columns set the size, not the 4 rows, which would leave room for cells twice as large.
    const float s = grid->currentCellSize();
    // The outline's band lies around the cells, inside the 900-unit area.
    EXPECT_FLOAT_EQ(s, (900.0f - 2 * GameGrid::kFrameWidth) / 8.0f);
    // The first cell, the last cell and one inside: an error that grows with the row or column
    // shows at (3,7) even when (0,0) is right.
    for (const CellPos cell : {CellPos(0, 0), CellPos(3, 7), CellPos(2, 5)}) {
        EXPECT_EQ(grid->PointerToCell(grid->CellCenter(cell)), cell);
        // Just inside the cell's top-left corner.
        const engine::Vec2 corner = grid->CellCenter(cell) + engine::Vec2{-s / 2 + 1, s / 2 - 1};
        // At 110 units a cell the point lies 54 units left of the centre and 54 above it. A
        // mapping that is off by more than a unit to the left or upwards lands in another cell,
        // which the centre alone would not reveal.
        EXPECT_EQ(grid->PointerToCell(corner), cell);
    }
    // CellCenter also works for positions outside the board. A point there has to give no cell
    // instead of being clamped to the nearest edge cell.
    EXPECT_EQ(grid->PointerToCell(grid->CellCenter(CellPos(-1, 0))), std::nullopt);
    EXPECT_EQ(grid->PointerToCell(grid->CellCenter(CellPos(4, 0))), std::nullopt);
    EXPECT_EQ(grid->PointerToCell(grid->CellCenter(CellPos(0, 8))), std::nullopt);
    // Rows count down from the top of the board.
    EXPECT_GT(grid->CellCenter(CellPos(0, 0)).y, grid->CellCenter(CellPos(3, 0)).y);
}

TEST_F(GridViewTest, StaticLookFollowsBlankNeighbours) {
    // (0,0) blank, (1,2) block.
    ASSERT_TRUE(Load(LevelText(2, 3, {{2, 0, 0}, {0, 0, 1}}, {{0, 1, 0, 2}, {1, 0, 1, 1}})));
    // Reads the active flag of a named part, so the checks below can be read as row, column and
    // part.
    auto shown = [&](int r, int c, const char* part) {
        return View(r, c).Part(part)->activeSelf();
    };
    // A blank cell shows nothing of its own, not even a border on the board's edge. The neighbours
    // draw the outline around it.
    EXPECT_FALSE(shown(0, 0, "background"));
    EXPECT_FALSE(shown(0, 0, "topBorder"));
    EXPECT_TRUE(shown(0, 1, "background"));
    EXPECT_TRUE(shown(0, 1, "topBorder"));
    EXPECT_TRUE(shown(0, 1, "leftBorder"));  // its left neighbour is blank
    EXPECT_TRUE(shown(0, 1, "topLeftCorner"));
    // A side has either a border or a grid line. The top of (0,1) is the board's edge, so it gets
    // the border and no line.
    EXPECT_FALSE(shown(0, 1, "topLine"));
    // The right neighbour (0,2) is an open cell, so this side gets the thin line and, as checked
    // next, no border.
    EXPECT_TRUE(shown(0, 1, "rightLine"));
    EXPECT_FALSE(shown(0, 1, "rightBorder"));
    // Above and to the right of (0,2) the board ends, which makes a corner. Below it lies the
    // block (1,2), which still counts as board, so there is no corner at the bottom.
    EXPECT_TRUE(shown(0, 2, "topRightCorner"));
    EXPECT_FALSE(shown(0, 2, "bottomRightCorner"));
    EXPECT_TRUE(shown(1, 1, "topLine"));
    EXPECT_TRUE(shown(1, 1, "bottomBorder"));
    EXPECT_TRUE(shown(1, 2, "block"));
    // A block keeps its background, unlike a blank cell: it is closed to lines but still part of
    // the board's shape.
    EXPECT_TRUE(shown(1, 2, "background"));
    EXPECT_FALSE(shown(1, 1, "block"));
    EXPECT_FALSE(shown(1, 1, "hint"));
    EXPECT_FALSE(shown(1, 1, "lightBall"));
}

// One case loads a level, runs a script and names the single piece that a cell must then show. The
// name also becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct PieceCase {
    const char* name;
    std::string level;
    const char* script;
    CellPos cell;
    int piece;  // -1: no piece
};

// Printed in test names and failures instead of the raw bytes of the case.
void PrintTo(const PieceCase& c, std::ostream* os) {
    *os << c.name;
}

// The fixture is already a gtest test class, so the parameter comes from WithParamInterface.
// TestWithParam would bring in the Test base a second time.
class PieceTest : public test::BoardViewFixture, public ::testing::WithParamInterface<PieceCase> {};

TEST_P(PieceTest, CellShowsItsPiece) {
    const auto& c = GetParam();
    ASSERT_TRUE(Load(c.level));
    // Most scripts end without a release, so the piece is checked while the line is still held. An
    // empty script leaves the board as loaded.
    Run(c.script);
    EXPECT_EQ(Name(OnlyPiece(View(c.cell.row, c.cell.col))), Name(c.piece)) << c.script;
}

const char* kBend = "d0,0 m0,1 m1,1 m1,2";  // right, down, right: still open
// Goes along the top row and down the right column into the target dot (2,2). The line is
// connected although the middle and the left of the board stay empty.
const char* kFull = "d0,0 m0,1 m0,2 m1,2 m2,2";
const char* kCrossed = "d2,0 m2,6 m2,7 u d1,2 m2,2";  // line 1 crossing line 0, held

// A piece is named after the sides it opens to. On kBend, (0,1) is entered from the left and left
// downwards, which gives cornerBottomLeft, and the tip (1,2) has a neighbour only on its left.
INSTANTIATE_TEST_SUITE_P(
    Board, PieceTest,
    ::testing::Values(
        PieceCase{"UntouchedDot", test::OneLine3x3(), "", {0, 0}, Piece::endUnConnected},
        PieceCase{
            "StartDotTowardsItsFirstCell", test::OneLine3x3(), kBend, {0, 0}, Piece::endRight},
        PieceCase{"LeftThenDown", test::OneLine3x3(), kBend, {0, 1}, Piece::cornerBottomLeft},
        PieceCase{"AboveThenRight", test::OneLine3x3(), kBend, {1, 1}, Piece::cornerTopRight},
        PieceCase{"OpenTipIsAStub", test::OneLine3x3(), kBend, {1, 2}, Piece::unconnectedLeft},
        PieceCase{"OpenTargetDot", test::OneLine3x3(), kBend, {2, 2}, Piece::endUnConnected},
        PieceCase{"Horizontal", test::OneLine3x3(), "d0,0 m0,2", {0, 1}, Piece::straightHorizontal},
        PieceCase{"Vertical", test::OneLine3x3(), kFull, {1, 2}, Piece::straightVertical},
        PieceCase{"ConnectedTargetDot", test::OneLine3x3(), kFull, {2, 2}, Piece::endTop},
        PieceCase{"EmptyCell", test::OneLine3x3(), kBend, {2, 0}, -1},
        // Cuts: the crossed cells vanish, a dot next to a cut cell shows no connection, the cell
        // after the cut is a stub, and the shared cell shows the crossing line.
        PieceCase{"CutCellShowsNothing", test::Crossing4x8(), kCrossed, {2, 1}, -1},
        PieceCase{
            "DotBesideACutCell", test::Crossing4x8(), kCrossed, {2, 0}, Piece::endUnConnected},
        PieceCase{
            "CellAfterTheCut", test::Crossing4x8(), kCrossed, {2, 3}, Piece::unconnectedRight},
        PieceCase{"SharedCellShowsTheCrossingLine",
                  test::Crossing4x8(),
                  kCrossed,
                  {2, 2},
                  Piece::unconnectedTop}),
    [](const auto& info) { return info.param.name; });

TEST_F(GridViewTest, SharedCellTakesTheCrossingLinesColourAndKeepsThePlacedBackground) {
    ASSERT_TRUE(Load(test::Crossing4x8()));
    Run(kCrossed);
    EXPECT_EQ(View(2, 2).activeColor(), grid->GetLineColor(1));
    EXPECT_TRUE(View(2, 1).IsPlacedShown());   // line 0 is not the active line
    EXPECT_FALSE(View(1, 2).IsPlacedShown());  // the active line has no placed background
    Run("u");
    EXPECT_FALSE(View(2, 1).IsPlacedShown());
    EXPECT_EQ(Name(OnlyPiece(View(2, 1))), "none");
    EXPECT_TRUE(View(1, 2).IsPlacedShown());
}

TEST_F(GridViewTest, ACellAfterAGapIsAStubTowardsItsNextCell) {
    // Set up by hand instead of through Load, because the saved line has to be in the record
    // before SetupLevel reads it.
    level = std::make_unique<LevelData>(engine::TextAsset::fromText(test::OneLine3x3()), "pack", 0);
    record = std::make_unique<LevelSaveData>();
    // The drawn cell does not touch the start dot (what a cut near the start leaves).
    record->placedLineSegments = std::vector<std::vector<CellPos>>{Cells("0,0 1,2 2,2")};
    ASSERT_TRUE(grid->SetupLevel(*level, *record));
    // From (0,0) to (1,2) is no single step, so the cell has no connection on that side. It does
    // touch (2,2) below it, so the stub points down and that dot shows endTop in return.
    EXPECT_EQ(Name(OnlyPiece(View(1, 2))), "unconnectedBottom");
    EXPECT_EQ(Name(OnlyPiece(View(0, 0))), "endUnConnected");
    EXPECT_EQ(Name(OnlyPiece(View(2, 2))), "endTop");
}

TEST_F(GridViewTest, ConnectingLightsBothDotsAndPlaysOneSound) {
    ASSERT_TRUE(Load(test::OneLine3x3()));
    // The tip (1,2) already touches the target dot, yet nothing sounds or lights until the pointer
    // reaches the dot itself.
    Run("d0,0 m0,1 m0,2 m1,2");
    EXPECT_TRUE(Sounds().empty());
    EXPECT_FALSE(View(0, 0).IsLightShown());
    Run("m2,2");
    EXPECT_EQ(Sounds(), std::vector<std::string>{"connect_0"});
    EXPECT_TRUE(View(0, 0).IsLightShown());
    EXPECT_TRUE(View(2, 2).IsLightShown());
    EXPECT_TRUE(View(2, 2).Part("lighting")->activeSelf());  // the flash
    // Neither drawing again nor the release may repeat the sound, since the line was connected
    // before them.
    grid->DrawLines();
    Run("u");
    grid->DrawLines();
    EXPECT_EQ(Sounds(), std::vector<std::string>{"connect_0"});
    // A second is enough for the flash to end. The light ball stays for as long as the line is
    // connected.
    seconds(1.0);
    EXPECT_FALSE(View(2, 2).Part("lighting")->activeSelf());
    EXPECT_TRUE(View(2, 2).Part("lightBall")->activeSelf());
}

TEST_F(GridViewTest, ConnectSoundsClimbAndWrapAround) {
    // Three sounds for four lines: the fourth connection wraps round to the first sound.
    audio->connects = {"a", "b", "c"};
    ASSERT_TRUE(Load(LevelText(
        4, 3, Open(4, 3),
        {{0, 0, 0, 1, 0, 2}, {1, 0, 1, 1, 1, 2}, {2, 0, 2, 1, 2, 2}, {3, 0, 3, 1, 3, 2}})));
    // A hint picks among the lines that are still open, so four calls connect four different
    // lines. The expected sounds hold whatever order the lines come in.
    for (int i = 0; i < 4; ++i) grid->ShowHint();
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"a", "b", "c", "a"}));
}

TEST_F(GridViewTest, RestoredConnectedLinesLightAtStartWithoutASound) {
    level = std::make_unique<LevelData>(engine::TextAsset::fromText(test::OneLine3x3()), "pack", 0);
    record = std::make_unique<LevelSaveData>();
    record->placedLineSegments = std::vector<std::vector<CellPos>>{Cells("0,0 0,1 0,2 1,2 2,2")};
    ASSERT_TRUE(grid->SetupLevel(*level, *record));
    // SetupLevel restores the line but leaves its lights off. CheckLightBall is the step that
    // turns them on.
    EXPECT_FALSE(View(0, 0).IsLightShown());
    grid->CheckLightBall();
    EXPECT_TRUE(View(0, 0).IsLightShown());
    EXPECT_TRUE(View(2, 2).IsLightShown());
    // A line that was connected when the level was set up is no new connection, so drawing it
    // stays silent.
    grid->DrawLines();
    EXPECT_TRUE(Sounds().empty());
}

TEST_F(GridViewTest, PressingALineHidesItsLightsAndPulsesItsDots) {
    ASSERT_TRUE(Load(test::OneLine3x3()));
    Run(std::string(kFull) + " u");
    ASSERT_TRUE(View(0, 0).IsLightShown());
    // Pressing the connected line at (0,1) takes it up again, and both dots go dark although only
    // one side of the line is shortened.
    Run("d0,1");
    EXPECT_FALSE(View(0, 0).IsLightShown());
    EXPECT_FALSE(View(2, 2).IsLightShown());
    frames(14);  // a quarter second into the pulse
    EXPECT_NEAR(View(2, 2).Part("endUnConnected")->rect().scale.x, 1.24f, 0.02f);
    // The cursor object is shown for the length of the press and goes with the release.
    EXPECT_TRUE(grid->Cursor()->activeSelf());
    Run("u");
    EXPECT_FALSE(grid->Cursor()->activeSelf());
}

TEST_F(GridViewTest, CompletionCheckPutsOutTheLightsOfOpenLines) {
    ASSERT_TRUE(Load(test::Crossing4x8()));
    Run("d2,0 m2,6 m2,7 u");
    ASSERT_TRUE(View(2, 7).IsLightShown());
    Run("d1,2 m2,2 u");  // cuts line 0 open
    EXPECT_FALSE(View(2, 0).IsLightShown());
    EXPECT_FALSE(View(2, 7).IsLightShown());
}

TEST_F(GridViewTest, BrokenSoundOncePerCrossingInAGesture) {
    ASSERT_TRUE(Load(test::Crossing4x8()));
    Run("d2,0 m2,6 m2,7 u");
    Sounds().clear();
    Run("d1,2 m2,2 m2,3");  // two steps onto line 0: one sound
    EXPECT_EQ(Sounds(), std::vector<std::string>{"line_broken"});
    Run("m1,3 m1,2 m2,2");  // withdrawn, then crossed again
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"line_broken", "line_broken"}));
    Run("u d1,5 m2,5");  // a release forgets
    EXPECT_EQ(Sounds().size(), 3u);
}

TEST_F(GridViewTest, CompletionSendsTheEventWithTheMoves) {
    int fillTips = 0;
    grid->hooks.showFillTip = [&] { ++fillTips; };
    ASSERT_TRUE(Load(test::TwoLines3x3()));
    Run("d0,0 m1,0 m2,0 u d0,2 m1,2 m2,2 m2,1 u");
    EXPECT_TRUE(completed.empty());
    EXPECT_TRUE(grid->IsFillTipShown());
    EXPECT_EQ(fillTips, 1);
    EXPECT_EQ(grid->FillText(), "60%");
    EXPECT_EQ(grid->LinesText(), "2/2");
    Run("d0,0 m0,1 m1,1 m1,0 m2,0 u");
    EXPECT_EQ(completed, std::vector<int>{3});
    EXPECT_FALSE(grid->IsFillTipShown());
    EXPECT_EQ(grid->MovesText(), "3");
    EXPECT_EQ(grid->FillText(), "100%");
}

TEST_F(GridViewTest, UndoChecksTheBoardAgainSoTheFillTipGoesWithTheLineItOpens) {
    ASSERT_TRUE(Load(test::TwoLines3x3()));
    Run("d0,0 m1,0 m2,0 u d0,2 m1,2 m2,2 m2,1 u");
    ASSERT_TRUE(grid->IsFillTipShown());
    bool hidden = false;
    // Hooked up after the tip has appeared, so an earlier hide during set-up can't satisfy the
    // check.
    grid->hooks.hideFillTip = [&] { hidden = true; };
    grid->UndoLastMove();
    EXPECT_EQ(grid->LinesText(), "1/2");
    EXPECT_FALSE(grid->IsFillTipShown());
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(completed.empty());
}

TEST_F(GridViewTest, CompleteLevelIgnoresPresses) {
    bool complete = true;
    // The hook reads the local variable by reference, so changing it below takes effect without
    // loading the level again.
    grid->hooks.isLevelComplete = [&] { return complete; };
    ASSERT_TRUE(Load(test::OneLine3x3()));
    Run("d0,0 m0,1 u");
    EXPECT_EQ(grid->MovesText(), "0");
    complete = false;
    Run("d0,0 m0,1 u");
    EXPECT_EQ(grid->MovesText(), "1");
}

}  // namespace

namespace {

// The grid's corner on a whole output pixel (the renderer puts every rectangle's edges on
// pixels), and the outline drawn over the grid lines: no seam or notch on any window.
TEST_F(GridViewTest, TheGridStartsOnAPixelAndTheOutlineLiesOverTheGridLines) {
    ASSERT_TRUE(Load(test::Crossing4x8()));  // (900 - 20) / 8 = 110 units a cell
    engine::Engine& e = engine();
    const engine::Vec2 corner =
        grid->CellCenter(CellPos(0, 0)) +
        engine::Vec2{-grid->currentCellSize() / 2.0f, grid->currentCellSize() / 2.0f};
    // The outline's position has to be tested in output pixels, since a whole number of canvas
    // units can still fall between two pixels.
    const engine::Vec2 px =
        e.canvas().canvasToPixel(corner, e.renderer().width(), e.renderer().height());
    EXPECT_NEAR(px.x, std::round(px.x), 1e-3);
    EXPECT_NEAR(px.y, std::round(px.y), 1e-3);

    engine::GameObject& view = grid->CellView(CellPos(0, 0))->gameObject();
    // Siblings with a lower index are drawn first and end up underneath. All 16 pairs are checked,
    // because any line can meet a border at a cell's edge or corner.
    for (const char* line : {"topLine", "bottomLine", "leftLine", "rightLine"})
        for (const char* border : {"topBorder", "bottomBorder", "leftBorder", "rightBorder"})
            EXPECT_LT(view.findChild(line)->siblingIndex(), view.findChild(border)->siblingIndex())
                << line << " over " << border;
}

}  // namespace
