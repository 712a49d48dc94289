/*
 * Requests each remote value by its key and stores it in the matching atomic field when the
 * callback runs. A value first passes a 16-bit range check; one that does not fit is logged and
 * leaves the field as it was. RestoreDefaults writes the defaults back but does not cancel
 * requests under way, so a late answer can still overwrite them.
 */
#include "sdk/base/RemoteConfigController.h"

#include <limits>
#include <type_traits>

#include "engine/core/Log.h"
#include "sdk/base/LumoAppInteraction.h"

namespace lumo {
namespace {

// The value as a signed 16-bit integer; false when it does not fit.
bool toInt16(const LumoAppInteraction::RemoteConfigValue& value, int16_t& out) {
    // The visitor is compiled once per alternative of the variant, and int16_t needs no range
    // test. A wider integer holding 40000 gives false and leaves `out` untouched; 60 is narrowed
    // and stored.
    return std::visit(
        [&out](auto v) {
            if constexpr (std::is_same_v<decltype(v), int16_t>) {
                out = v;
                return true;
            } else {
                if (v < std::numeric_limits<int16_t>::min() ||
                    v > std::numeric_limits<int16_t>::max())
                    return false;
                out = static_cast<int16_t>(v);
                return true;
            }
        },
        value);
}

// The callback may run after this function has returned, and it keeps the bare key pointer and a
// reference to the field. Both must live that long, as the string literals and static atomics
// passed below do.
void fetch(const char* key, std::atomic<int32_t>& field) {
    LumoAppInteraction::GetRemoteConfig(
        key, [key, &field](LumoAppInteraction::RemoteConfigValue value) {
            int16_t converted = 0;
            if (!toInt16(value, converted)) {
                engine::log().warn("远程配置读取出错 - {}", key);
                return;
            }
            field.store(converted);
            engine::log().info("远程配置读取 - {} - {}", key, converted);
        });
}

}  // namespace

void RemoteConfigController::InitRemoteConfig() {
    fetch("remote_game_interstitial_until_level", remote_game_interstitial_until_level);
    fetch("remote_unity_show_banner", remote_unity_show_banner);
    fetch("remote_show_mrec", remote_show_mrec);
    fetch("remote_speed_up_withdrawal", remote_speed_up_withdrawal);
    fetch("remote_home_level_entrance_decoration", remote_home_level_entrance_decoration);
    fetch("remote_interstitial_ad_interval", remote_interstitial_ad_interval);
    fetch("remote_activity_lottery_entry_on", remote_activity_lottery_entry_on);
}

void RemoteConfigController::RestoreDefaults() {
    remote_home_level_entrance_decoration = kDefaultHomeLevelEntranceDecoration;
    remote_game_interstitial_until_level = kDefaultGameInterstitialUntilLevel;
    remote_unity_show_banner = kDefaultUnityShowBanner;
    remote_speed_up_withdrawal = kDefaultSpeedUpWithdrawal;
    remote_show_mrec = kDefaultShowMrec;
    remote_interstitial_ad_interval = kDefaultInterstitialAdInterval;
    remote_activity_lottery_entry_on = kDefaultActivityLotteryEntryOn;
}

}  // namespace lumo
