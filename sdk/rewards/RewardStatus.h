#pragma once
// What the check-in calendar has to collect: the days reached but not collected.

namespace lumo {

struct RewardStatus {
    /// Days reached but not collected.
    int leftNum = 0;
    /// The first such day (1 to 7), 0 when there is none.
    int nextReward = 0;
    bool operator==(const RewardStatus&) const = default;
};

}  // namespace lumo
