// Numbered texts: the table format and its failure rules, the language by country, the shipped
// tables, and the three regional components.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/screens/LevelListItem.h"
#include "sdk/base/LumoAppEnvironment.h"
#include "sdk/common/ImageSkinController.h"
#include "sdk/common/LanguageController.h"
#include "sdk/common/LumoFontsController.h"
#include "sdk/common/LumoRegionController.h"
#include "support/EngineFixture.h"

namespace lumo::test {
namespace {

namespace fs = std::filesystem;

// Set at build time, so the shipped files are found whatever folder the tests are run from.
const fs::path kSourceDir = LUMO_SOURCE_DIR;
// English must stay first: ShippedTablesHoldEveryNumberUsed takes the first table as the reference
// for the other two.
const char* const kTables[] = {"english", "hindi", "chinese"};

// Gives an empty string for a file that cannot be opened, so tests that depend on a file check for
// it or for its contents.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The country, the fake and oversea flags and the loaded table are static and outlive a test. They
// are cleared both before and after each one, so neither a test here nor one in another suite
// starts with what an earlier test left.
class LocalizationTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        LumoAppEnvironment::Reset();
        LanguageController::Unload();
    }
    void TearDown() override {
        LanguageController::Unload();
        LumoAppEnvironment::Reset();
        EngineFixture::TearDown();
    }

    // A folder of tables for one test, used as the engine's assets.
    void useAssets(const std::map<std::string, std::string>& tables) {
        // The process id keeps test processes running side by side out of each other's folder.
        // Tests in one process share the name, so the folder is emptied first and no table of an
        // earlier test remains.
        dir_ = fs::temp_directory_path() / ("lumo-l10n-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "LumoLocalization");
        // The names are written as given, without the .txt of the shipped files. The stream is a
        // temporary that closes at the end of the statement, so each table is complete on disk
        // before the engine is created.
        for (const auto& [name, text] : tables)
            std::ofstream(dir_ / "LumoLocalization" / name, std::ios::binary) << text;
        // The fixture's engine is released before its replacement is made, so the two never exist
        // together. Objects taken from the old engine must not be used after this call, which is
        // why tests call it first.
        engine_.reset();
        engine::EngineOptions options;
        options.headless = true;
        options.assetsDir = dir_.string();
        std::string error;
        engine_ = engine::Engine::create(options, error);
        ASSERT_TRUE(engine_) << error;
    }

    // Set by useAssets; a test uses it to reach its own tables on disk, for example to delete one.
    fs::path dir_;
};

TEST_F(LocalizationTest, TableFormat) {
    // One line for each rule: blank lines are skipped, a sign is accepted, and blanks and the
    // carriage return around number and text are dropped, so "  +2\t: two \r" gives 2 and "two".
    // Blanks inside a text stay. A second colon ends the text, so "-4:a:b:c" gives "a", and "5:"
    // is a valid entry with an empty text.
    const auto table =
        LanguageController::ParseTable("1:one\n\n  +2\t: two \r\n3 : two words \n-4:a:b:c\n5:\n");
    EXPECT_TRUE(table.error.empty()) << table.error;
    const std::map<int, std::string> want{
        {1, "one"}, {2, "two"}, {3, "two words"}, {-4, "a"}, {5, ""}};
    EXPECT_EQ(table.texts, want);
}

// In each case the second line is bad and the third is well formed, so finding only number 1
// proves that reading stopped and did not skip ahead. 99999999999 does not fit a 32-bit int and is
// reported like a line without a number. A repeated number keeps its first text, "a". Line numbers
// in the errors count from 1.
TEST_F(LocalizationTest, BadLineStopsReadingAndKeepsEarlierLines) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"1:a\nno colon\n3:c\n", "line 2 has no \":\""},
        {"1:a\nx1:b\n3:c\n", "line 2 does not start with a number"},
        {"1:a\n99999999999:b\n3:c\n", "line 2 does not start with a number"},
        {"1:a\n1:b\n3:c\n", "line 2 repeats number 1"},
    };
    for (const auto& c : cases) {
        const auto table = LanguageController::ParseTable(c.text);
        EXPECT_EQ(table.error, c.error) << c.text;
        EXPECT_EQ(table.texts, (std::map<int, std::string>{{1, "a"}})) << c.text;
    }
}

