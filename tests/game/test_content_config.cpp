/*
 * Builds small content JSON texts from string pieces, parses them with ContentConfig against a
 * throwaway folder of level files, and checks either the resulting bundles and packs or the
 * wording of the error. Pack makes one pack object and Content wraps packs and a guide pack into a
 * whole document, so a test spells out just the part it is about. The fixture must have written
 * the level files before a parse, because a listed file that does not exist is itself an error.
 * The last test leaves the fixture aside and parses the real assets folder, checking how its packs
 * unlock.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <filesystem>
#include <fstream>

#include "game/levels/ContentConfig.h"

using namespace lumo;

namespace {

class ContentConfigTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ =
            std::filesystem::temp_directory_path() /
            ("lumo-content-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A parameterised test's name holds a slash, as in "NamesTheFault/not_json", so the root
        // can be two folders deep; create_directories makes the parents too.
        std::filesystem::create_directories(root_ / "levels");
        // Each file holds just its own name with no newline, so reading levels/b.txt gives exactly
        // "b" and shows which file was read. The temporary stream closes at the end of the
        // statement, so the text is on disk before a test parses.
        for (const char* name : {"a", "b", "g"})
            std::ofstream(root_ / "levels" / (std::string(name) + ".txt")) << name;
        resources_ = std::make_shared<const engine::Resources>(root_);
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    std::filesystem::path root_;
    std::shared_ptr<const engine::Resources> resources_;
};

// The arguments are pasted in as raw JSON, unescaped. The extra text may carry several members but
// needs no comma at either end, and files must be a complete array. That lets a case pass a wrong
// type, such as "unlockType":"3", or slip in levelGrades.
std::string Pack(const std::string& id,
                 const std::string& extra = "\"unlockType\":3,\"unlockStarsAmount\":0",
                 const std::string& files = "[\"levels/a.txt\",\"levels/b.txt\"]") {
    return "{\"packId\":\"" + id + "\",\"packName\":\"Name " + id +
           "\",\"packDescription\":\"D\"," + extra + ",\"levelFiles\":" + files + "}";
}

// Several packs are passed as one string, joined with commas by the caller. The default guide pack
// has its own id and file, so it never clashes with p1 or p2.
std::string Content(const std::string& packs,
                    const std::string& guide = Pack("guide",
                                                    "\"unlockType\":0,\"unlockStarsAmount\":0",
                                                    "[\"levels/g.txt\"]")) {
    return "{\"bundles\":[{\"bundleName\":\"Starter\",\"listItemTemplate\":\"PackListItem\","
           "\"packs\":[" +
           packs + "]}],\"guidePack\":" + guide + "}";
}

TEST_F(ContentConfigTest, ReadsBundlesPacksAndTheGuidePack) {
    std::string error;
    const auto config =
        ContentConfig::Parse(Content(Pack("p1", "\"unlockType\":0,\"unlockStarsAmount\":0") + "," +
                                     Pack("p2", "\"unlockType\":1,\"unlockStarsAmount\":40")),
                             resources_, error);
    ASSERT_TRUE(config) << error;
    ASSERT_EQ(config->bundles.size(), 1u);
    const auto& bundle = config->bundles[0];
    EXPECT_EQ(bundle.BundleName(), "Starter");
    EXPECT_EQ(bundle.ListItemTemplate(), "PackListItem");
    ASSERT_EQ(bundle.PackInfos().size(), 2u);
    const auto& p2 = bundle.PackInfos()[1];
    EXPECT_EQ(p2.packId, "p2");
    EXPECT_EQ(p2.packName, "Name p2");
    EXPECT_EQ(p2.unlockType, PackUnlockType::Stars);
    EXPECT_EQ(p2.unlockStarsAmount, 40);
    // The index counts from zero within the bundle, so the second pack has 1.
    EXPECT_EQ(p2.packIndex, 1);
    ASSERT_EQ(p2.levelFiles.size(), 2u);
    EXPECT_EQ(p2.levelFiles[1].read(), "b");
    // Parsing alone must not build the pack's level objects, so this is asked without calling
    // LevelDatas on p2 first.
    EXPECT_FALSE(p2.HasLevelDats());
    EXPECT_EQ(config->guidePack.packId, "guide");
    EXPECT_EQ(config->guidePack.LevelDatas().at(0).LevelFileText(), "g");
}

TEST_F(ContentConfigTest, GivesEachLevelItsGrade) {
    std::string error;
    // The two grades match Pack's two default files and sit at both ends of the allowed range, 1
    // and 5. Zero lies outside that range, so it can stand for "no grade".
    const auto config = ContentConfig::Parse(
        Content(Pack("p1", "\"unlockType\":0,\"unlockStarsAmount\":0,\"levelGrades\":[1,5]") + "," +
                Pack("p2", "\"unlockType\":0,\"unlockStarsAmount\":0")),
        resources_, error);
    ASSERT_TRUE(config) << error;
    const auto& packs = config->bundles[0].PackInfos();
    EXPECT_EQ(packs[0].LevelDatas()[0].Grade(), 1);
    EXPECT_EQ(packs[0].LevelDatas()[1].Grade(), 5);
    EXPECT_EQ(packs[1].LevelDatas()[0].Grade(), 0) << "a pack without grades has none";
}

// The name becomes part of the test's name, so it must be unique and use only letters, digits and
// underscores. The error is a fragment of the expected message, not all of it.
struct BrokenCase {
    const char* name;
    std::string content;
    const char* error;
};

// Printed in test names and failures instead of the raw bytes of the case.
void PrintTo(const BrokenCase& c, std::ostream* os) {
    *os << c.name;
}

// Inheriting the fixture gives every case real level files, so a case about some other fault does
// not fail on a missing one.
class ContentConfigBrokenTest : public ContentConfigTest,
                                public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(ContentConfigBrokenTest, NamesTheFault) {
    std::string error;
    EXPECT_FALSE(ContentConfig::Parse(GetParam().content, resources_, error));
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << "got: " << error;
}

// Some cases carry an empty guidePack object yet expect a message about the bundles, which pins
// the order: bundles are checked before the guide pack. Numeric cases sit just past a limit where
// they can, such as unlock type 4 and grade 6.
INSTANTIATE_TEST_SUITE_P(
    Contents, ContentConfigBrokenTest,
    ::testing::Values(
        BrokenCase{"not_json", "{\"bundles\":", "content: "},
        BrokenCase{"no_bundles", "{\"guidePack\":{}}", "content: missing \"bundles\""},
        BrokenCase{"empty_bundles", "{\"bundles\":[],\"guidePack\":{}}",
                   "\"bundles\" must be a non-empty array"},
        BrokenCase{"no_guide",
                   "{\"bundles\":[{\"bundleName\":\"B\",\"listItemTemplate\":\"T\",\"packs\":[" +
                       Pack("p1") + "]}]}",
                   "content: missing \"guidePack\""},
        BrokenCase{"bundle_name_number",
                   "{\"bundles\":[{\"bundleName\":1,\"listItemTemplate\":\"T\",\"packs\":[]}],"
                   "\"guidePack\":{}}",
                   "bundles[0]: \"bundleName\" must be a string"},
        BrokenCase{"missing_pack_name", Content("{\"packId\":\"p1\"}"),
                   "bundles[0].packs[0]: missing \"packName\""},
        BrokenCase{"unlock_type_text",
                   Content(Pack("p1", "\"unlockType\":\"3\",\"unlockStarsAmount\":0")),
                   "\"unlockType\" must be an integer"},
        BrokenCase{"unlock_type_4", Content(Pack("p1", "\"unlockType\":4,\"unlockStarsAmount\":0")),
                   "\"unlockType\" must be 0, 1, 2 or 3"},
        BrokenCase{"negative_stars",
                   Content(Pack("p1", "\"unlockType\":1,\"unlockStarsAmount\":-5")),
                   "\"unlockStarsAmount\" out of range"},
        BrokenCase{"duplicate_pack", Content(Pack("p1") + "," + Pack("p1")),
                   "bundles[0].packs[1]: duplicate packId \"p1\""},
        BrokenCase{"guide_reuses_pack_id", Content(Pack("p1"), Pack("p1")),
                   "guidePack: duplicate packId"},
        BrokenCase{"no_level_files",
                   Content(Pack("p1", "\"unlockType\":0,\"unlockStarsAmount\":0", "[]")),
                   "\"levelFiles\" is empty"},
        BrokenCase{"missing_level_file",
                   Content(Pack("p1", "\"unlockType\":0,\"unlockStarsAmount\":0",
                                "[\"levels/a.txt\",\"levels/zz.txt\"]")),
                   "bundles[0].packs[0].levelFiles[1]: missing resource levels/zz.txt"},
        BrokenCase{
            "grades_shorter_than_files",
            Content(Pack("p1", "\"unlockType\":0,\"unlockStarsAmount\":0,\"levelGrades\":[1]")),
            "\"levelGrades\" must be an array as long as \"levelFiles\""},
        BrokenCase{
            "grade_out_of_range",
            Content(Pack("p1", "\"unlockType\":0,\"unlockStarsAmount\":0,\"levelGrades\":[1,6]")),
            "\"levelGrades\" must hold integers from 1 to 5"},
        BrokenCase{"level_file_outside_assets",
                   Content(Pack("p1", "\"unlockType\":0,\"unlockStarsAmount\":0",
                                "[\"../levels/a.txt\"]")),
                   "missing resource ../levels/a.txt"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContentConfigTest, RefusesToWorkWithoutResources) {
    std::string error;
    // The content is otherwise valid, so the null resources are the sole reason to refuse.
    EXPECT_FALSE(ContentConfig::Parse(Content(Pack("p1")), nullptr, error));
    EXPECT_FALSE(error.empty());
}

}  // namespace

// Pack locks are honest: every bundle opens with a free pack and ships one pack of each kind, so
// a video (kind None), a finished predecessor (Complete) and stars (Stars) each open something.
TEST(ShippedContentTest, EveryBundleHasOnePackOfEachKind) {
    // The two strings join at compile time, so the macro must expand to a string literal.
    const std::filesystem::path assets = LUMO_TEST_FIXTURES "/../../assets";
    auto resources = std::make_shared<const engine::Resources>(assets);
    std::ifstream in(assets / ContentConfig::RESOURCE_PATH);
    ASSERT_TRUE(in) << ContentConfig::RESOURCE_PATH;
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string error;
    const auto config = ContentConfig::Parse(text, resources, error);
    ASSERT_TRUE(config) << error;
    ASSERT_FALSE(config->bundles.empty());
    for (const auto& bundle : config->bundles) {
        const auto& packs = bundle.PackInfos();
        ASSERT_FALSE(packs.empty()) << bundle.BundleName();
        EXPECT_EQ(packs.front().unlockType, PackUnlockType::None) << bundle.BundleName();
        int none = 0, stars = 0, complete = 0;
        for (const auto& pack : packs) {
            // The first pack is left out, since it is free anyway. Unlock types None, None,
            // Complete, Stars therefore give none = 1, while None, Complete, Stars gives 0 and
            // fails below.
            none += pack.unlockType == PackUnlockType::None && pack.packIndex > 0;
            complete += pack.unlockType == PackUnlockType::Complete;
            if (pack.unlockType == PackUnlockType::Stars) {
                ++stars;
                // A star pack with a price of zero would ask for nothing, so it would not count as
                // a real lock.
                EXPECT_GT(pack.unlockStarsAmount, 0) << pack.packId;
            }
        }
        EXPECT_GE(none, 1) << bundle.BundleName() << ": no pack opens by video";
        EXPECT_GE(complete, 1) << bundle.BundleName();
        EXPECT_GE(stars, 1) << bundle.BundleName();
    }
}
