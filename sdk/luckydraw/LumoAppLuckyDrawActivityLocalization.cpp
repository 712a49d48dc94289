/*
 * Loads the text table for the region once and serves lookups and formatted texts from it.
 * Failures are logged and degrade to an empty or unformatted text, so a bad table does not stop
 * the windows from opening.
 */
#include "sdk/luckydraw/LumoAppLuckyDrawActivityLocalization.h"

#include <optional>
#include <set>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "sdk/base/LumoAppEnvironment.h"

namespace lumo {
namespace {

// An unset optional means not loaded yet, while an empty object means loaded without usable texts.
std::optional<engine::Json>& Table() {
    static std::optional<engine::Json> table;
    return table;
}

}  // namespace

std::string LumoAppLuckyDrawActivityLocalization::TablePath() {
    return std::string(LumoAppEnvironment::isOversea ? "en" : "cn") + "/localization";
}

const engine::Json& LumoAppLuckyDrawActivityLocalization::GetLocalization() {
    std::optional<engine::Json>& table = Table();
    if (table) return *table;
    // Set before reading, so a failed load is remembered and not retried until Unload.
    table = engine::Json::object();
    engine::Engine* engine = engine::Engine::current();
    const std::string path = TablePath();
    std::optional<std::string> text = engine ? engine->resources().loadText(path) : std::nullopt;
    if (!text) {
        engine::log().error("lucky draw: text table {} is missing", path);
        return *table;
    }
    if (auto parsed = engine::parseJsonObject(*text)) {
        // Non-string values are dropped here, which lets T read each entry as a string without
        // checking.
        for (const auto& [key, value] : parsed->items())
            if (value.is_string()) (*table)[key] = value;
    } else {
        engine::log().error("lucky draw: text table {} is not a JSON object", path);
    }
    return *table;
}

std::string LumoAppLuckyDrawActivityLocalization::T(const std::string& key) {
    const engine::Json& table = GetLocalization();
    auto it = table.find(key);
    if (it != table.end()) return it->get<std::string>();
    // Outlives Unload, so a key is reported once per process even if the table is reloaded.
    static std::set<std::string> reported;
    if (reported.insert(key).second)
        engine::log().error("lucky draw: no text for key \"{}\" in {}", key, TablePath());
    return {};
}

std::string LumoAppLuckyDrawActivityLocalization::FormatText(const std::string& text,
                                                             fmt::format_args args) {
    // A text using {1} with only one argument throws here and is shown raw; surplus arguments are
    // ignored.
    try {
        return fmt::vformat(text, args);
    } catch (const fmt::format_error&) {
        engine::log().error("lucky draw: text \"{}\" does not fit its arguments", text);
        return text;
    }
}

// References obtained from GetLocalization are invalid after this.
void LumoAppLuckyDrawActivityLocalization::Unload() {
    Table().reset();
}

void LumoAppLuckyDrawActivityLocalization::start() {
    if (auto* text = gameObject().getComponent<engine::Text>()) text->text = T(key);
}

}  // namespace lumo
