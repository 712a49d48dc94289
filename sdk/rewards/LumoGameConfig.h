#pragma once
// Fixed settings of the cash economy.

namespace lumo {

class LumoGameConfig {
  public:
    /// The balance needed for a withdrawal, in cash hundredths before the country multiplier
    /// (100.00; 500.00 in India).
    static inline const int WithdrawLimit = 10000;
};

}  // namespace lumo
