#pragma once
// The lucky draw's entry: opens the activity, creating it from the resource of the user's
// language ("en/LumoAppLuckyDrawActivity" or "cn/LumoAppLuckyDrawActivity") on first use.

#include <functional>

#include "engine/scene/Component.h"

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
};

}  // namespace lumo
