/*
 * Looks up numbered texts in a table loaded on demand for the user's country. GetString and
 * TryGetString first call ensureLoaded, which picks the file name by country, parses the resource
 * and keeps the result in one state shared by the whole process; lookup then reads that state. A
 * failed or partial load is kept as well, so it is not repeated until the country changes or
 * Unload is called.
 */
#include "sdk/common/LanguageController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/formats/JsonReaders.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "sdk/base/LumoAppEnvironment.h"

namespace lumo {
namespace {

struct Loaded {
    // Disengaged until the first load; engaged but empty after a load that found no table.
    std::optional<std::map<int, std::string>> dic;
    std::string country;
};

Loaded& loaded() {
    static Loaded state;
    return state;
}

std::string_view trim(std::string_view s) {
    const auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
    };
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

// A decimal 32-bit integer with an optional sign and white space around it.
std::optional<int> parseNumber(std::string_view field) {
    const auto value = engine::json::parseInt(field, engine::json::IntRules::Host());
    if (!value) return std::nullopt;
    return static_cast<int>(*value);
}

// Loads the table of the current country. The table remembers that country: a lookup made
// before the host's user info arrives (initial country "cn") must not fix Chinese texts on a
// player in India for the whole run, so a later lookup under another country loads anew.
// Returns false when the loading stopped early.
bool ensureLoaded() {
    Loaded& state = loaded();
    const std::string& country = LumoAppEnvironment::country;
    if (state.dic && state.country == country) return true;
    // Engaged before anything can fail, so lookup may dereference it after a failed load. With the
    // country set as well, the next lookup under the same country returns true at once:
    // TryGetString gives nullopt only for the call that met the failure, and later calls get the
    // missing-number text.
    state.dic.emplace();
    state.country = country;

    const std::string name = LanguageController::LanguageList(country);
    engine::Engine* e = engine::Engine::current();
    std::optional<std::string> text;
    if (!name.empty() && e) text = e->resources().loadText(LanguageController::PATH_PRE + name);
    if (!text) {
        engine::log().error("LanguageController: no text table for country \"{}\"",
                            engine::logText(country));
        return false;
    }
    LanguageController::Table table = LanguageController::ParseTable(*text);
    *state.dic = std::move(table.texts);
    // The texts read before the bad line are already in the state, so GetString still finds them
    // although this load reports failure.
    if (!table.error.empty()) {
        engine::log().error("LanguageController: {}{}: {}", LanguageController::PATH_PRE, name,
                            table.error);
        return false;
    }
    return true;
}

std::string lookup(int number) {
    const auto& dic = *loaded().dic;
    if (auto it = dic.find(number); it != dic.end()) return it->second;
    return LanguageController::MissingText(number);
}

}  // namespace

std::string LanguageController::LanguageList(const std::string& country) {
    if (country == "us") return "english";
    if (country == "in") return "hindi";
    if (country == "cn") return "chinese";
    return {};
}

std::string LanguageController::MissingText(int number) {
    return "没有这个值 " + std::to_string(number);
}

LanguageController::Table LanguageController::ParseTable(std::string_view text) {
    Table table;
    int lineNumber = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // The last line may lack a newline; the remainder is then emptied explicitly, since npos +
        // 1 wraps to 0 and the loop would never end.
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++lineNumber;
        // Skipped lines are counted too, so an error names the real line of the file.
        if (line.empty()) continue;
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos) {
            table.error = "line " + std::to_string(lineNumber) + " has no \":\"";
            break;
        }
        const auto number = parseNumber(line.substr(0, colon));
        if (!number) {
            table.error = "line " + std::to_string(lineNumber) + " does not start with a number";
            break;
        }
        std::string_view rest = line.substr(colon + 1);
        // Cuts at a second colon: "26: Hello : note" stores "Hello" under 26. Without one, find
        // gives npos and the whole rest is kept.
        rest = rest.substr(0, rest.find(':'));
        // A repeated number leaves the first text in place, and emplace reports it by returning
        // false.
        if (!table.texts.emplace(*number, std::string(trim(rest))).second) {
            table.error =
                "line " + std::to_string(lineNumber) + " repeats number " + std::to_string(*number);
            break;
        }
    }
    return table;
}

std::string LanguageController::GetString(int number) {
    ensureLoaded();
    return lookup(number);
}

std::optional<std::string> LanguageController::TryGetString(int number) {
    if (!ensureLoaded()) return std::nullopt;
    return lookup(number);
}

// The reference is to the shared state, so its content changes with the next load or Unload; copy
// it to keep a value.
const std::string& LanguageController::LoadedCountry() {
    return loaded().country;
}

void LanguageController::Unload() {
    loaded() = Loaded{};
}

void LanguageController::start() {
    if (engine::Text* text = gameObject().getComponent<engine::Text>())
        text->text = GetString(stringNumber);
}

}  // namespace lumo
