/*
 * Opens the wallet window and holds the rules of its speed-ups: how many are left, what one is
 * worth and how the server is asked to pay it. After a watched video WalletDialog takes an amount
 * from SpeedCashAmount, hands it to RequestSpeedCredit and, once the credit is confirmed, runs
 * CountSpeedUp. The count lives in the archive and the two listeners are static, so both outlast a
 * window.
 */
#include "sdk/rewards/Wallet.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/formats/Json.h"
#include "sdk/api/LumoAppApi.h"
#include "sdk/base/LumoAppEnvironment.h"
#include "sdk/base/LumoArchiveController.h"
#include "sdk/rewards/SwitchMusic.h"
#include "sdk/rewards/SwitchSound.h"
#include "sdk/rewards/WalletDialog.h"

namespace lumo {

void Wallet::OnShow(bool showSpeedBtn, bool musicStatus, bool soundStatus, SwitchCallback music,
                    SwitchCallback sound) {
    if (LumoAppEnvironment::isFake) return;
    engine::Engine* engine = engine::Engine::current();
    if (!engine) return;
    // An existing window is reused. The instance is read again afterwards because making one may
    // leave none.
    if (!WalletDialog::instance) RewardWindow::Instantiate(*engine, WalletDialog::kResourceName);
    WalletDialog* dialog = WalletDialog::instance;
    if (!dialog) return;
    if (SwitchMusic* s = dialog->switchMusic.get()) s->SetCallback(std::move(music));
    if (SwitchSound* s = dialog->switchSound.get()) s->SetCallback(std::move(sound));
    dialog->Show(showSpeedBtn, musicStatus, soundStatus);
}

// A null callback becomes one that does nothing: calling an empty std::function throws, and
// SpeedSuccess calls the listener unchecked.
void Wallet::SetOnSpeedSuccessCallback(OnSpeedSuccess callback) {
    onSpeedSuccess = callback ? std::move(callback) : [](int, int) {};
}

void Wallet::SetBalanceUpdatedCallback(OnBalanceUpdated callback) {
    walletOnBalanceUpdated = callback ? std::move(callback) : [](int) {};
}

int Wallet::SpeedTimesLeft(int used) {
    return std::max(0, kSpeedTimesOffered - used);
}

int Wallet::CountSpeedUp() {
    const int count = LumoArchiveController::GetSpeedTimes() + 1;
    LumoArchiveController::SetSpeedTimes(count);
    return count;
}

int Wallet::SpeedCashAmount(int speedTimes, engine::Random& random) {
    // Number 20 still draws 10 to 15, as the range excludes 16; number 21 is the first to get 1.
    if (speedTimes > kGenerousSpeedTimes) return 1;
    return random.range(10, 16);
}

void Wallet::RequestSpeedCredit(int speedTimes, int rewardZED,
                                std::function<void(int balanceZED)> credited) {
    LumoAppApi::obtainCashReward(rewardZED, [speedTimes, rewardZED, credited = std::move(credited)](
                                                const ApiResponse& response) {
        std::string why;
        const auto body = response.Success(&why);
        if (!body) {
            engine::log().warn("wallet: speed-up {} ({} ZED) not credited: {}; it is not used",
                               speedTimes, rewardZED, why);
            return;
        }
        // Zero is a valid balance. On a refused answer `credited` does not run, so the speed-up
        // stays uncounted.
        const auto balance = ApiResponse::RequiredInt32(*body, "cash_balance");
        if (!balance || *balance < 0) {
            engine::log().warn("wallet: speed-up {} ({} ZED): \"cash_balance\" is no whole amount",
                               speedTimes, rewardZED);
            return;
        }
        if (credited) credited(*balance);
    });
}

}  // namespace lumo
