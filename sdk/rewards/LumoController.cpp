#include "sdk/rewards/LumoController.h"

#include "engine/core/Log.h"
#include "sdk/base/LumoAppInteraction.h"
#include "sdk/base/RemoteConfigController.h"

namespace lumo {
namespace {

std::optional<LumoGameUtils::DateTime>& lastInterDateTime() {
    static std::optional<LumoGameUtils::DateTime> last;
    return last;
}

}  // namespace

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

void LumoController::GameToggleMrec(int status, const std::string& channel) {
    if (RemoteConfigController::remote_show_mrec.load() == 0) return;
    LumoAppInteraction::ToggleMrec(status, channel);
}

void LumoController::OnLevelEnter() {
    engine::log().info("OnLevelEnter: level {}", LumoGameUtils::GetLevelPlaying());
}

void LumoController::OnLevelWin() {
    engine::log().info("OnLevelWin: level {}", LumoGameUtils::GetLevelPlaying());
}

void LumoController::OnLevelExit() {
    engine::log().info("OnLevelExit: level {}", LumoGameUtils::GetLevelPlaying());
}

std::optional<LumoGameUtils::DateTime> LumoController::LastInterDateTime() {
    return lastInterDateTime();
}

void LumoController::ClearLastInterDateTime() {
    lastInterDateTime().reset();
}

}  // namespace lumo
