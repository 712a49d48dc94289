/*
 * Checks how level text turns into board data and how progress is saved. A level's text is an id,
 * a line feed and then JSON with the board size, the cell kinds and the line paths. LevelData
 * reads the id and the JSON separately, each when it is first asked for, and content it can't read
 * gives an empty board and a log message. PackInfo creates such levels from its text assets
 * without reading them, and LevelSaveData turns the player's lines, moves and hints into JSON and
 * back. CellPos is the row and column key they share.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <fstream>
#include <unordered_map>

#include "engine/core/Log.h"
#include "game/board/LevelSaveData.h"
#include "game/levels/CellPos.h"
#include "game/levels/LevelData.h"
#include "game/levels/PackInfo.h"

using namespace lumo;

namespace {

// Two rows of four cells: the right column is blank and (1,2) is a block, which leaves five open
// cells. The first line has one cell between its dots, the second has none.
const std::string kContent =
    "{\"rows\":2,\"cols\":4,\"cells\":[[0,0,0,2],[0,0,1,2]],"
    "\"line_coords\":[[0,0,0,1,0,2],[1,0,1,1]]}";

LevelData FromText(const std::string& text) {
    return LevelData(engine::TextAsset::fromText(text), "pack", 0);
}

TEST(LevelDataTest, ReadsTheExampleLevel) {
    const auto level = FromText("7\n" + kContent);
    EXPECT_EQ(level.Id(), "7");
    ASSERT_EQ(level.GridRows(), 2);
    ASSERT_EQ(level.GridCols(), 4);
    const std::vector<std::vector<int>> cells = {{0, 0, 0, 2}, {0, 0, 1, 2}};
    EXPECT_EQ(level.GridCells(), cells);
    EXPECT_EQ(level.GridCells()[1][2], CELL_BLOCK);
    EXPECT_EQ(level.GridCells()[0][3], CELL_BLANK);
    // The flat numbers are read in pairs of row and column, so [1,0,1,1] becomes (1,0) and (1,1).
    const std::vector<std::vector<CellPos>> lines = {{{0, 0}, {0, 1}, {0, 2}}, {{1, 0}, {1, 1}}};
    EXPECT_EQ(level.LinePositions(), lines);
    // The two-position line adds nothing.
    EXPECT_EQ(level.FillTotal(), 1);

    // Every open cell is a dot or on a solution path.
    std::unordered_map<CellPos, int> covered;
    for (const auto& line : level.LinePositions())
        for (const auto& pos : line) ++covered[pos];
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c)
            if (level.GridCells()[r][c] == CELL_OPEN) {
                // A count of 0 would be an open cell that no path reaches, and 2 a cell shared by
                // two paths. Looking up a position that was not counted gives 0.
                EXPECT_EQ(covered[CellPos(r, c)], 1) << r << "," << c;
            }
}

TEST(LevelDataTest, ParsesContentAndIdSeparatelyOnFirstUse) {
    const auto level = FromText("7\n" + kContent);
    // The flags are checked before any getter runs, because Id and GridRows each set one of them.
    EXPECT_FALSE(level.IsIdParsed());
    EXPECT_FALSE(level.IsFileParsed());
    EXPECT_EQ(level.GridRows(), 2);
    EXPECT_TRUE(level.IsFileParsed());
    EXPECT_FALSE(level.IsIdParsed());
    EXPECT_EQ(level.Id(), "7");
    EXPECT_TRUE(level.IsIdParsed());
}

// A text with the id and the number of rows it must give. A missing content and a broken one both
// show as 0 rows.
struct IdCase {
    const char* name;
    std::string text;
    bool hasId;
    std::string id;
    int rows;  // 0: no content read
};

// Printed in test names and failures instead of the raw bytes of the case.
void PrintTo(const IdCase& c, std::ostream* os) {
    *os << c.name;
}

class LevelIdTest : public ::testing::TestWithParam<IdCase> {};

TEST_P(LevelIdTest, SplitsIdAndContentAtTheFirstLineFeed) {
    const auto& c = GetParam();
    const auto level = FromText(c.text);
    EXPECT_EQ(level.HasId(), c.hasId);
    EXPECT_EQ(level.Id(), c.id);
    EXPECT_EQ(level.GridRows(), c.rows);
    EXPECT_TRUE(level.IsIdParsed());
    EXPECT_TRUE(level.IsFileParsed());
}

// The split is at the line feed alone, so a carriage return before it stays in the id. Without a
// line feed neither part is found, even when the JSON is there. Three coordinates don't make whole
// pairs, so that content is refused as a whole and its valid row count is not kept.
INSTANTIATE_TEST_SUITE_P(
    Texts, LevelIdTest,
    ::testing::Values(
        IdCase{"plain", "b1p01l001\n" + kContent, true, "b1p01l001", 2},
        IdCase{"carriage_return_belongs_to_id", "7\r\n" + kContent, true, "7\r", 2},
        IdCase{"leading_line_feed_has_no_id", "\n" + kContent, false, "", 2},
        IdCase{"no_line_feed_has_nothing", "7" + kContent, false, "", 0},
        IdCase{"empty", "", false, "", 0},
        // A broken file reads as an empty board instead of failing.
        IdCase{"broken_json", "7\n{\"rows\":", true, "7", 0},
        IdCase{"wrong_types", "7\n{\"rows\":\"2\",\"cols\":4,\"cells\":[],\"line_coords\":[]}",
               true, "7", 0},
        IdCase{"odd_coordinates",
               "7\n{\"rows\":1,\"cols\":3,\"cells\":[[0,0,0]],\"line_coords\":[[0,0,0]]}", true,
               "7", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LevelDataTest, BrokenContentIsLogged) {
    engine::setLogCapture(true);
    // Empties the captured log, so that a message from an earlier test can't pass for this one.
    engine::clearCapturedLog();
    const auto level = LevelData(engine::TextAsset::fromText("7\nnot json"), "b1p02", 4);
    // Asking for the lines triggers the parsing, and with it the message, so this has to come
    // before the log check.
    EXPECT_TRUE(level.LinePositions().empty());
    EXPECT_TRUE(engine::logContains("level 4 of pack b1p02: unreadable level content"));
    engine::setLogCapture(false);
}

TEST(LevelDataTest, ReadsTheResourceOnceAndKeepsTheText) {
    const auto root =
        std::filesystem::temp_directory_path() /
        ("lumo-level-data-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(root / "levels");
    // The temporary stream closes the file at the end of the statement, before anything reads it.
    // Binary mode keeps the line feed as it is on every platform.
    std::ofstream(root / "levels/one.txt", std::ios::binary) << "7\n" << kContent;
    auto resources = std::make_shared<const engine::Resources>(root);
    const LevelData level(engine::TextAsset::fromPath(resources, "levels/one.txt"), "p", 0);
    // The first use reads the file, and the whole text is kept, not just the id.
    EXPECT_EQ(level.Id(), "7");
    std::filesystem::remove_all(root);  // later reads come from the cached text
    // The JSON is parsed for the first time here, after the file has gone.
    EXPECT_EQ(level.GridCols(), 4);
    EXPECT_EQ(level.LevelFileText(), "7\n" + kContent);
}

TEST(LevelDataTest, PackIdAndIndexAreWritable) {
    // Empty text will do, because the pack id and the index are given to the level and not read
    // from it.
    LevelData level(engine::TextAsset::fromText(""), "a", 1);
    level.SetPackId("b");
    level.SetLevelIndex(5);
    EXPECT_EQ(level.PackId(), "b");
    EXPECT_EQ(level.LevelIndex(), 5);
}

TEST(CellPosTest, EqualityHashAndText) {
    EXPECT_EQ(CellPos(3, 5).ToString(), "3_5");
    EXPECT_EQ(CellPos(2, 7), CellPos(2, 7));
    EXPECT_EQ(std::hash<CellPos>{}(CellPos(2, 7)), std::hash<CellPos>{}(CellPos(2, 7)));
    // The hash is that of the text form, so equal positions hash alike.
    EXPECT_EQ(CellPos(2, 7).Hash(), std::hash<std::string>{}("2_7"));
    // Without the separator both positions would read 112. The underscore keeps their texts, and
    // so their map entries, apart.
    EXPECT_NE(CellPos(1, 12), CellPos(11, 2));
    EXPECT_EQ(CellPos(1, 12).ToString(), "1_12");
    EXPECT_EQ(CellPos(11, 2).ToString(), "11_2");
    std::unordered_map<CellPos, int> map;
    map[CellPos(1, 12)] = 1;
    map[CellPos(11, 2)] = 2;
    map[CellPos(1, 12)] += 10;
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(map[CellPos(1, 12)], 11);
}

TEST(LevelSaveDataTest, SavesALineOfJustItsDots) {
    LevelSaveData record;
    record.placedLineSegments = std::vector<std::vector<CellPos>>{{{0, 0}, {0, 2}}};
    // A line with nothing drawn still saves both dots, as four numbers in one flat list.
    EXPECT_EQ(engine::toCompactJson(record.Save()),
              "{\"placed_line_segments\":[[0,0,0,2]],\"num_moves\":0,\"hints\":[]}");
}

TEST(LevelSaveDataTest, RoundTripsThroughSaveAndLoad) {
    LevelSaveData record;
    record.placedLineSegments =
        std::vector<std::vector<CellPos>>{{{1, 0}, {1, 1}, {1, 2}}, {{0, 0}, {0, 3}}};
    record.hintLineIndices = {1, 0, 1};
    record.numMoves = 4;
    const auto loaded = LevelSaveData::Load(record.Save());
    EXPECT_EQ(loaded.placedLineSegments, record.placedLineSegments);
    EXPECT_EQ(loaded.hintLineIndices, record.hintLineIndices);
    EXPECT_EQ(loaded.numMoves, 4);

    // A fresh record has no lines, and [] reads back as none; missing keys read as empty.
    EXPECT_FALSE(LevelSaveData::Load(LevelSaveData().Save()).placedLineSegments);
    // The move count has the wrong type and the other keys are missing. Loading falls back to 0
    // and empty lists instead of failing.
    const auto partial = LevelSaveData::Load(engine::Json::parse("{\"num_moves\":\"x\"}"));
    EXPECT_EQ(partial.numMoves, 0);
    EXPECT_TRUE(partial.hintLineIndices.empty());
}

TEST(PackInfoTest, CreatesLevelObjectsOnFirstUseWithoutReadingThem) {
    PackInfo pack;
    pack.packId = "b1p01";
    pack.levelFiles = {engine::TextAsset::fromText("a\n" + kContent),
                       engine::TextAsset::fromText("b\n" + kContent)};
    EXPECT_FALSE(pack.HasLevelDats());
    // The first call builds the levels from levelFiles, taking the pack id from the pack and the
    // index from the position in the list.
    auto& levels = pack.LevelDatas();
    EXPECT_TRUE(pack.HasLevelDats());
    ASSERT_EQ(levels.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(levels[i].PackId(), "b1p01");
        EXPECT_EQ(levels[i].LevelIndex(), i);
        EXPECT_FALSE(levels[i].IsIdParsed());
        EXPECT_FALSE(levels[i].IsFileParsed());
    }
    // The same address on a second call shows that the list was not built again.
    EXPECT_EQ(&pack.LevelDatas()[1], &levels[1]);  // created once
    EXPECT_EQ(levels[1].Id(), "b");
}

}  // namespace
