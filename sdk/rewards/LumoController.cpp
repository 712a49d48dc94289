#include "sdk/rewards/LumoController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/formats/JsonReaders.h"
#include "engine/tween/TweenManager.h"
#include "sdk/api/LumoAppApi.h"
#include "sdk/base/LumoAppEnvironment.h"
#include "sdk/base/LumoAppInteraction.h"
#include "sdk/base/LumoGameArchive.h"
#include "sdk/base/RemoteConfigController.h"
#include "sdk/newbwithdraw/NewbWithdraw.h"
#include "sdk/rewards/BoxRewardController.h"
#include "sdk/rewards/CommonRewardController.h"

namespace lumo {
namespace {

std::optional<LumoGameUtils::DateTime>& lastInterDateTime() {
    static std::optional<LumoGameUtils::DateTime> last;
    return last;
}

// Runs `action` once, one second later, on the animation clock. The wait belongs to no object:
// a win sequence outlives the level it was won in.
void afterOneSecond(std::function<void()> action) {
    engine::Engine* e = engine::Engine::current();
    if (!e) return;
    e->tweens().delay(nullptr, 1.0f)->onComplete(std::move(action));
}

void openBox(bool isNewbGuide) {
    engine::log().info("OnLevelWin: box reward{}", isNewbGuide ? " (newbie guide)" : "");
    BoxRewardController::OnShow(isNewbGuide);
}

void openRewardPopup(int zed) {
    engine::log().info("OnLevelWin: reward popup for {} ZED", zed);
    CommonRewardController::OnShow(zed, true, false);
}

}  // namespace

void LumoController::OnLevelEnter() {
    const int level = LumoGameUtils::GetLevelPlaying();
    engine::log().info("OnLevelEnter: level {}", level);
    LumoAppInteraction::GameEnterLevel(level);
}

void LumoController::OnLevelExit() {
    const int level = LumoGameUtils::GetLevelPlaying();
    engine::log().info("OnLevelExit: level {}", level);
    LumoAppInteraction::GameExitLevel(level);
}

void LumoController::OnLevelWin() {
    const int level = LumoGameUtils::GetLevelPlaying();
    engine::log().info("OnLevelWin: level {}", level);
    if (level != 0) {
        NewbWithdraw::IncrTaskProgress(NewbWithdraw::TASK_LEVELS_WON, 1, true);
        NewbWithdraw::IncrTaskProgress(NewbWithdraw::TASK_LEVEL_REACHED, level, false);
    }
    LumoAppInteraction::GameCompleteLevel(level);
    CheckNewbieReward();
    if (level == 0) return;

    if (level == 20 && !LumoGameArchive::GetRate20()) {
        LumoAppInteraction::OpenAppPage(APP_PAGE_TYPE::RATE_APP);
        LumoGameArchive::SetRate20(true);
    } else if (level == 10 && !LumoGameArchive::GetRate10()) {
        LumoAppInteraction::OpenAppPage(APP_PAGE_TYPE::RATE_APP);
        LumoGameArchive::SetRate10(true);
    }

    if (LumoAppEnvironment::isFake) return;

    if (level % 3 == 0) {
        afterOneSecond([] {
            openBox(LumoGameArchive::GetIsNewbie() && LumoGameUtils::GetLevelPlaying() == 0);
        });
        return;
    }
    LumoAppApi::obtainLevelReward(
        level - 1, [](const ApiResponse& response) { OnLevelRewardResponse(response); });
}

void LumoController::OnLevelRewardResponse(const ApiResponse& response) {
    std::string why;
    const auto object = response.Success(&why);
    if (!object) {
        engine::log().warn("OnLevelWin: level reward refused: {}", why);
        return;
    }
    const auto amount = engine::json::lenientInt32(*object, "reward_amount");
    if (!amount) {
        engine::log().error("OnLevelWin: level reward: \"reward_amount\" is not a whole amount");
        return;
    }
    // A negative grant is not a reward: nothing is shown for it, as for 0.
    if (*amount <= 0) {
        if (*amount < 0) engine::log().error("OnLevelWin: level reward: negative amount");
        return;
    }
    const int zed = *amount;
    afterOneSecond([zed] { openRewardPopup(zed); });
}

void LumoController::GameShowInterstitialAd(const std::string& channel) {
    const int level = LumoGameUtils::GetLevelPlaying();
    if (level <= RemoteConfigController::remote_game_interstitial_until_level.load()) return;
    const auto now = LumoGameUtils::Now();
    auto& last = lastInterDateTime();
    if (last && LumoGameUtils::GetTimeSpanSub(*last, now) <=
                    RemoteConfigController::remote_interstitial_ad_interval.load())
        return;
    last = now;
    LumoAppInteraction::ShowInterstitialAd(channel);
}

void LumoController::GameShowInterstitialAd(AdChannel channel) {
    GameShowInterstitialAd(ToString(channel));
}

void LumoController::GameToggleBanner(int status, const std::string& channel) {
    const bool allowed = RemoteConfigController::remote_unity_show_banner.load() != 0;
    LumoAppInteraction::ToggleBanner(allowed ? status : 0, channel);
}

void LumoController::GameToggleMrec(int status, const std::string& channel) {
    if (RemoteConfigController::remote_show_mrec.load() == 0) return;
    LumoAppInteraction::ToggleMrec(status, channel);
}

void LumoController::GameToggleLuckyBag(int status, float rowPercent, float columnPercent) {
    LumoAppInteraction::GameToggleLuckyBag(LumoAppEnvironment::isFake ? 0 : status, rowPercent,
                                           columnPercent);
}

void LumoController::CheckNewbieReward() {
    if (LumoAppEnvironment::isFake) return;
    if (!LumoGameArchive::GetIsNewbie()) return;
    if (LumoGameUtils::GetLevelPlaying() != 0) return;
    openBox(true);
}

std::optional<LumoGameUtils::DateTime> LumoController::LastInterDateTime() {
    return lastInterDateTime();
}

void LumoController::ClearLastInterDateTime() {
    lastInterDateTime().reset();
}

}  // namespace lumo
