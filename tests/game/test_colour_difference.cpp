// The colour-difference metric: CIEDE2000 against the published test pairs, the sRGB to CIELAB
// conversion, the dichromacy simulation and compositing.

#include <gtest/gtest.h>

#include "game/board/ColourDifference.h"

using namespace lumo;

namespace {

struct Ciede2000Pair {
    CieLab x;
    CieLab y;
    double expected;
};

// The 34 test pairs of Sharma, Wu and Dalal (2005), Table 1. They cover the formula's traps: the
// hue mean across 0/360 degrees, neutral colours, the blue-region rotation term and the
// lightness weighting near black and white.
constexpr Ciede2000Pair kSharmaPairs[] = {
    {{50.0000, 2.6772, -79.7751}, {50.0000, 0.0000, -82.7485}, 2.0425},
    {{50.0000, 3.1571, -77.2803}, {50.0000, 0.0000, -82.7485}, 2.8615},
    {{50.0000, 2.8361, -74.0200}, {50.0000, 0.0000, -82.7485}, 3.4412},
    {{50.0000, -1.3802, -84.2814}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, -1.1848, -84.8006}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, -0.9009, -85.5211}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, 0.0000, 0.0000}, {50.0000, -1.0000, 2.0000}, 2.3669},
    {{50.0000, -1.0000, 2.0000}, {50.0000, 0.0000, 0.0000}, 2.3669},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0009}, 7.1792},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0010}, 7.1792},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0011}, 7.2195},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0012}, 7.2195},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0009, -2.4900}, 4.8045},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0010, -2.4900}, 4.8045},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0011, -2.4900}, 4.7461},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 0.0000, -2.5000}, 4.3065},
    {{50.0000, 2.5000, 0.0000}, {73.0000, 25.0000, -18.0000}, 27.1492},
    {{50.0000, 2.5000, 0.0000}, {61.0000, -5.0000, 29.0000}, 22.8977},
    {{50.0000, 2.5000, 0.0000}, {56.0000, -27.0000, -3.0000}, 31.9030},
    {{50.0000, 2.5000, 0.0000}, {58.0000, 24.0000, 15.0000}, 19.4535},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 3.1736, 0.5854}, 1.0000},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2972, 0.0000}, 1.0000},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 1.8634, 0.5757}, 1.0000},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2592, 0.3350}, 1.0000},
    {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
    {{63.0109, -31.0961, -5.8663}, {62.8187, -29.7946, -4.0864}, 1.2630},
    {{61.2901, 3.7196, -5.3901}, {61.4292, 2.2480, -4.9620}, 1.8731},
    {{35.0831, -44.1164, 3.7933}, {35.0232, -40.0716, 1.5901}, 1.8645},
    {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
    {{36.4612, 47.8580, 18.3852}, {36.2715, 50.5065, 21.2231}, 1.4146},
    {{90.8027, -2.0831, 1.4410}, {91.1528, -1.6435, 0.0447}, 1.4441},
    {{90.9257, -0.5406, -0.9208}, {88.6381, -0.8985, -0.7239}, 1.5381},
    {{6.7747, -0.2908, -2.4247}, {5.8714, -0.0985, -2.2286}, 0.6377},
    {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
};

TEST(ColourDifference, Ciede2000MatchesThePublishedTestPairs) {
    int pair = 1;
    for (const auto& p : kSharmaPairs) {
        EXPECT_NEAR(Ciede2000(p.x, p.y), p.expected, 5e-5) << "pair " << pair;
        // The formula is symmetric, though its hue terms are not written so.
        EXPECT_NEAR(Ciede2000(p.y, p.x), p.expected, 5e-5) << "pair " << pair << " swapped";
        ++pair;
    }
    EXPECT_EQ(Ciede2000({40, 20, -30}, {40, 20, -30}), 0.0);
}

struct LabCase {
    uint32_t rgb;
    CieLab expected;
};

TEST(ColourDifference, SrgbToCieLabMatchesReferenceValues) {
    // Reference CIELAB values of sRGB colours under D65.
    const LabCase cases[] = {
        {0xFFFFFF, {100.0, 0.0, 0.0}},
        {0x000000, {0.0, 0.0, 0.0}},
        {0xFF0000, {53.2408, 80.0925, 67.2032}},
        {0x00FF00, {87.7347, -86.1827, 83.1793}},
        {0x0000FF, {32.2970, 79.1875, -107.8602}},
        {0x808080, {53.5850, 0.0, 0.0}},
    };
    for (const auto& c : cases) {
        const CieLab lab = ToCieLab(engine::Color::hex(c.rgb));
        EXPECT_NEAR(lab.L, c.expected.L, 0.01) << std::hex << c.rgb;
        EXPECT_NEAR(lab.a, c.expected.a, 0.01) << std::hex << c.rgb;
        EXPECT_NEAR(lab.b, c.expected.b, 0.01) << std::hex << c.rgb;
    }
}

TEST(ColourDifference, DichromatsLoseTheirOwnAxis) {
    const engine::Color red = engine::Color::hex(0xCC3333), green = engine::Color::hex(0x339933);
    const engine::Color blue = engine::Color::hex(0x3366FF), teal = engine::Color::hex(0x22AA99);
    const double redGreen = ColourDifference(red, green);
    // Red against green: plain to normal vision and to tritanopes, a fraction of it to the
    // red-green dichromats.
    EXPECT_GT(redGreen, 40.0);
    EXPECT_LT(ColourDifference(red, green, ColourVision::Protanopia), redGreen / 2.0);
    EXPECT_LT(ColourDifference(red, green, ColourVision::Deuteranopia), redGreen / 2.0);
    EXPECT_GT(ColourDifference(red, green, ColourVision::Tritanopia), redGreen / 2.0);
    // Blue against teal is the tritanope's loss.
    EXPECT_LT(ColourDifference(blue, teal, ColourVision::Tritanopia),
              ColourDifference(blue, teal, ColourVision::Deuteranopia));
    // Greys look the same to everyone: each simulation keeps white white and black black.
    for (const ColourVision vision : kColourVisions) {
        for (const uint32_t grey : {0x000000u, 0x777777u, 0xFFFFFFu}) {
            const CieLab seen = ToCieLab(engine::Color::hex(grey), vision);
            const CieLab normal = ToCieLab(engine::Color::hex(grey));
            EXPECT_NEAR(Ciede2000(seen, normal), 0.0, 0.05) << ColourVisionName(vision);
        }
    }
}

TEST(ColourDifference, CompositeBlendsByTheTopAlpha) {
    const engine::Color board = engine::Color::hex(0x202020);
    const engine::Color over = Composite(engine::Color::hex(0xA0A0A0, 0.25f), board);
    EXPECT_NEAR(over.r, (0.25f * 0xA0 + 0.75f * 0x20) / 255.0f, 1e-6);
    EXPECT_EQ(over.a, 1.0f);
    const engine::Color opaque = Composite(engine::Color::hex(0x123456), board);
    EXPECT_NEAR(opaque.b, 0x56 / 255.0f, 1e-6);
    EXPECT_EQ(Composite(engine::Color::hex(0x123456, 0.0f), board), board);
}

}  // namespace
