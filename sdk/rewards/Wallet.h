#pragma once
// The wallet's entry and its two listeners: the speed-up success (the start-up wiring sets
// the balance from it) and every change of the wallet's balance copy.

#include <functional>

namespace engine {
class Random;
}

namespace lumo {

class Wallet {
  public:
    /// A successful speed-up: the amount granted and the balance after it, both in ZED.
    using OnSpeedSuccess = std::function<void(int rewardCashAmountZED, int balanceZED)>;
    /// The wallet's balance copy changed (ZED).
    using OnBalanceUpdated = std::function<void(int cashBalanceZED)>;
    /// A switch of the wallet was flipped to `isOn`.
    using SwitchCallback = std::function<void(bool isOn)>;

    static inline OnSpeedSuccess onSpeedSuccess = [](int, int) {};
    static inline OnBalanceUpdated walletOnBalanceUpdated = [](int) {};

    /// Opens the wallet (made from "WalletCanvas" on first use): nothing in fake mode. The
    /// switches take `musicStatus` and `soundStatus` and, when clicked, tell `music` and `sound`
    /// their new state.
    static void OnShow(bool showSpeedBtn, bool musicStatus, bool soundStatus, SwitchCallback music,
                       SwitchCallback sound);

    static void SetOnSpeedSuccessCallback(OnSpeedSuccess callback);
    static void SetBalanceUpdatedCallback(OnBalanceUpdated callback);

    /// Speed-ups offered in all; the window counts down from here.
    static constexpr int kSpeedTimesOffered = 50;
    /// Speed-ups up to this count grant 10 to 15 hundredths, later ones 1.
    static constexpr int kGenerousSpeedTimes = 20;

    /// Speed-ups left to show for `used` made: 50 - used, never below 0.
    static int SpeedTimesLeft(int used);
    /// Counts one more speed-up in "SpeedTimes" and returns the new count. Run once the server
    /// credited it: a failed credit uses no speed-up.
    static int CountSpeedUp();
    /// The cash hundredths (before the country's multiplier) of the speed-up numbered
    /// `speedTimes` (already counted): 1 past the 20th, else uniformly 10 to 15.
    static int SpeedCashAmount(int speedTimes, engine::Random& random);
    /// Asks the reward server to credit `rewardZED` for speed-up number `speedTimes`. When it
    /// is credited, `credited` gets the answer's "cash_balance". A failed answer
    /// (ApiResponse::Success) is logged with the speed-up, the amount and the reason (so
    /// support can trace it) and ends there; an answer without a whole, non-negative
    /// "cash_balance" too.
    static void RequestSpeedCredit(int speedTimes, int rewardZED,
                                   std::function<void(int balanceZED)> credited);
};

}  // namespace lumo
