/*
 * Gathers the set-up calls of the reward windows, which main runs once after the engine exists and
 * before the first scene loads, and offers the cash balance to the automation state.
 */
#include "app/lumo/RewardWindows.h"

#include "sdk/luckydraw/LuckyDrawGallery.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivity.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivityController.h"
#include "sdk/newbwithdraw/NewbWithdraw.h"
#include "sdk/rewards/BoxReward.h"
#include "sdk/rewards/CashIncreaseFly.h"
#include "sdk/rewards/CommonReward.h"
#include "sdk/rewards/DailyCheckIn.h"
#include "sdk/rewards/DailyPageController.h"
#include "sdk/rewards/LumoGameUtils.h"
#include "sdk/rewards/WalletDialog.h"

namespace lumo {

void RegisterRewardWindows(engine::TemplateRegistry& templates) {
    CommonReward::Register(templates);
    CashIncreaseFly::Register(templates);
    BoxReward::Register(templates);
    NewbWithdraw::RegisterTemplates(templates);
    LumoAppLuckyDrawActivity::RegisterTemplates(templates);
    // Called from here, so a caller that registers the windows does not join the programmes a
    // second time.
    JoinRewardProgrammes();
    // How a check-in day whose credit never landed is given back (PendingCredit).
    DailyCheckIn::InstallPendingCredit();
    AddLuckyDrawToGallery();
    WalletDialog::Register(templates);
    DailyPageController::Register(templates);
}

void JoinRewardProgrammes() {
    NewbWithdraw::JoinCashPath();
    LumoAppLuckyDrawActivityController::JoinHeader();
}

void BalanceState(engine::Json& state) {
    // Adds a single key and leaves the other members alone, because several state functions fill
    // the same object.
    state["balance"] = LumoGameUtils::CashBalance();
}

}  // namespace lumo
