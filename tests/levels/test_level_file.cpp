// The level file format's one home: the strict read of the tools and the game's read of its
// content share the members and types; the board's rules are the tool's without coverage and
// trivial lines.

#include <gtest/gtest.h>

#include "game/levels/LevelData.h"
#include "game/levels/LevelFile.h"
#include "game/levels/LevelRules.h"

using namespace lumo;

namespace {

// A 2 x 3 board whose one line runs along the top row: the bottom row stays uncovered.
const std::string kUncovered =
    "x\n{\"rows\":2,\"cols\":3,\"cells\":[[0,0,0],[0,0,0]],\"line_coords\":[[0,0,0,1,0,2]]}";

TEST(LevelFileTest, ABoardPlaysWhatTheToolWouldNotShip) {
    std::string reason;
    const auto level = LevelFile::Parse(kUncovered, reason);
    ASSERT_TRUE(level) << reason;
    EXPECT_FALSE(LevelRules::Check(*level, LevelRules::Scope::Playable));
    EXPECT_EQ(LevelRules::Check(*level, LevelRules::Scope::WellFormed),
              "open cell (1,0) not covered");
    const LevelData data(engine::TextAsset::fromText(kUncovered), "p", 0);
    EXPECT_EQ(data.File().lines, level->lines);
    EXPECT_EQ(data.File().cells, level->cells);
}

TEST(LevelFileTest, TheGameTakesTheIdLineAsItComesTheToolsDoNot) {
    const std::string text = "a b\r\n" + kUncovered.substr(2);
    std::string reason;
    EXPECT_FALSE(LevelFile::Parse(text, reason));
    EXPECT_NE(reason.find("white space"), std::string::npos);
    const LevelData data(engine::TextAsset::fromText(text), "p", 0);
    EXPECT_EQ(data.Id(), "a b\r");
    EXPECT_EQ(data.GridCols(), 3);
}

TEST(LevelFileTest, ShapesAreTheRulesNotTheRead) {
    // Rows that do not match: read, then refused by the shape rules with the same words for
    // the tool and the board.
    const std::string content = R"({"rows":3,"cols":2,"cells":[[0,0]],"line_coords":[[0,0,0,1]]})";
    std::string reason;
    const auto read = LevelFile::ReadContent(content, reason);
    ASSERT_TRUE(read) << reason;
    EXPECT_EQ(LevelRules::CheckShape(*read),
              "\"cells\" must be an array of 3 rows, one row per board row");
    EXPECT_FALSE(LevelFile::Parse("x\n" + content, reason));
    EXPECT_EQ(reason, "\"cells\" must be an array of 3 rows, one row per board row");
}

TEST(LevelFileTest, WritesWhatItReads) {
    std::string reason;
    const auto level = LevelFile::Parse(kUncovered, reason);
    ASSERT_TRUE(level) << reason;
    EXPECT_EQ(level->ToText(), kUncovered + "\n");
}

}  // namespace
