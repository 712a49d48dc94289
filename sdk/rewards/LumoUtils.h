#pragma once
// The country multiplier under its wallet name, and the wallet's localized withdraw tip.

namespace engine {
class Text;
}

namespace lumo {

class LumoUtils {
  public:
    /// cashAmount x 5 for "in", unchanged otherwise (the same rule as GetRealReward).
    static int GetRealCashAmount(int cashAmount);
    /// Overseas and below the limit: text 2 with {0} = money text still missing and {1} = money
    /// text of the limit, no symbols. Otherwise empty. Both amounts in ZED.
    static void SetCashShortTip(int cashBalance, int withdrawLimit, engine::Text& shortTip);
};

}  // namespace lumo
