#pragma once
// The header bar of the game scene: the cash balance (a tap opens the wallet) and the entries
// to the host's lucky slot and scratch card, the daily check-in, the lucky draw and the newbie
// withdrawal. During a level only the balance shows; in fake mode the whole header is hidden.

#include <functional>
#include <optional>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/SoleInstance.h"
#include "sdk/rewards/HeaderHooks.h"

namespace engine {
class Text;
}

namespace lumo {

class LumoHeaderController : public engine::SoleInstance<LumoHeaderController> {
  public:
    /// Height of the header strip below the top bar, in canvas units.
    static constexpr float kHeight = 150.0f;

    /// The balance text, the balance group, and the group of the other entries.
    engine::Ref<engine::Text> topCashBalance;
    engine::ObjectRef cashBalance;
    engine::ObjectRef other;

    /// Draws the balance and takes the balance redraws of the reward layer.
    void awake() override;
    /// Starts a balance refresh, which redraws it when the answer comes.
    void start() override;
    void onDestroy() override;

    /// Writes the balance as money text without a symbol.
    void UpdateCashBalance();
    /// Where the balance is drawn (canvas units), while the header and its balance show; the
    /// cash fly ends there.
    static std::optional<engine::Vec2> BalancePosition();
    /// The header shows exactly when fake mode is off.
    void UpdateFake();
    /// A level is shown: the balance visible, the other entries hidden.
    void startGame();
    /// A selection screen is shown: both visible.
    void exitGame();

    /// The balance: opens the wallet with the game's sound settings and switches.
    void OnCashObjectClick();
    /// The lucky slot: the host's page, then "custom_slot_click".
    void OnSlotClick();
    /// The scratch card: the host's page, then "custom_stratch_card_click".
    void OnCardClick();
    /// The lucky-draw entry: opens the activity (the entry's own button runs its controller).
    void OnLotteryClick();

    /// What the programmes built on the cash path put into the header (set at start-up).
    static inline HeaderHooks hooks;

    /// Builds the header strip under `root` (the game scene's root), below the top bar.
    static LumoHeaderController* Build(engine::GameObject& root);
    /// A round entry `name` of the row showing `sprite` (child "icon") at `x`; `click` runs on a
    /// tap, after the click sound. For the entries that the hooks add.
    static engine::GameObject* AddEntry(engine::GameObject& row, const std::string& name,
                                        const std::string& sprite, float x,
                                        std::function<void()> click);
};

}  // namespace lumo