TEST_F(LocalizationTest, CountryChoosesTheTable) {
    // Each table's only text is the code of the country it serves, so the result of the lookup
    // tells which table was read.
    useAssets({{"english", "1:us\n"}, {"hindi", "1:in\n"}, {"chinese", "1:cn\n"}});
    for (const char* country : {"us", "in", "cn"}) {
        LanguageController::Unload();
        LumoAppEnvironment::country = country;
        EXPECT_EQ(LanguageController::GetString(1), country);
    }
    // Country codes are matched with their case: "us" has a table, "US" has none.
    EXPECT_EQ(LanguageController::LanguageList("US"), "");
}

// The level list tile's grade: one to three marks and the word in the player's language.
TEST_F(LocalizationTest, LevelTileGradeIsMarksAndTheWordOfTheCountry) {
    std::map<std::string, std::string> tables;
    // The shipped files end in .txt while the engine's assets are looked up by the bare name, so
    // the texts are copied under names without the ending.
    for (const char* name : kTables)
        tables[name] =
            readFile(kSourceDir / "assets" / "LumoLocalization" / (std::string(name) + ".txt"));
    useAssets(tables);
    struct Case {
        const char* country;
        int grade;
        const char* text;
    };
    // Two grades share a word, and the number of marks is (grade + 1) / 2 in whole numbers: grades
    // 1 and 2 give one mark, 3 and 4 give two, 5 gives three. Grade 0 shows nothing, not even a
    // mark.
    const Case cases[] = {
        {"us", 0, ""},
        {"us", 1, "\u2022 Easy"},
        {"us", 2, "\u2022 Easy"},
        {"us", 3, "\u2022\u2022 Medium"},
        {"us", 4, "\u2022\u2022 Medium"},
        {"us", 5, "\u2022\u2022\u2022 Expert"},
        {"in", 1, "\u2022 \u0906\u0938\u093e\u0928"},
        {"cn", 5, "\u2022\u2022\u2022 \u4e13\u5bb6"},
    };
    for (const auto& c : cases) {
        LanguageController::Unload();
        LumoAppEnvironment::country = c.country;
        EXPECT_EQ(LevelListItem::GradeTileText(c.grade), c.text) << c.country << " " << c.grade;
    }
}

TEST_F(LocalizationTest, MissingNumberText) {
    // No country is set, so the initial one, cn, applies and the Chinese table is the one needed.
    useAssets({{"chinese", "1:a\n"}});
    EXPECT_EQ(LanguageController::GetString(5), "没有这个值 5");
    // A number missing from a table that loaded is not a failure: TryGetString returns the same
    // placeholder text as GetString, with the number in it. It returns nullopt only for the lookup
    // whose loading failed, as the next test shows.
    EXPECT_EQ(LanguageController::TryGetString(99), "没有这个值 99");
}

TEST_F(LocalizationTest, FailedLoadingFailsOnlyItsLookupAndIsNotRetried) {
    useAssets({{"chinese", "1:a\nbroken\n3:c\n"}});
    EXPECT_EQ(LanguageController::TryGetString(1), std::nullopt);
    // The table keeps the lines before the bad one and is not read again.
    fs::remove(dir_ / "LumoLocalization" / "chinese");
    EXPECT_EQ(LanguageController::TryGetString(1), "a");
    EXPECT_EQ(LanguageController::GetString(3), "没有这个值 3");
}

TEST_F(LocalizationTest, CountryWithoutTableLeavesAnEmptyTable) {
    useAssets({{"chinese", "1:a\n"}});
    LumoAppEnvironment::country = "fr";
    // The order of these two lookups matters: the first one meets the failed loading and gets
    // nullopt, the second finds the empty table left behind and gets the text for a missing
    // number.
    EXPECT_EQ(LanguageController::TryGetString(1), std::nullopt);
    EXPECT_EQ(LanguageController::GetString(1), "没有这个值 1");
}

