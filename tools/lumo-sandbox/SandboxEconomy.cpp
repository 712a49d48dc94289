/*
 * Supplies the amounts and limits that the reward service pays by. Read starts from the built-in
 * defaults, overrides them with the settings it finds and returns either a complete economy or one
 * error listing all problems noted. LevelReward looks an amount up in a table that must be
 * non-empty and ascending, which Read enforces. The default level count comes from the game's
 * content, counted once per process.
 */
#include "tools/lumo-sandbox/SandboxEconomy.h"

#include "engine/core/Log.h"
#include "engine/formats/JsonFields.h"
#include "engine/resources/Resources.h"
#include "game/levels/ContentConfig.h"

#include <limits>
#include <memory>

namespace lumo::sandbox {
namespace {

// Amounts are ZED, which the client reads as 32-bit integers.
constexpr engine::json::IntRules kAmount =
    engine::json::IntRules::Exact(1, std::numeric_limits<std::int32_t>::max());
// Unlike amounts, indices start at 0, the first level.
constexpr engine::json::IntRules kIndex =
    engine::json::IntRules::Exact(0, std::numeric_limits<std::int32_t>::max());

}  // namespace

// The static makes the first call do the loading and later calls reuse its result, including the 0
// of a failed attempt, which stays until the process ends. As a default member initializer calls
// this, merely creating a SandboxEconomy can trigger the load.
std::int64_t SandboxEconomy::ShippedLevelCount() {
    static const std::int64_t count = [] {
        std::string error;
        const auto root = engine::Resources::locate("", error);
        if (!root) {
            engine::log().error("lumo-sandbox: no level content to count: {}", error);
            return std::int64_t{0};
        }
        const auto resources = std::make_shared<const engine::Resources>(*root);
        const auto text = resources->loadText(ContentConfig::RESOURCE_PATH);
        const auto content = text ? ContentConfig::Parse(*text, resources, error) : std::nullopt;
        if (!content) {
            engine::log().error("lumo-sandbox: cannot count the levels of {}: {}",
                                ContentConfig::RESOURCE_PATH, error);
            return std::int64_t{0};
        }
        std::int64_t levels = 0;
        for (const BundleInfo& bundle : content->bundles)
            for (const PackInfo& pack : bundle.PackInfos())
                levels += static_cast<std::int64_t>(pack.levelFiles.size());
        return levels;
    }();
    return count;
}

std::int64_t SandboxEconomy::LevelReward(std::int64_t progressIndex) const {
    // The last row that starts at or before the index wins. With the default table, index 7 takes
    // 1000, then 600 from row 5, and passes over row 20, so it pays 600. Rows out of order would
    // give wrong amounts.
    std::int64_t amount = levelRewards.front().amount;
    for (const LevelRewardStep& step : levelRewards)
        if (progressIndex >= step.fromIndex) amount = step.amount;
    return amount;
}

std::optional<SandboxEconomy> SandboxEconomy::Read(const engine::Json& root, std::string& error) {
    // Shared by the field readers for the object and its rows, so that one run reports several
    // mistakes at once.
    std::vector<std::string> problems;
    engine::JsonFields fields(root, problems);
    SandboxEconomy economy;
    if (const auto v = fields.integer("SANDBOX_NEWBIE_REWARD", kAmount)) economy.newbieReward = *v;
    if (const auto v = fields.integer("SANDBOX_AD_REWARD_MAX", kAmount)) economy.adRewardMax = *v;
    if (const auto v = fields.integer("SANDBOX_AD_DAILY_MAX", kAmount)) economy.adDailyMax = *v;
    // The rule for amounts demands at least 1, so the settings cannot set a count of 0, with which
    // every level index would be refused.
    if (const auto v = fields.integer("SANDBOX_LEVEL_COUNT", kAmount)) economy.levelCount = *v;
    if (const engine::Json* table = fields.array("SANDBOX_LEVEL_REWARDS")) {
        std::vector<LevelRewardStep> steps;
        for (std::size_t i = 0; i < table->size(); ++i) {
            engine::JsonFields row((*table)[i], problems, fields.path("SANDBOX_LEVEL_REWARDS", i));
            const auto from = row.requireInteger("from_index", kIndex);
            const auto amount = row.requireInteger("amount", kAmount);
            // An unreadable row is left out of the order check; the next one is compared with the
            // last row that could be read.
            if (!from || !amount) continue;
            if (steps.empty() && *from != 0)
                row.note("the first row must start at \"from_index\" 0");
            else if (!steps.empty() && *from <= steps.back().fromIndex)
                row.note("\"from_index\" must grow from row to row");
            // Stored even if its order was faulted, so that the next row is compared with it. The
            // note already made keeps this table from being returned.
            steps.push_back({*from, *amount});
        }
        // An empty table would replace the defaults and leave LevelReward without a first row.
        if (table->empty()) fields.note("\"SANDBOX_LEVEL_REWARDS\" needs at least one row");
        economy.levelRewards = std::move(steps);
    }
    if (problems.empty()) return economy;
    error.clear();
    for (const std::string& problem : problems) error += (error.empty() ? "" : "; ") + problem;
    return std::nullopt;
}

}  // namespace lumo::sandbox
