// Every text a player can meet is drawn with a glyph for each character: the three numbered
// tables, the reward popup's and newbie withdraw's own texts, and the lucky draw's prize and
// winners' name tables (Chinese, and honorifics with Latin and Persian family names).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/formats/Json.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/TextLayout.h"
#include "sdk/common/LanguageController.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivityConstant.h"

namespace lumo::test {
namespace {

namespace fs = std::filesystem;

// A path that cannot be opened gives an empty string, not an error, so a missing file only shows
// up in the callers' parse and size checks.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Every string value of a JSON document.
void collectStrings(const engine::Json& json, std::vector<std::string>& out) {
    // Ranging over a JSON object visits its values, so keys are never collected: {"a": "x", "b":
    // ["y", 3]} gives x and y.
    if (json.is_string()) out.push_back(json.get<std::string>());
    if (json.is_object() || json.is_array())
        for (const auto& item : json) collectStrings(item, out);
}

TEST(EveryTextDrawn, TablesAndNameTablesHaveAGlyphForEveryCharacter) {
    std::string error;
    auto fonts = engine::FontLibrary::create(error);
    ASSERT_TRUE(fonts) << error;
    engine::TextLayout layout(*fonts);

    const fs::path assets = fs::path(LUMO_SOURCE_DIR) / "assets";
    std::vector<std::string> texts;
    for (const char* table : {"english", "hindi", "chinese"}) {
        const auto parsed = LanguageController::ParseTable(
            readFile(assets / "LumoLocalization" / (std::string(table) + ".txt")));
        ASSERT_TRUE(parsed.error.empty()) << table << ": " << parsed.error;
        // The floor on the count catches a table that parses without error but is nearly empty,
        // which would leave little to check.
        ASSERT_GT(parsed.texts.size(), 100u) << table;
        for (const auto& [number, text] : parsed.texts) texts.push_back(text);
    }
    for (const char* file : {"localization-en.json", "localization-cn.json", "en/localization.json",
                             "cn/localization.json"}) {
        // The last argument turns exceptions off: malformed or empty text comes back as a
        // discarded value, and the assertion below can name the file.
        const auto json = engine::Json::parse(readFile(assets / file), nullptr, false);
        ASSERT_FALSE(json.is_discarded()) << file;
        collectStrings(json, texts);
    }
    for (const char* file : {"en/NewbWithdrawDes.txt", "cn/NewbWithdrawDes.txt"})
        texts.push_back(readFile(assets / file));
    collectStrings(LumoAppLuckyDrawActivityConstant::PRIZE_CONFIG, texts);
    for (const char* name : LumoAppLuckyDrawActivityConstant::CHINESE_FAMILY_NAMES)
        texts.push_back(name);
    size_t persian = 0;
    for (const char* name : LumoAppLuckyDrawActivityConstant::ENGLISH_FAMILY_NAMES) {
        texts.push_back(name);
        // Counts code points of the Arabic block. Without at least one of them the glyph check
        // would pass while leaving that script untested.
        for (char32_t cp : engine::decodeUtf8(name)) persian += cp >= 0x0600 && cp <= 0x06FF;
    }
    EXPECT_GT(persian, 0u) << "the winners' names include Persian script";

    // The counter is shared by all layouts, so misses are measured against its value here and not
    // against zero.
    const auto before = engine::TextLayout::missingGlyphs();
    for (const std::string& text : texts) {
        for (bool bold : {false, true}) layout.layout(text, 40, bold, 600);
        EXPECT_EQ(engine::TextLayout::missingGlyphs(), before) << "a glyph is missing in: " << text;
        // The starting count stays fixed, so after one miss each later text would fail as well;
        // stopping here reports only the text at fault.
        if (engine::TextLayout::missingGlyphs() != before) break;
    }
}

}  // namespace
}  // namespace lumo::test
