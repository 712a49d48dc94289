#pragma once
// The lucky draw's entry: opens the activity, creating it from the resource of the user's
// language ("en/LumoAppLuckyDrawActivity" or "cn/LumoAppLuckyDrawActivity") on first use.

#include <functional>

#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

namespace lumo {

class LumoAppLuckyDrawActivityController : public engine::Component {
  public:
    using BalanceUpdatedCallback = std::function<void()>;
    /// Runs after every ticket earned; a no-op until set.
    static inline BalanceUpdatedCallback balanceUpdatedCallback = [] {};

    /// The entry button's handler: a click, then Show().
    void OnShow();
    /// Opens the activity (created first when there is none).
    static void Show();
    /// Replaces balanceUpdatedCallback.
    static void SetBalanceUpdatedCallback(BalanceUpdatedCallback callback);

    /// Puts the activity into the header (at start-up): its entry "LotteryEntry" in the row,
    /// carrying this controller, and the header's lottery click opening it.
    static void JoinHeader();
    /// The entry of the header's row (LumoHeaderController::Hooks::addLotteryEntry).
    static void AddHeaderEntry(engine::GameObject& row);
};

}  // namespace lumo
