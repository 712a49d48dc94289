#pragma once
// The wallet window (resource "WalletCanvas"): the balance as money, the withdraw tip, the
// withdraw and speed-up buttons, the speed-ups left, and the music and sound switches.
//
// The window keeps its own copy of the balance. The balance setter of the reward layer writes
// it whenever the window exists; opening the window also refreshes it from the server, which
// changes only the window's copy.

#include <string>

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SoleInstance.h"
#include "game/ui/RewardWindow.h"
#include "sdk/base/RewardVideoRequest.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace lumo {

class SwitchMusic;
class SwitchSound;

class WalletDialog : public engine::SoleInstance<WalletDialog, RewardWindow> {
  public:
    static inline const std::string kResourceName = "WalletCanvas";

    engine::Ref<engine::Text> textCashBalance;
    engine::Ref<engine::Text> textShortTip;
    engine::Ref<engine::Text> textSpeedTimes;
    engine::ObjectRef speedBtn;
    engine::Ref<SwitchMusic> switchMusic;
    engine::Ref<SwitchSound> switchSound;
    /// The cash picture of the balance card (shows the country's note).
    engine::Ref<engine::Image> cashIcon;

    /// Withdraw limit minus the window's balance (ZED).
    int shortAmount = 0;
    /// The withdraw limit in ZED, fixed when the window is made: 2,000,000 outside India and
    /// 500,000 in India.
    const int withdrawLimitZED;

    WalletDialog();

    /// Sets `shortAmount` to the whole limit and takes the balance redraws of the reward layer.
    void awake() override;
    void onDestroy() override;

    /// Opens the window: reports "custom_wallet_show", shows the speed-up button only when
    /// `showSpeedBtn`, sets the switches, refreshes the balance from the server and draws the
    /// speed-ups left.
    void Show(bool showSpeedBtn, bool musicStatus, bool soundStatus);
    void Hide();
    void OnBackKey() override { Hide(); }

    /// The window's copy of the balance (ZED).
    int CurrentCashBalance() const { return currentCashBalance_; }
    /// Sets the copy, `shortAmount`, redraws and tells Wallet::walletOnBalanceUpdated.
    void SetCurrentCashBalance(int balanceZED);

    /// Draws the balance line and the withdraw tip.
    void SetBalance();
    /// Draws the speed-ups left (text 7).
    void SetSpeedTimes();
    /// The next speed-up's cash hundredths before the multiplier (the count already stored).
    int GetSpeedCashAmount();

    /// The withdraw button: below the limit overseas a toast with the tip, else the host's
    /// cash page.
    void Withdraw();
    /// The speed-up button: a rewarded video on "video_speed_withdraw", then the speed-up.
    void SpeedWithdraw();
    /// One speed-up after a watched video: counts it, credits a random amount on the server
    /// and takes the balance it answers.
    void SpeedSuccess();

    /// Registers the template "WalletCanvas" and its gallery sample.
    static void Register(engine::TemplateRegistry& templates);

  private:
    void RemoteRefresh();
    void onDisable() override;

    int currentCashBalance_ = 0;
    unsigned balanceVersion_ = 0;  // balances set, so an overtaken refresh does not undo one
    engine::Random random_;
    RewardVideoRequest speedVideo_;  // withdrawn when the wallet closes
};

}  // namespace lumo
