#pragma once
// What the sandbox pays: the level rewards by progress index, the newbie reward and the limits
// of ad grants. Read from the sandbox's settings file (the deployment settings it serves), where
// every key is optional:
//
//   "SANDBOX_LEVEL_REWARDS": [{"from_index": 0, "amount": 1000}, {"from_index": 5, ...}, ...]
//   "SANDBOX_NEWBIE_REWARD": 5000        ZED, once per device
//   "SANDBOX_AD_REWARD_MAX": 200000      ZED, the most one ad grant may ask for
//   "SANDBOX_AD_DAILY_MAX": 1000000      ZED, the most ad grants give one device per UTC day
//   "SANDBOX_LEVEL_COUNT": 2600          levels there are: progress indices from 0 to one less
//                                        are paid (default: the shipped content's count)

#include "engine/formats/Json.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumo::sandbox {

/// One row of the level reward table: from this progress index on (until the next row), a
/// level pays `amount` ZED.
struct LevelRewardStep {
    std::int64_t fromIndex = 0;
    std::int64_t amount = 0;
};

struct SandboxEconomy {
    // The defaults: a first handful of levels pays more, later ones taper off (1000 ZED are
    // $0.05 in the "us" rate and 1 rupee in the "in" rate).
    std::vector<LevelRewardStep> levelRewards = {
        {0, 1000},
        {5, 600},
        {20, 400},
        {100, 200},
    };
    std::int64_t newbieReward = 5000;
    // The largest single grant the game asks for: the seventh check-in day outside India,
    // 1000 hundredths at 200 ZED each.
    std::int64_t adRewardMax = 200000;
    std::int64_t adDailyMax = 1000000;
    // A level index at or past this is refused: without a bound, one device could claim a
    // reward for every index there is.
    std::int64_t levelCount = ShippedLevelCount();

    /// The levels of the content the game ships (its bundles, without the guide level), read
    /// once from the assets folder; 0 when it cannot be read.
    static std::int64_t ShippedLevelCount();

    /// The reward in ZED of a progress index (>= 0).
    std::int64_t LevelReward(std::int64_t progressIndex) const;

    /// The economy that the settings object `root` holds, with the defaults for absent keys;
    /// nullopt, with `error` naming every bad key, when one is there but unusable.
    static std::optional<SandboxEconomy> Read(const engine::Json& root, std::string& error);
};

}  // namespace lumo::sandbox