// A loaded table belongs to the country it was loaded for. Nothing calls Unload between the two
// lookups, so the change of country alone must bring in the other table.
TEST_F(LocalizationTest, LookupBeforeUserInfoDoesNotFixTheLanguage) {
    useAssets({{"hindi", "1:in\n"}, {"chinese", "1:cn\n"}});
    EXPECT_EQ(LanguageController::GetString(1), "cn");  // initial country
    LumoAppEnvironment::country = "in";                 // the host's user info arrives
    EXPECT_EQ(LanguageController::GetString(1), "in");
    EXPECT_EQ(LanguageController::LoadedCountry(), "in");
}

TEST_F(LocalizationTest, ComponentShowsItsNumberWhenItStarts) {
    useAssets({{"english", "7:Speed-ups left {0}\n"}});
    LumoAppEnvironment::country = "us";
    engine::GameObject* label = engine().sceneRoot().addChild("label");
    auto* text = label->addComponent<engine::Text>("before");
    // The number is set after the component is added but before the first step. The text changes
    // only when the component starts in that step, so code that builds a screen has until then to
    // set it.
    label->addComponent<LanguageController>()->stringNumber = 7;
    engine::GameObject* bare = engine().sceneRoot().addChild("bare");
    bare->addComponent<LanguageController>()->stringNumber = 7;  // no text: does nothing
    engine().step();
    // The component shows the table's text as it stands and leaves {0} for other code to fill in.
    EXPECT_EQ(text->text, "Speed-ups left {0}");
}

// Every number the code looks up (GetString(N), TryGetString(N), FormatString(N, ...)), binds to
// a text (Localize(N, ...)), keeps for later (TextNumber(N)) or a window shows (stringNumber = N)
// is in every shipped table, and the tables agree on numbers and placeholders.
TEST_F(LocalizationTest, ShippedTablesHoldEveryNumberUsed) {
    // Group 1 holds the number of a call, group 2 that of an assignment. The comma or bracket
    // required after the digits accepts only a plain number as the whole argument: GetString(1003)
    // is found, GetString(1000 + n) is not.
    const std::regex lookup(
        R"((?:GetString|TryGetString|FormatString|Localize|TextNumber)\(\s*(-?\d+)\s*[,)])"
        R"(|stringNumber\s*=\s*(-?\d+))");
    std::map<int, std::string> used;  // number -> a file using it
    for (const char* folder : {"game", "sdk", "app"}) {
        for (const auto& entry : fs::recursive_directory_iterator(kSourceDir / folder)) {
            const auto ext = entry.path().extension();
            if (ext != ".cpp" && ext != ".h") continue;
            const auto stem = entry.path().stem();
            if (stem == "LanguageController" || stem == "LocalizedText") continue;  // definitions
            const std::string text = readFile(entry.path());
            for (std::sregex_iterator it(text.begin(), text.end(), lookup), end; it != end; ++it) {
                // Only one of the two groups takes part in a match. The other is empty, and
                // std::stoi would throw on it.
                const std::string number = (*it)[1].matched ? (*it)[1].str() : (*it)[2].str();
                // Inserting keeps the first file found for a number and ignores later ones; the
                // file serves the messages and the range check. The path is made relative to the
                // source folder so that it can start with "game/" below.
                used.emplace(std::stoi(number), entry.path().lexically_relative(kSourceDir));
            }
        }
    }
    // The content numbers the names and descriptions of its bundles and packs.
    {
        const std::regex named(R"re("(?:bundleName|packName|packDescription)Text"\s*:\s*(\d+))re");
        const std::string content = readFile(kSourceDir / "assets/levels/content.json");
        int named_count = 0;
        for (std::sregex_iterator it(content.begin(), content.end(), named), end; it != end;
             ++it, ++named_count)
            used.emplace(std::stoi((*it)[1].str()), "assets/levels/content.json");
        // If the keys were renamed or the file could not be read, the pattern would match nothing
        // and the content's numbers would go unchecked without notice.
        EXPECT_GT(named_count, 0);
    }
    // The code's own lookups are there at least: the reward layer's, and the puzzle's in each
    // of the ways a screen names a number.
    for (int number : {2, 1003, 1025, 1050, 1066, 1085, 1110, 1140})
        EXPECT_TRUE(used.count(number)) << number;
    // The puzzle's and the framework's numbers are in their own ranges (1000-1999; 2000-2099
    // for the texts added later; 2100-2149 for the level grades and the graded bundles' names).
    for (const auto& [number, file] : used) {
        // A search limited to position 0 tests for a prefix, so numbers recorded from sdk, app or
        // the content file are not held to the puzzle's range.
        if (file.rfind("game/", 0) != 0) continue;
        // The upper end is exclusive: 2149 passes, 2150 does not. Number 90 is the one exception
        // from outside the range.
        EXPECT_TRUE((number >= 1000 && number < 2150) || number == 90)
            << "text " << number << " of " << file << " is outside the puzzle's range";
    }

    const std::regex placeholder(R"(\{\d+\})");
    // Filled while the first table is read, then compared with the others. Being sets, they ignore
    // order and repeats, so a translation may place {1} before {0} but may not drop or add a
    // placeholder.
    std::map<int, std::set<std::string>> placeholders;
    std::set<int> firstNumbers;
    for (const char* name : kTables) {
        const fs::path path =
            kSourceDir / "assets" / "LumoLocalization" / (std::string(name) + ".txt");
        // Checked before reading, since a missing file would otherwise read as an empty table and
        // be reported once for every number in use.
        ASSERT_TRUE(fs::exists(path)) << path;
        const auto table = LanguageController::ParseTable(readFile(path));
        EXPECT_TRUE(table.error.empty()) << name << ": " << table.error;
        for (const auto& [number, file] : used)
            EXPECT_TRUE(table.texts.count(number))
                << "text " << number << " (used in " << file << ") is missing from " << name;
        std::set<int> numbers;
        for (const auto& [number, text] : table.texts) {
            numbers.insert(number);
            // The parser accepts an empty text, so a translation left blank has to be caught here.
            EXPECT_FALSE(text.empty()) << name << " " << number;
            std::set<std::string> found;
            for (std::sregex_iterator it(text.begin(), text.end(), placeholder), end; it != end;
                 ++it)
                found.insert(it->str());
            if (name == kTables[0])
                placeholders[number] = found;
            else
                EXPECT_EQ(found, placeholders[number]) << name << " " << number;
        }
        // Comparing whole sets finds differences both ways: a number absent from a translation and
        // one that only the translation has.
        if (name == kTables[0])
            firstNumbers = numbers;
        else
            EXPECT_EQ(numbers, firstNumbers) << name << " holds other numbers than english";
    }
}

