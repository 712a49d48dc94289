// The game in each country's language, end to end: the real executable in development mode with
// the user info of "us", "in" and "cn". Every text of the puzzle's screens that `dump` lists on
// the home screen, the settings sheet, a level, the complete popup and the daily puzzle is a
// text of that country's table (a format's placeholders filled in), or digits and signs only;
// none is another language's text.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "engine/text/TextLayout.h"
#include "flow/GameRun.h"
#include "sdk/common/LanguageController.h"
#include "ui/TempDir.h"

namespace lumo::test {
namespace {

namespace fs = std::filesystem;

std::map<int, std::string> Table(const std::string& name) {
    std::ifstream in(fs::path(LUMO_SOURCE_DIR) / "assets/LumoLocalization" / (name + ".txt"));
    std::stringstream text;
    text << in.rdbuf();
    return LanguageController::ParseTable(text.str()).texts;
}

// A table text as a pattern: {n} stands for any text.
std::regex Pattern(const std::string& text) {
    static const std::regex special(R"([.^$|()\[\]*+?\\])");
    static const std::regex placeholder(R"(\\\{\d+\\\}|\{\d+\})");
    std::string escaped = std::regex_replace(text, special, R"(\$&)");
    escaped = std::regex_replace(escaped, std::regex(R"(\{|\})"), R"(\$&)");
    escaped = std::regex_replace(escaped, placeholder, "(.+)");
    return std::regex("^" + escaped + "$");
}

// True when the text has a letter of some script (not only digits, signs and punctuation).
bool HasWords(const std::string& text) {
    for (char32_t cp : engine::decodeUtf8(text))
        if (auto script = engine::scriptOf(cp);
            script && cp != U'\u2605' && cp != U'\u00D7' && !(cp >= 0x2000 && cp <= 0x2BFF))
            return true;
    return false;
}

// The puzzle's own objects; the reward layer's windows follow their own tables.
bool PuzzleObject(const std::string& id) {
    for (const char* root : {"Game/Screens/", "Game/TopBar/", "Game/BottomBar/", "Game/Popups/",
                             "Game/LevelComplete/", "Game/LevelConfirm/", "Game/UnlockPopup/"})
        if (id.rfind(root, 0) == 0) return true;
    return false;
}

TEST(LanguagesEndToEnd, EveryPuzzleTextComesFromTheCountrysTable) {
    const std::pair<const char*, const char*> countries[] = {
        {"us", "english"}, {"in", "hindi"}, {"cn", "chinese"}};
    std::map<std::string, std::map<int, std::string>> tables;
    for (const auto& [country, name] : countries) tables[country] = Table(name);

    const std::vector<std::string> script = {
        "frames 3",
        "wait 1",
        "settle 3",
        "wait 0.8",
        "key back",
        "wait 0.8",
        "dump",  // 7: home
        "tap SettingsButton",
        "wait 0.6",
        "dump",  // 10: settings sheet
        "settings close",
        "wait 0.4",
        "tap ContinueButton",
        "wait 0.8",
        "dump",  // 15: a level
        "board solve",
        "wait 1.9",
        "dump",                   // 18: the complete popup
        "tap Normal/BackButton",  // home: the level was Continue's
        "wait 0.8",
        "daily play",
        "wait 1",
        "dump",  // 21: the daily puzzle
        "board solve",
        "wait 1.9",
        "dump",  // 24: the daily puzzle solved
        "quit"};
    for (const auto& [country, name] : countries) {
        SCOPED_TRACE(country);
        TempDir dir;
        const GameRun run =
            RunGame(dir / "data", script,
                    {"--country", country, "--unlock-all", "--now", "2026-12-24T10:00:00"});
        ASSERT_EQ(run.exitCode, 0) << run.log;
        std::vector<std::regex> own;
        for (const auto& [number, text] : tables[country]) own.push_back(Pattern(text));
        int checked = 0;
        for (int line : {7, 10, 15, 18, 21, 24}) {
            const engine::Json dump = run.answer(line);
            ASSERT_TRUE(dump.value("ok", false)) << "line " << line << ": " << dump.dump();
            for (const auto& object : dump["objects"]) {
                const std::string id = object.value("id", "");
                if (!PuzzleObject(id) || !object["text"].is_string()) continue;
                const std::string text = object["text"].get<std::string>();
                if (!HasWords(text)) continue;
                ++checked;
                bool found = false;
                for (const auto& pattern : own)
                    if ((found = std::regex_match(text, pattern))) break;
                EXPECT_TRUE(found) << "line " << line << ": " << id << " shows \"" << text
                                   << "\", which is no text of the " << name << " table";
                // No text of another language shows, unless this table has the same words.
                for (const auto& [other, table] : tables) {
                    if (other == country) continue;
                    for (const auto& [number, words] : table)
                        if (words == text && tables[country].at(number) != text)
                            ADD_FAILURE() << id << " shows " << other << " text " << number;
                }
            }
        }
        EXPECT_GT(checked, 60) << "the screens showed too few texts to check";
    }
}

}  // namespace
}  // namespace lumo::test
