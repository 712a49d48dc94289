#pragma once
// Switches and thresholds of the ad and reward features tuned through the host's remote
// configuration. Each field bears its remote key's name, starts at its default and is
// overwritten when the host's value arrives. The values arrive on the host's thread, so each
// field is an atomic 32-bit integer; readers on the main thread see the default or the value.

#include <atomic>
#include <cstdint>
#include <string>

namespace lumo {

class RemoteConfigController {
  public:
    static constexpr int32_t kDefaultHomeLevelEntranceDecoration = 1;
    static constexpr int32_t kDefaultGameInterstitialUntilLevel = 0;
    static constexpr int32_t kDefaultUnityShowBanner = 1;
    static constexpr int32_t kDefaultSpeedUpWithdrawal = 1;
    static constexpr int32_t kDefaultShowMrec = 1;
    static constexpr int32_t kDefaultInterstitialAdInterval = 60;
    static constexpr int32_t kDefaultActivityLotteryEntryOn = 1;

    /// Fetched and stored; no feature reads it.
    static inline std::atomic<int32_t> remote_home_level_entrance_decoration{
        kDefaultHomeLevelEntranceDecoration};
    /// Interstitials are shown only on playing levels above this number.
    static inline std::atomic<int32_t> remote_game_interstitial_until_level{
        kDefaultGameInterstitialUntilLevel};
    /// 0 turns every banner request into a hide request.
    static inline std::atomic<int32_t> remote_unity_show_banner{kDefaultUnityShowBanner};
    /// The wallet offers the speed-up only when this is exactly 1.
    static inline std::atomic<int32_t> remote_speed_up_withdrawal{kDefaultSpeedUpWithdrawal};
    /// 0 suppresses every gated medium-rectangle request.
    static inline std::atomic<int32_t> remote_show_mrec{kDefaultShowMrec};
    /// An interstitial needs more than this many whole seconds since the previous one.
    static inline std::atomic<int32_t> remote_interstitial_ad_interval{
        kDefaultInterstitialAdInterval};
    /// The lucky-draw entry shows only when this is exactly 1 (and fake mode is off).
    static inline std::atomic<int32_t> remote_activity_lottery_entry_on{
        kDefaultActivityLotteryEntryOn};

    /// Starts the seven fetches through LumoAppInteraction::GetRemoteConfig. Off host every
    /// field is 0 when this returns; hosted, each value lands when the host answers.
    static void InitRemoteConfig();

    /// Puts every field back to its default (the state of process start).
    static void RestoreDefaults();
};

}  // namespace lumo
