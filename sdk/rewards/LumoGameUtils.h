#pragma once
// The cash balance copy and the utilities the level hooks and the puzzle share: the playing level
// number, the difference of two times, the multiplier, the withdraw tip and the floating-pack
// reward. Memory only: nothing here is stored.

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace engine {
class Text;
}

namespace lumo {

struct ApiResponse;

class LumoGameUtils {
  public:
    using DateTime = std::chrono::system_clock::time_point;
    /// A redraw run with the new balance (ZED) each time the balance is assigned.
    using BalanceRedraw = std::function<void(int balanceZED)>;

    /// The balance copy in ZED (0 until the first refresh).
    static int CashBalance();
    /// Assigns the balance copy, then redraws the header's balance and the wallet through their
    /// slots; assigning the same value again redraws again.
    static void CashBalance(int balanceZED);
    /// Filled by the header bar while it exists: redraws its balance text.
    static inline BalanceRedraw redrawHeaderBalance = [](int) {};
    /// Filled by the wallet while it exists: sets its CurrentCashBalance.
    static inline BalanceRedraw redrawWalletBalance = [](int) {};

    /// Asks the server for the balance and assigns its "balance" when the answer comes. A
    /// failed answer (ApiResponse::Success), an absent "balance", or a value that is not a
    /// whole number from 0 to 2^31 - 1 changes nothing and is logged. Returns at once.
    static void UpdateCashBalanceFromServer();
    /// Applies one balance answer as UpdateCashBalanceFromServer does; true when it assigned.
    /// With `sentAt` (BalanceVersion() when the request left), an answer overtaken by a newer
    /// balance (a credit answered meanwhile) is ignored.
    static bool ApplyBalanceResponse(const ApiResponse& response,
                                     std::optional<unsigned> sentAt = std::nullopt);
    /// Counts the balances assigned through CashBalance(int).
    static unsigned BalanceVersion();

    /// rewardAmount x 5 for "in", unchanged otherwise.
    static int GetRealReward(int rewardAmount);
    /// Whether ads are on (always true).
    static bool GetAdStatus() { return AdOn; }
    /// Writes the balance as money text into `text`, after the currency symbol when withSymbol.
    static void SetCashBalance(engine::Text& text, bool withSymbol);
    /// "{0} short to withdraw {1}" with symbol and money text of what the balance lacks and of
    /// the withdraw limit; empty at or above the limit.
    static std::string GetShortTip();
    /// The floating-pack reward in ZED: 30..45 hundredths for the first two, 10..15 up to the
    /// twentieth, 1 after that (before the multiplier); counts the grant in
    /// "FloatPackObtainTimes".
    static int GetFloatPackRewardAmount();

    /// The playing level number: the override when one is set, else the renumbered current
    /// level of the level flow (0 for a level outside the bundles, such as the guide level).
    static int GetLevelPlaying();
    /// The fixed renumbering of a global level number L (51..650 -> +100, 651..700 -> -600,
    /// 701..900 -> +50, 901..950 -> -800, anything else unchanged).
    static int RenumberLevel(int level);
    /// Where GetLevelPlaying reads the level flow's current level number (the level flow sets
    /// it); until then the current level reads as 0.
    static void SetCurrentLevelSource(std::function<int()> source);
    /// Makes GetLevelPlaying return `playingLevel` (tools and tests); nullopt removes it.
    static void SetLevelPlayingOverride(std::optional<int> playingLevel);

    /// Total seconds of next - last, truncated toward zero (negative when next is earlier).
    static int GetTimeSpanSub(DateTime last, DateTime next);
    /// The engine clock's current instant (the system clock when no engine runs).
    static DateTime Now();

  private:
    static inline bool AdOn = true;
};

}  // namespace lumo
