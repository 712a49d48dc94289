// The default line palette: colours far apart in a perceptual space in the order lines use them,
// bright enough on the dark board, and the marks that set apart the colours that repeat a hue.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "game/board/GameGrid.h"
#include "game/board/LinePalette.h"

using namespace lumo;

namespace {

// The board's cell background.
constexpr engine::Color kBoard = engine::Color::hex(0x151B25);

TEST(LinePalette, OkLabMatchesPublishedValues) {
    // Reference values of the OKLab definition.
    const OkLab white = ToOkLab(engine::Color::hex(0xFFFFFF));
    EXPECT_NEAR(white.L, 1.0, 1e-3);
    EXPECT_NEAR(white.a, 0.0, 1e-3);
    EXPECT_NEAR(white.b, 0.0, 1e-3);
    const OkLab red = ToOkLab(engine::Color::hex(0xFF0000));
    EXPECT_NEAR(red.L, 0.6280, 1e-3);
    EXPECT_NEAR(red.a, 0.2249, 1e-3);
    EXPECT_NEAR(red.b, 0.1258, 1e-3);
    const OkLab blue = ToOkLab(engine::Color::hex(0x0000FF));
    EXPECT_NEAR(blue.L, 0.4520, 1e-3);
    EXPECT_NEAR(blue.a, -0.0325, 1e-3);
    EXPECT_NEAR(blue.b, -0.3115, 1e-3);
    EXPECT_NEAR(OkLabDistance(engine::Color::hex(0x000000), engine::Color::hex(0xFFFFFF)), 1.0,
                1e-3);
}

TEST(LinePalette, FirstSixteenArePairwiseFarApart) {
    const auto colors = DefaultLineColors();
    ASSERT_GE(colors.size(), 16u);
    // Every prefix counts: a level of four lines gets the four most distinct colours.
    struct Prefix {
        size_t count;
        double minDistance;
    };
    for (const Prefix p : {Prefix{4, 0.25}, Prefix{8, 0.17}, Prefix{16, 0.15}}) {
        for (size_t i = 0; i < p.count; ++i)
            for (size_t j = i + 1; j < p.count; ++j)
                EXPECT_GE(OkLabDistance(colors[i], colors[j]), p.minDistance)
                    << "colours " << i << " and " << j << " within the first " << p.count;
    }
}

TEST(LinePalette, EveryColourIsDistinctAndStandsOutOnTheBoard) {
    const auto& palette = DefaultLinePalette();
    ASSERT_EQ(palette.size(), 32u);
    for (size_t i = 0; i < palette.size(); ++i) {
        EXPECT_GE(OkLabDistance(palette[i].color, kBoard), 0.3) << "colour " << i;
        // The board pairs dots by colour, so no two lines may share one.
        for (size_t j = i + 1; j < palette.size(); ++j)
            EXPECT_GE(OkLabDistance(palette[i].color, palette[j].color), 0.1)
                << "colours " << i << " and " << j;
    }
}

TEST(LinePalette, ColoursBeyondSixteenCarryAMark) {
    const auto& palette = DefaultLinePalette();
    std::set<int> marksUsed;
    for (size_t i = 0; i < palette.size(); ++i) {
        if (i < 16)
            EXPECT_EQ(palette[i].mark, DotMark::None) << "colour " << i;
        else
            EXPECT_NE(palette[i].mark, DotMark::None) << "colour " << i;
        marksUsed.insert(static_cast<int>(palette[i].mark));
    }
    EXPECT_GE(marksUsed.size(), 3u);
}

TEST(LinePalette, LineLabelsAreShortAndUnique) {
    std::set<std::string> seen;
    for (int i = 0; i < 60; ++i) {
        const std::string label = GameGrid::LineLabel(i);
        EXPECT_FALSE(label.empty());
        EXPECT_LE(label.size(), 2u);
        EXPECT_TRUE(seen.insert(label).second) << label;
    }
    EXPECT_EQ(GameGrid::LineLabel(0), "A");
    EXPECT_EQ(GameGrid::LineLabel(25), "Z");
    EXPECT_EQ(GameGrid::LineLabel(26), "a");
}

}  // namespace
