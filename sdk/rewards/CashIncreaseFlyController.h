#pragma once
// Entry of the cash fly animation (see CashIncreaseFly).

namespace lumo {

class CashIncreaseFlyController {
  public:
    /// Plays the animation for `incrByZED` (ZED): nothing in fake mode or for an amount below 0;
    /// otherwise the overlay is created on first use, the amount converted and the overlay shown.
    static void OnShow(int incrByZED);
};

}  // namespace lumo
