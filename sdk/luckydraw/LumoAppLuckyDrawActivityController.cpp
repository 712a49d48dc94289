/*
 * Connects the header to the lucky draw window and opens it, making it on first use. JoinHeader
 * hands the header two functions: one builds the entry in its row, the other opens the window. A
 * press on the entry goes through OnShow, which clicks and then calls Show, while the header's own
 * hook calls Show directly and makes no click here.
 */
#include "sdk/luckydraw/LumoAppLuckyDrawActivityController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/ui/RewardWindow.h"
#include "sdk/base/LumoAppEnvironment.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivity.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivityAudio.h"
#include "sdk/rewards/FakeController.h"
#include "sdk/rewards/LumoHeaderController.h"

namespace lumo {

void LumoAppLuckyDrawActivityController::OnShow() {
    LumoAppLuckyDrawActivityAudio::Click();
    Show();
}

// Making the window sets the static `instance`, so it is looked up again afterwards. Later calls
// reuse that window.
void LumoAppLuckyDrawActivityController::Show() {
    if (!LumoAppLuckyDrawActivity::instance) {
        engine::Engine* engine = engine::Engine::current();
        if (!engine) return;
        const std::string resource =
            LumoAppLuckyDrawActivity::ResourceName(LumoAppEnvironment::language);
        if (!RewardWindow::Instantiate(*engine, resource)) return;
    }
    if (LumoAppLuckyDrawActivity* activity = LumoAppLuckyDrawActivity::instance)
        activity->OnShow();
    else
        engine::log().error("lucky draw: the activity window could not be made");
}

void LumoAppLuckyDrawActivityController::SetBalanceUpdatedCallback(
    BalanceUpdatedCallback callback) {
    // An empty function is replaced by one that does nothing, because the prize item calls the
    // callback without a check and calling an empty std::function throws.
    balanceUpdatedCallback = callback ? std::move(callback) : [] {};
}

void LumoAppLuckyDrawActivityController::JoinHeader() {
    LumoHeaderController::hooks.addLotteryEntry = AddHeaderEntry;
    LumoHeaderController::hooks.showLottery = Show;
}

void LumoAppLuckyDrawActivityController::AddHeaderEntry(engine::GameObject& row) {
    engine::GameObject* lottery =
        LumoHeaderController::AddEntry(row, "LotteryEntry", "LuckyDraw", -115, [] {});
    lottery->addComponent<FakeController>(FakeType::Lottery);
    // The entry carries the activity's controller, whose click is the activity's own sound, which
    // lives here before the activity first opens.
    lottery->addComponent<LumoAppLuckyDrawActivityAudio>();
    engine::Ref<LumoAppLuckyDrawActivityController> controller(
        lottery->addComponent<LumoAppLuckyDrawActivityController>());
    // AddEntry got an empty handler because the controller did not exist yet; the real one is set
    // now that it does.
    lottery->getComponent<engine::Button>()->onClick = [controller] {
        if (LumoAppLuckyDrawActivityController* c = controller.get()) c->OnShow();
    };
}

}  // namespace lumo
