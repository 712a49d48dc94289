// The board's look beyond the line rules: sizes taken from the cell, the mark along the lines of
// colours that carry one, the colour-blind letters, the pulse of empty cells and the win's wave.

#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "tests/game/BoardView.h"

using namespace lumo;
using lumo::test::LevelText;
using lumo::test::Open;

namespace {

class BoardLookTest : public test::BoardViewFixture {};

// Size of a child of a view's piece, as a share of the cell.
float Share(GridCell& view, const std::string& piece, const std::string& child, bool width) {
    engine::GameObject* object = view.Part(piece)->findChild(child);
    EXPECT_NE(object, nullptr) << piece << "/" << child;
    if (!object) return 0.0f;
    const engine::Vec2 size = object->rect().sizeDelta;
    return (width ? size.x : size.y) / GridCell::kSize;
}

TEST_F(BoardLookTest, DotsAndLinesAreSizedFromTheCell) {
    ASSERT_TRUE(Load(test::TwoLines3x3()));
    GridCell& view = View(0, 0);
    EXPECT_GE(Share(view, "endUnConnected", "dot", true), 0.6f);
    EXPECT_GE(Share(view, "endRight", "dot", true), 0.6f);
    EXPECT_GE(Share(view, "straightVertical", "bar", true), 0.35f);
    EXPECT_GE(Share(view, "straightHorizontal", "bar", false), 0.35f);
    EXPECT_GE(Share(view, "cornerTopLeft", "top", true), 0.35f);
    EXPECT_GE(Share(view, "unconnectedLeft", "left", false), 0.35f);
}

TEST_F(BoardLookTest, AMarkedColourCarriesItsMarkAlongTheLine) {
    // Line 0 plain, line 1 with a centre mark.
    grid->lineMarks = {DotMark::None, DotMark::Centre};
    ASSERT_TRUE(Load(LevelText(2, 3, Open(2, 3), {{0, 0, 0, 1, 0, 2}, {1, 0, 1, 1, 1, 2}})));
    Run("d0,0 m0,1 u d1,0 m1,1 u");
    // Whether the piece a view shows draws the centre mark.
    auto markShown = [&](int r, int c) {
        int shown = 0;
        for (int p = 0; p < GridCell::kPieceCount; ++p) {
            const auto piece = static_cast<GridCell::Piece>(p);
            if (!View(r, c).IsShown(piece)) continue;
            engine::GameObject* mark =
                View(r, c).Part(GridCell::PieceName(piece))->findChild("markCentre");
            if (mark && mark->activeInHierarchy()) ++shown;
        }
        return shown == 1;
    };
    EXPECT_TRUE(markShown(1, 1));  // a drawn cell of line 1
    EXPECT_TRUE(markShown(1, 0));  // its dot
    EXPECT_FALSE(markShown(0, 1));
    EXPECT_FALSE(markShown(0, 0));
    // With the colour-blind letters the dot shows its letter instead; the line keeps its mark.
    grid->SetDotLabels(true);
    EXPECT_FALSE(markShown(1, 0));
    EXPECT_TRUE(markShown(1, 1));
}

TEST_F(BoardLookTest, ColourBlindModeWritesALetterOnEveryDotOnly) {
    ASSERT_TRUE(Load(LevelText(2, 3, Open(2, 3), {{0, 0, 0, 1, 0, 2}, {1, 0, 1, 1, 1, 2}})));
    Run("d0,0 m0,1 u");
    auto label = [&](int r, int c) {
        engine::GameObject* object = View(r, c).Part("label");
        auto* text = object ? object->getComponent<engine::Text>() : nullptr;
        return object && object->activeInHierarchy() && text ? text->text : std::string();
    };
    EXPECT_EQ(label(0, 0), "");
    grid->SetDotLabels(true);
    EXPECT_EQ(label(0, 0), "A");
    EXPECT_EQ(label(0, 2), "A");
    EXPECT_EQ(label(1, 0), "B");
    EXPECT_EQ(label(1, 2), "B");
    EXPECT_EQ(label(0, 1), "");  // a drawn cell, not a dot
    EXPECT_EQ(label(1, 1), "");  // an empty cell
    // Turning it on plays no connect sound again.
    Sounds().clear();
    grid->SetDotLabels(false);
    EXPECT_EQ(label(0, 0), "");
    EXPECT_TRUE(Sounds().empty());
}

TEST_F(BoardLookTest, EmptyCellsPulseWhenEveryLineIsJoinedButTheBoardIsNotFull) {
    ASSERT_TRUE(Load(test::TwoLines3x3()));
    Run("d0,0 m1,0 m2,0 u");
    EXPECT_FALSE(View(1, 1).IsPulsing());
    Run("d0,2 m1,2 m2,2 m2,1 u");
    ASSERT_TRUE(grid->IsFillTipShown());
    EXPECT_TRUE(View(0, 1).IsPulsing());
    EXPECT_TRUE(View(1, 1).IsPulsing());
    EXPECT_FALSE(View(1, 0).IsPulsing());
    EXPECT_FALSE(View(2, 1).IsPulsing());
    seconds(1.2);
    EXPECT_FALSE(View(0, 1).IsPulsing());
}

TEST_F(BoardLookTest, TheWinWaveReachesEveryOpenCellInTurn) {
    // (0,0) blank: it takes no part.
    ASSERT_TRUE(Load(LevelText(2, 3, {{2, 0, 0}, {0, 0, 0}}, {{0, 1, 0, 2, 1, 2, 1, 1, 1, 0}})));
    grid->CelebrateWin();
    EXPECT_FALSE(View(0, 0).IsPulsing());
    EXPECT_TRUE(View(0, 1).IsPulsing());
    EXPECT_TRUE(View(1, 2).IsPulsing());
    seconds(1.0);
    for (int c = 1; c < 3; ++c) EXPECT_FALSE(View(0, c).IsPulsing());
}

}  // namespace