TEST_F(LocalizationTest, ShippedTablesAreInTheirScripts) {
    const auto hindi =
        LanguageController::ParseTable(readFile(kSourceDir / "assets/LumoLocalization/hindi.txt"));
    const auto chinese = LanguageController::ParseTable(
        readFile(kSourceDir / "assets/LumoLocalization/chinese.txt"));
    // Devanagari is U+0900..U+097F (UTF-8 E0 A4 80 .. E0 A5 BF); CJK ideographs E4..E9.
    EXPECT_NE(hindi.texts.at(1).find("\xE0\xA4"), std::string::npos);
    // Where char is signed, the byte E4 reads as -28 and the comparison below would fail, hence
    // the cast. Only the first byte is looked at, so text 1 has to begin with an ideograph.
    const unsigned char lead = static_cast<unsigned char>(chinese.texts.at(1)[0]);
    EXPECT_TRUE(lead >= 0xE4 && lead <= 0xE9);
}

// --- regional components -------------------------------------------------------------------

struct RegionCase {
    const char* country;
    bool fake;
    // Whether the controller takes the fake flag into account; it makes a difference only while
    // that flag is set.
    bool effectByFake;
    bool cn, us, ind;  // expected visibility
};

TEST_F(LocalizationTest, RegionControllerShowsTheCountrysObject) {
    // The country alone decides unless the flag and effectByFake are both set, and then all three
    // objects show. The two rows for "in" with the flag set differ only in effectByFake. A country
    // without an object of its own, "fr", shows none.
    const RegionCase cases[] = {
        {"cn", false, true, true, false, false}, {"us", false, true, false, true, false},
        {"in", false, true, false, false, true}, {"in", true, true, true, true, true},
        {"in", true, false, false, false, true}, {"fr", false, true, false, false, false},
    };
    for (const auto& c : cases) {
        LumoAppEnvironment::country = c.country;
        LumoAppEnvironment::isFake = c.fake;
        engine::GameObject* root = engine().sceneRoot().addChild("region");
        auto* controller = root->addComponent<LumoRegionController>();
        controller->cn = root->addChild("cn");
        controller->us = root->addChild("us");
        controller->ind = root->addChild("ind");
        controller->effectByFake = c.effectByFake;
        // The controller does its work in this step, so its objects and options have to be in
        // place before it.
        engine().step();
        EXPECT_EQ(controller->cn->activeSelf(), c.cn) << c.country << c.fake;
        EXPECT_EQ(controller->us->activeSelf(), c.us) << c.country << c.fake;
        EXPECT_EQ(controller->ind->activeSelf(), c.ind) << c.country << c.fake;
        root->destroy();
        // Runs a frame with the old root destroyed before the next case adds another under the
        // same name.
        engine().step();
    }
}

