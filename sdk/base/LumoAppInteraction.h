#pragma once
// Every call from the game to the host application. All calls return at once and never wait
// for the host; outside hosted mode they build their arguments and are dropped.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "sdk/base/HostTransport.h"
#include "sdk/base/RunMode.h"

namespace lumo {

/// The host pages the game can open; the host receives the member's name in lower case.
enum class APP_PAGE_TYPE {
    SLIDE_MENU = 0,
    BONUS_CASH = 1,
    LUMO_REDEEM = 2,
    INVITE = 3,
    LUCKY_SLOT = 4,
    RATE_APP = 5,
    PRIVACY_POLICY = 6,
    OFFERWALL = 7,
    COMBINE_MAIN_GAME = 8,
    SCRATCH_CARD = 9,
};

class LumoAppInteraction {
  public:
    /// A remote-configuration result: a 16-bit integer from the host, the 32-bit 0 off host.
    using RemoteConfigValue = std::variant<int16_t, int32_t>;
    using RemoteConfigCallback = std::function<void(RemoteConfigValue)>;

    /// Chooses the run mode, platform and (hosted mode) the transport. Called once at start-up
    /// before any host call; a hosted mode without a transport drops its calls.
    static void Configure(RunMode mode, HostPlatform platform,
                          std::shared_ptr<HostTransport> transport);
    /// The run mode chosen by Configure (development mode until then).
    static RunMode Mode();
    /// The platform chosen by Configure (the editor until then).
    static HostPlatform Platform();

    /// "gameShowRewardVideoAd"({"channel":channel}); only LumoSystem::GameShowRewardVideoAd calls
    /// it.
    static void ShowRewardedVideo(const std::string& channel);
    /// "gameShowInterstitialAd"({"channel":channel}).
    static void ShowInterstitialAd(const std::string& channel);
    /// "gameToggleBanner"({"status":status,"channel":channel}); status 1 shows, 0 hides.
    static void ToggleBanner(int status, const std::string& channel);
    /// "gameToggleMrec"({"status":status,"channel":channel}); status 1 shows, 0 hides.
    static void ToggleMrec(int status, const std::string& channel);
    /// "gameInitCompleted"() with no arguments: start-up is done, the host sends the user info.
    static void GameInitCompleted();
    /// "gameOpenAppPage"(the page's member name in lower case).
    static void OpenAppPage(APP_PAGE_TYPE page);
    /// "gameToggleLuckyBag"({"status":status,"rowPercent":r,"columnPercent":c}), floats in
    /// their shortest round-trip form.
    static void GameToggleLuckyBag(int status, float rowPercent, float columnPercent);
    /// "gameEnterLevel"(level), the playing level number.
    static void GameEnterLevel(int level);
    /// "gameExitLevel"(level), the playing level number.
    static void GameExitLevel(int level);
    /// "gameCompleteLevel"(level), the playing level number.
    static void GameCompleteLevel(int level);
    /// Logs "GameLogEvent:key:json" in every mode, then sends "gameLogEvent"(key, json).
    static void GameLogEvent(const std::string& key, const std::string& json);
    /// Hosted: asks "gameObtainRemoteConfig"(key) and later, on the host's thread, calls
    /// `callback` with the result as a 16-bit integer (no callback when it is not one).
    /// Otherwise calls `callback` with the 32-bit 0 before returning.
    static void GetRemoteConfig(const std::string& key, RemoteConfigCallback callback);
    /// Hosted mode only: logs "CallNative_methodName<name>" and sends the call; dropped otherwise.
    static void CallNative(const std::string& methodName, const std::vector<HostArg>& args);

    /// The lower-case member name of `page` ("rate_app").
    static std::string PageName(APP_PAGE_TYPE page);
    /// A float as the shortest decimal text that reads back to it, with ".0" when it has no
    /// decimal point (0 -> "0.0", 0.84f -> "0.84"); non-finite values as "null".
    static std::string FloatText(float value);
    /// A host result as a 16-bit integer: decimal digits with an optional sign and surrounding
    /// white space; nullopt (no value) counts as 0. nullopt for anything else or out of range.
    static std::optional<int16_t> ParseInt16(const std::optional<std::string>& text);

  private:
    static void sendJsonText(const char* method, const std::string& json);
};

}  // namespace lumo
