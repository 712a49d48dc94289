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
#include "support/HostedGame.h"
#include "support/SandboxProcess.h"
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

const std::pair<const char*, const char*> kCountries[] = {
    {"us", "english"}, {"in", "hindi"}, {"cn", "chinese"}};

// Checks the puzzle's texts in the dumps answered to `lines`; returns how many were checked.
int CheckTexts(const GameRun& run, const std::string& country, const std::vector<int>& lines) {
    static const auto tables = [] {
        std::map<std::string, std::map<int, std::string>> all;
        for (const auto& [code, name] : kCountries) all[code] = Table(name);
        return all;
    }();
    const auto& table = tables.at(country);
    std::vector<std::regex> own;
    for (const auto& [number, text] : table) own.push_back(Pattern(text));
    int checked = 0;
    for (int line : lines) {
        const engine::Json dump = run.answer(line);
        EXPECT_TRUE(dump.value("ok", false)) << "line " << line << ": " << dump.dump();
        if (!dump.contains("objects")) continue;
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
                               << "\", which is no text of the " << country << " table";
            // No text of another language shows, unless this table has the same words.
            for (const auto& [other, words] : tables) {
                if (other == country) continue;
                for (const auto& [number, text2] : words)
                    if (text2 == text && table.at(number) != text)
                        ADD_FAILURE() << id << " shows " << other << " text " << number;
            }
        }
    }
    return checked;
}

// From the home screen: the settings sheet, a level, its complete popup, the daily puzzle
// played and solved. Dumps at lines `first`, +3, +8, +11, +14, +17; the daily's solve at +15.
std::vector<std::string> Tour() {
    return {"dump",  // home
            "tap SettingsButton",
            "wait 0.6",
            "dump",  // the settings sheet
            "settings close",
            "wait 0.4",
            "tap ContinueButton",
            "wait 0.8",
            "dump",  // a level
            "board solve",
            "wait 1.9",
            "dump",  // the complete popup
            "daily play",
            "wait 1",
            "dump",  // the daily puzzle
            "board solve",
            "wait 1.9",
            "dump",  // the daily puzzle solved
            "quit"};
}

std::vector<int> TourDumps(int first) {
    return {first, first + 3, first + 8, first + 11, first + 14, first + 17};
}

TEST(LanguagesEndToEnd, EveryPuzzleTextComesFromTheCountrysTable) {
    std::vector<std::string> script = {"frames 3", "wait 1",   "settle 3",
                                       "wait 0.8", "key back", "wait 0.8"};  // past the guide
    const std::vector<std::string> tour = Tour();
    script.insert(script.end(), tour.begin(), tour.end());
    for (const auto& [country, name] : kCountries) {
        SCOPED_TRACE(country);
        TempDir dir;
        const GameRun run =
            RunGame(dir / "data", script,
                    {"--country", country, "--unlock-all", "--now", "2026-12-24T10:00:00"});
        ASSERT_EQ(run.exitCode, 0) << run.log;
        EXPECT_GT(CheckTexts(run, country, TourDumps(7)), 60) << "too few texts to check";
        EXPECT_TRUE(run.answer(7 + 15).value("ok", false)) << run.answer(7 + 15).dump();
    }
}

// The same with the host's user info: the game hosted over standard input and output, signed in
// to the sandbox reward server, its daily check-in window closed first.
TEST(LanguagesEndToEnd, HostedRunsReadTheCountrysTable) {
    SandboxProcess sandbox;
    ASSERT_TRUE(sandbox.running()) << "lumo-sandbox did not start";
    for (const auto& [country, name] : kCountries) {
        SCOPED_TRACE(country);
        TempDir dir;
        // A first launch (the guide) in development mode; the hosted run comes after it.
        const GameRun first = RunGame(dir / "data", {"frames 3", "settle"},
                                      {"--deployment", sandbox.deploymentPath()});
        ASSERT_EQ(first.exitCode, 0) << first.log;
        const std::string device = std::string("language-") + country;
        const auto session = LoginThroughApi(sandbox.deploymentPath(), device);
        ASSERT_TRUE(session) << "lumo-api login failed";
        HostedGame host;
        host.dataDir = dir / "data";
        host.deploymentPath = sandbox.deploymentPath();
        host.extraArgs = {"--unlock-all", "--now", "2026-12-24T10:00:00"};
        host.userInfo = HostedGame::UserInfo(country, device, *session);
        const std::string checkIn =
            std::string(country) == "cn" ? "DailyCanvas" : "DailyCanvasOversea";
        std::vector<std::string> script = {"frames 3", "wait 2", "tap " + checkIn + "/main/Hide",
                                           "wait 0.8"};
        const std::vector<std::string> tour = Tour();
        script.insert(script.end(), tour.begin(), tour.end());
        const GameRun run = host.Run(script);
        ASSERT_EQ(run.exitCode, 0) << run.log;
        EXPECT_TRUE(run.answer(3).value("ok", false)) << run.answer(3).dump();
        EXPECT_GT(CheckTexts(run, country, TourDumps(5)), 60) << "too few texts to check";
        EXPECT_TRUE(run.answer(5 + 15).value("ok", false)) << run.answer(5 + 15).dump();
    }
}

}  // namespace
}  // namespace lumo::test