TEST_F(LocalizationTest, RegionControllerWithOneObjectForUsAndIndia) {
    // With the flag off, the country alone decides what is shown.
    LumoAppEnvironment::isFake = false;
    for (const auto& [country, shown] :
         std::vector<std::pair<const char*, bool>>{{"us", true}, {"in", true}, {"cn", false}}) {
        LumoAppEnvironment::country = country;
        engine::GameObject* root = engine().sceneRoot().addChild("region");
        auto* controller = root->addComponent<LumoRegionController>();
        engine::GameObject* oversea = root->addChild("oversea");
        // One object fills two slots. Switching each slot on or off in turn would go wrong here:
        // for "us" the us slot would show the object and the ind slot would then hide it again. It
        // must show if either of its slots matches.
        controller->us = oversea;
        controller->ind = oversea;
        engine().step();
        EXPECT_EQ(oversea->activeSelf(), shown) << country;
        root->destroy();
        engine().step();
    }
}

TEST_F(LocalizationTest, ImageSkinFollowsTheCountry) {
    for (const auto& [country, sprite] : std::vector<std::pair<const char*, const char*>>{
             {"cn", "cash-cn"}, {"us", "cash-us"}, {"in", "cash-in"}, {"fr", "scene"}}) {
        LumoAppEnvironment::country = country;
        engine::GameObject* object = engine().sceneRoot().addChild("skin");
        auto* image = object->addComponent<engine::Image>();
        // The sprite given by the scene. "fr" matches none of the three skins and must leave it in
        // place.
        image->sprite = "scene";
        auto* skin = object->addComponent<ImageSkinController>();
        skin->cn = "cash-cn";
        skin->us = "cash-us";
        skin->ind = "cash-in";
        engine().step();
        EXPECT_EQ(image->sprite, sprite) << country;
        object->destroy();
        engine().step();
    }
}

TEST_F(LocalizationTest, FontsControllerTakesTheDeploymentsFont) {
    struct Case {
        bool oversea;
        std::optional<std::string> overseaFont, domesticFont;
        // The font expected on the text. The last two cases leave out the font of the deployment
        // in use: the text then keeps the scene's font and does not take the other deployment's.
        const char* want;
    } cases[] = {
        {true, "Noto Sans", "Noto Serif", "Noto Sans"},
        {false, "Noto Sans", "Noto Serif", "Noto Serif"},
        {false, "Noto Sans", std::nullopt, "scene font"},
        {true, std::nullopt, "Noto Serif", "scene font"},
    };
    for (const auto& c : cases) {
        LumoAppEnvironment::isOversea = c.oversea;
        engine::GameObject* object = engine().sceneRoot().addChild("label");
        auto* text = object->addComponent<engine::Text>("x");
        text->font = "scene font";
        auto* fonts = object->addComponent<LumoFontsController>();
        // Both fonts are set before the step in which the controller picks one by isOversea, so
        // each case needs its own new object.
        fonts->fontOverea = c.overseaFont;
        fonts->fontDomestic = c.domesticFont;
        engine().step();
        EXPECT_EQ(text->font, c.want);
        object->destroy();
        engine().step();
    }
}

}  // namespace
}  // namespace lumo::test
