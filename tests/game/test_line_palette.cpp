// The default line palette: the first sixteen colours differ clearly on the dark board, for
// normal colour vision and for each dichromacy, in the order lines use them; every colour stands
// out on the board; the colours that follow carry marks.

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "game/board/ColourDifference.h"
#include "game/board/GameGrid.h"
#include "game/board/LinePalette.h"

using namespace lumo;

namespace {

// The board's cell background.
constexpr engine::Color kBoard = engine::Color::hex(0x151B25);

// The least CIEDE2000 difference between two of the first sixteen lines on the board. A line
// meets another line and the other's dots side by side, both drawn in their full colours. With
// normal vision 20 is a plain difference even on thin lines. A dichromat sees the colours on a
// surface instead of a volume, where no sixteen colours lie that far apart: 8 is the least that
// still tells two lines apart side by side; the marks of the later colours do the rest.
struct Minimum {
    ColourVision vision;
    double difference;
};
constexpr Minimum kSixteenApart[] = {{ColourVision::Normal, 20.0},
                                     {ColourVision::Protanopia, 8.0},
                                     {ColourVision::Deuteranopia, 8.0},
                                     {ColourVision::Tritanopia, 8.0}};

std::string Hex(engine::Color c) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", static_cast<int>(c.r * 255.0f + 0.5f),
                  static_cast<int>(c.g * 255.0f + 0.5f), static_cast<int>(c.b * 255.0f + 0.5f));
    return text;
}

struct ClosestPair {
    size_t first = 0;
    size_t second = 0;
    double difference = 1e9;
};

// The two of the first `count` colours that look most alike where they are drawn on the board.
ClosestPair Closest(const std::vector<engine::Color>& colours, size_t count, ColourVision vision) {
    ClosestPair closest;
    for (size_t i = 0; i < count; ++i)
        for (size_t j = i + 1; j < count; ++j) {
            const double d = ColourDifference(Composite(colours[i], kBoard),
                                              Composite(colours[j], kBoard), vision);
            if (d < closest.difference) closest = {i, j, d};
        }
    return closest;
}

std::string Describe(const std::vector<engine::Color>& colours, const ClosestPair& pair,
                     ColourVision vision) {
    return "colours " + std::to_string(pair.first) + " (" + Hex(colours[pair.first]) + ") and " +
           std::to_string(pair.second) + " (" + Hex(colours[pair.second]) + ") differ by " +
           std::to_string(pair.difference) + " with " + ColourVisionName(vision);
}

// The first sixteen of the palette players found too alike on the board at 12 to 16 lines: olive
// and yellow, lavender and violet, sand and white, teal and green.
const std::vector<engine::Color> kAlikePalette = {
    engine::Color::hex(0xFF0055), engine::Color::hex(0x99FF00), engine::Color::hex(0x0077FF),
    engine::Color::hex(0xFFFFFF), engine::Color::hex(0xAA9900), engine::Color::hex(0xFF88DD),
    engine::Color::hex(0x00EEFF), engine::Color::hex(0x9933FF), engine::Color::hex(0x9988BB),
    engine::Color::hex(0xEE00DD), engine::Color::hex(0x00CC22), engine::Color::hex(0xFFCC00),
    engine::Color::hex(0x009988), engine::Color::hex(0xAA5555), engine::Color::hex(0xCCBBAA),
    engine::Color::hex(0xFF7711)};

TEST(LinePalette, FirstSixteenDifferOnTheBoardWithEveryColourVision) {
    const auto colours = DefaultLineColors();
    ASSERT_GE(colours.size(), 16u);
    for (const Minimum& m : kSixteenApart) {
        const ClosestPair pair = Closest(colours, 16, m.vision);
        EXPECT_GE(pair.difference, m.difference) << Describe(colours, pair, m.vision);
    }
}

TEST(LinePalette, TheCheckRefusesThePaletteThatLookedAlike) {
    // Its closest pairs: red and brick, with normal vision; red and brick again, and blue and
    // violet, for the red-green dichromats.
    int refused = 0;
    for (const Minimum& m : kSixteenApart)
        if (Closest(kAlikePalette, 16, m.vision).difference < m.difference) ++refused;
    EXPECT_GE(refused, 3);
    // Olive and yellow, sand and white: each pair alone is too close.
    for (const auto& [x, y] : {std::pair{4, 11}, std::pair{14, 3}})
        EXPECT_LT(ColourDifference(kAlikePalette[x], kAlikePalette[y]), kSixteenApart[0].difference)
            << Hex(kAlikePalette[x]) << " and " << Hex(kAlikePalette[y]);
}

TEST(LinePalette, SmallBoardsGetTheMostDistinctColours) {
    // Levels of few lines use only the first colours: those lie even farther apart.
    const auto colours = DefaultLineColors();
    struct Prefix {
        size_t count;
        double normal;
    };
    for (const Prefix p : {Prefix{4, 30.0}, Prefix{8, 25.0}}) {
        const ClosestPair pair = Closest(colours, p.count, ColourVision::Normal);
        EXPECT_GE(pair.difference, p.normal) << "within the first " << p.count << ": "
                                             << Describe(colours, pair, ColourVision::Normal);
    }
}

TEST(LinePalette, EveryColourIsDistinctAndStandsOutOnTheBoard) {
    const auto& palette = DefaultLinePalette();
    ASSERT_EQ(palette.size(), 32u);
    for (size_t i = 0; i < palette.size(); ++i) {
        const engine::Color drawn = Composite(palette[i].color, kBoard);
        for (const ColourVision vision : kColourVisions)
            EXPECT_GE(ColourDifference(drawn, kBoard, vision), 25.0)
                << "colour " << i << " (" << Hex(drawn) << ") with " << ColourVisionName(vision);
        // The board pairs dots by colour, so no two lines may share one; the marked colours
        // still differ from every other by their colour too.
        for (size_t j = i + 1; j < palette.size(); ++j)
            EXPECT_GE(ColourDifference(drawn, Composite(palette[j].color, kBoard)), 12.0)
                << "colours " << i << " (" << Hex(drawn) << ") and " << j << " ("
                << Hex(palette[j].color) << ")";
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
