/*
 * Turns typed game requests into a method name with arguments and hands them to one shared
 * transport. Mode, platform and transport sit in a single process-wide state that Configure fills
 * and the calls read. One-way requests end in CallNative, which holds the check for hosted mode;
 * GetRemoteConfig makes its own check and goes to the transport directly, because it needs an
 * answer. Configure has to come first: until then the mode is development and nothing reaches a
 * host.
 */
#include "sdk/base/LumoAppInteraction.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/formats/Json.h"
#include "engine/formats/JsonReaders.h"

namespace lumo {
namespace {

// The defaults make a call before Configure harmless: development mode drops it before the null
// transport matters.
struct HostState {
    RunMode mode = RunMode::Development;
    HostPlatform platform = HostPlatform::Editor;
    std::shared_ptr<HostTransport> transport;
};

// Built on first use, so code running during static initialisation of another source file still
// finds a constructed state.
HostState& state() {
    static HostState s;
    return s;
}

// {"channel":channel}
std::string channelJson(const std::string& channel) {
    engine::Json json = engine::Json::object();
    json["channel"] = channel;
    return engine::toCompactJson(json);
}

// {"status":status,"channel":channel}
std::string statusChannelJson(int status, const std::string& channel) {
    engine::Json json = engine::Json::object();
    json["status"] = status;
    json["channel"] = channel;
    return engine::toCompactJson(json);
}

}  // namespace

// Replaces all three values together. A null transport is accepted here and tested at each use
// instead.
void LumoAppInteraction::Configure(RunMode mode, HostPlatform platform,
                                   std::shared_ptr<HostTransport> transport) {
    state().mode = mode;
    state().platform = platform;
    state().transport = std::move(transport);
}

RunMode LumoAppInteraction::Mode() {
    return state().mode;
}

HostPlatform LumoAppInteraction::Platform() {
    return state().platform;
}

// The whole JSON object travels as one text argument, not as one argument per member.
void LumoAppInteraction::sendJsonText(const char* method, const std::string& json) {
    CallNative(method, {HostArg{json}});
}

void LumoAppInteraction::ShowRewardedVideo(const std::string& channel) {
    sendJsonText("gameShowRewardVideoAd", channelJson(channel));
}

void LumoAppInteraction::ShowInterstitialAd(const std::string& channel) {
    sendJsonText("gameShowInterstitialAd", channelJson(channel));
}

void LumoAppInteraction::ToggleBanner(int status, const std::string& channel) {
    sendJsonText("gameToggleBanner", statusChannelJson(status, channel));
}

void LumoAppInteraction::ToggleMrec(int status, const std::string& channel) {
    sendJsonText("gameToggleMrec", statusChannelJson(status, channel));
}

void LumoAppInteraction::GameInitCompleted() {
    CallNative("gameInitCompleted", {});
}

void LumoAppInteraction::OpenAppPage(APP_PAGE_TYPE page) {
    CallNative("gameOpenAppPage", {HostArg{PageName(page)}});
}

void LumoAppInteraction::GameToggleLuckyBag(int status, float rowPercent, float columnPercent) {
    // Written by hand: the JSON library would widen the floats to doubles (0.84 -> 0.8399999...).
    const std::string json = "{\"status\":" + std::to_string(status) +
                             ",\"rowPercent\":" + FloatText(rowPercent) +
                             ",\"columnPercent\":" + FloatText(columnPercent) + "}";
    // Only numbers or null are inserted, so nothing needs escaping. Status 1 with 0.84f and 1.0f
    // gives {"status":1,"rowPercent":0.84,"columnPercent":1.0}.
    sendJsonText("gameToggleLuckyBag", json);
}

void LumoAppInteraction::GameEnterLevel(int level) {
    CallNative("gameEnterLevel", {HostArg{int32_t{level}}});
}

void LumoAppInteraction::GameExitLevel(int level) {
    CallNative("gameExitLevel", {HostArg{int32_t{level}}});
}

void LumoAppInteraction::GameCompleteLevel(int level) {
    CallNative("gameCompleteLevel", {HostArg{int32_t{level}}});
}

void LumoAppInteraction::GameLogEvent(const std::string& key, const std::string& json) {
    engine::log().info("GameLogEvent:{}:{}", key, json);
    CallNative("gameLogEvent", {HostArg{key}, HostArg{json}});
}

void LumoAppInteraction::GetRemoteConfig(const std::string& key, RemoteConfigCallback callback) {
    if (state().mode != RunMode::Hosted) {
        // The braces pick the 32-bit alternative of the variant, while a host answer fills the
        // 16-bit one, so a receiver has to handle both.
        if (callback) callback(RemoteConfigValue{int32_t{0}});
        return;
    }
    // The local copy keeps the transport alive during the call even if Configure replaces the
    // shared one. Without a transport the callback never runs.
    auto transport = state().transport;
    if (!transport) return;
    // The lambda owns its copies of the key and the callback, because the answer may arrive after
    // this method has returned.
    transport->callForResult(
        "gameObtainRemoteConfig", {HostArg{key}},
        [key, callback = std::move(callback)](std::optional<std::string> result) {
            const auto value = ParseInt16(result);
            // A missing result has already become 0 here, so this branch means text that was
            // refused, such as "40000", which exceeds 32767.
            if (!value) {
                engine::log().warn("remote config {}: the host's result is not a 16-bit integer",
                                   key);
                return;
            }
            if (callback) callback(RemoteConfigValue{*value});
        });
}

void LumoAppInteraction::CallNative(const std::string& methodName,
                                    const std::vector<HostArg>& args) {
    // Tested before logging, so a dropped call leaves no CallNative line.
    if (state().mode != RunMode::Hosted) return;
    engine::log().info("CallNative_methodName{}", methodName);
    if (auto transport = state().transport) transport->call(methodName, args);
}

std::string LumoAppInteraction::PageName(APP_PAGE_TYPE page) {
    switch (page) {
        case APP_PAGE_TYPE::SLIDE_MENU:
            return "slide_menu";
        case APP_PAGE_TYPE::BONUS_CASH:
            return "bonus_cash";
        case APP_PAGE_TYPE::LUMO_REDEEM:
            return "lumo_redeem";
        case APP_PAGE_TYPE::INVITE:
            return "invite";
        case APP_PAGE_TYPE::LUCKY_SLOT:
            return "lucky_slot";
        case APP_PAGE_TYPE::RATE_APP:
            return "rate_app";
        case APP_PAGE_TYPE::PRIVACY_POLICY:
            return "privacy_policy";
        case APP_PAGE_TYPE::OFFERWALL:
            return "offerwall";
        case APP_PAGE_TYPE::COMBINE_MAIN_GAME:
            return "combine_main_game";
        case APP_PAGE_TYPE::SCRATCH_CARD:
            return "scratch_card";
    }
    // Reached only for a value outside the enumerators: a page cast from 42 is sent as "42".
    return std::to_string(static_cast<int>(page));
}

std::string LumoAppInteraction::FloatText(float value) {
    // JSON has no NaN or infinity, so null keeps the hand-written object in GameToggleLuckyBag
    // parseable.
    if (!std::isfinite(value)) return "null";
    // Fixed notation: an exponent form ("1e+20") would not take the ".0".
    char buffer[64];
    // The buffer has room to spare: the largest float takes 39 digits and the smallest positive
    // one 45 decimals. to_chars writes no terminating zero, so the text is built from the range up
    // to end.
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (ec != std::errc()) return "null";
    std::string text(buffer, end);
    // A whole number comes out without a point: 3 becomes "3" and then "3.0", while "0.84" stays
    // as it is.
    if (text.find('.') == std::string::npos) text += ".0";
    return text;
}

std::optional<int16_t> LumoAppInteraction::ParseInt16(const std::optional<std::string>& text) {
    // An empty optional going in means 0, whereas an empty one coming out means the text was
    // refused.
    if (!text) return int16_t{0};
    engine::json::IntRules rules = engine::json::IntRules::Host();
    // Narrowing the limits before parsing keeps the final cast lossless: 32767 passes and 32768 is
    // refused rather than wrapping to -32768.
    rules.min = std::numeric_limits<int16_t>::min();
    rules.max = std::numeric_limits<int16_t>::max();
    const auto value = engine::json::parseInt(*text, rules);
    if (!value) return std::nullopt;
    return static_cast<int16_t>(*value);
}

}  // namespace lumo
