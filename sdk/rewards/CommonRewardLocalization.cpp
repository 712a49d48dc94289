/*
 * Loads the popup's texts on first use and serves them by key. T goes through Table, which picks
 * the resource by deployment and keeps the result until Reset; the component's start writes its
 * text through the same path. Failures are logged and end in empty texts.
 */
#include "sdk/rewards/CommonRewardLocalization.h"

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

// The optional tells a table not loaded yet from one that loaded empty, so a failed load is not
// repeated on each lookup.
std::optional<engine::Json>& table() {
    static std::optional<engine::Json> loaded;
    return loaded;
}

}  // namespace

std::string CommonRewardLocalization::ResourceName() {
    return std::string("localization-") + (LumoAppEnvironment::isOversea ? "en" : "cn");
}

const engine::Json& CommonRewardLocalization::Table() {
    if (!table()) {
        // Starting from an empty object lets T search the table even when loading or parsing
        // fails.
        engine::Json loaded = engine::Json::object();
        const std::string name = ResourceName();
        engine::Engine* e = engine::Engine::current();
        if (auto text = e ? e->resources().loadText(name) : std::nullopt) {
            std::string error;
            if (auto parsed = engine::parseJsonObject(*text, &error))
                loaded = std::move(*parsed);
            else
                engine::log().error("CommonRewardLocalization: {}: {}", name, error);
        } else {
            engine::log().error("CommonRewardLocalization: no text resource {}", name);
        }
        // Kept for the run even when empty: a later change of isOversea has no effect.
        table() = std::move(loaded);
    }
    return *table();
}

std::string CommonRewardLocalization::T(const std::string& key) {
    const engine::Json& t = Table();
    auto it = t.find(key);
    if (it != t.end() && it->is_string()) return it->get<std::string>();
    static std::set<std::string> reported;
    // The insert succeeds once per key; Reset leaves this set alone, so a reload does not report
    // the key again.
    if (reported.insert(key).second)
        engine::log().error("CommonRewardLocalization: no text for key {}", key);
    return {};
}

void CommonRewardLocalization::Reset() {
    table().reset();
}

void CommonRewardLocalization::start() {
    if (auto* text = gameObject().getComponent<engine::Text>()) text->text = T(key);
}

}  // namespace lumo
