#include "sdk/base/LumoSystem.h"

#include <cctype>
#include <optional>

#include "engine/core/Log.h"
#include "engine/formats/JsonReaders.h"
#include "engine/scene/GameObject.h"
#include "sdk/base/LumoAppEnvironment.h"
#include "sdk/base/LumoAppInteraction.h"
#include "sdk/base/RedactSecrets.h"
#include "sdk/base/SetUserInfo.h"

namespace lumo {
namespace {

// Parses a host text as a JSON object; the error logged never quotes the text.
std::optional<engine::Json> parseObject(const char* what, const std::string& text) {
    std::string error;
    auto json = engine::parseJsonObject(text, &error);
    // The failure is logged here, so callers just return when they get nullopt.
    if (!json) engine::log().error("{}: {}", what, error);
    return json;
}

// Parses a text that may carry secrets once: logs `heading` and its redacted form, then keeps
// it if it is an object (else logs why not, never quoting it).
std::optional<engine::Json> parseRedactedObject(const char* heading, const char* what,
                                                const std::string& text) {
    std::string error;
    auto json = engine::parseJson(text, &error);
    engine::log().info("{}{}", heading, engine::logText(RedactSecrets(json, text.size())));
    if (json && !json->is_object()) {
        error = "not a JSON object";
        json.reset();
    }
    if (!json) engine::log().error("{}: {}", what, error);
    return json;
}

// Reads an integer member and an optional text member of a host message.
bool readIntAndText(const char* what, const engine::Json& json, const char* intName,
                    const char* textName, int& number, std::string& text) {
    const engine::Json* intValue = engine::json::member(json, intName);
    if (!intValue) {
        engine::log().error("{}: no \"{}\"", what, intName);
        return false;
    }
    // A fraction converts to the nearest integer, halves to even (1.5 -> 2, 12.5 -> 12).
    const auto value = engine::json::toInt32(*intValue, engine::json::IntRules::Host());
    if (!value) {
        engine::log().error("{}: \"{}\" is not a 32-bit integer", what, intName);
        return false;
    }
    // Written before the text is checked, so after a false result the caller must use neither
    // output.
    number = *value;
    // Cleared first, so a message without the text member gives an empty text and not what the
    // caller's string held before.
    text.clear();
    if (const engine::Json* textValue = engine::json::member(json, textName)) {
        const auto converted = engine::json::toText(*textValue);
        if (!converted) {
            engine::log().error("{}: \"{}\" is not a text", what, textName);
            return false;
        }
        text = *converted;
    }
    return true;
}

// The fallback covers both a missing member and one that does not convert to a flag.
bool flagOr(const engine::Json& config, const char* name, bool absent) {
    const engine::Json* value = engine::json::member(config, name);
    if (!value) return absent;
    return engine::json::toFlag(*value).value_or(absent);
}

}  // namespace

// The quoted names are the ones the host sends, so they can change only together with the host.
// The handlers capture this and forward the text unchanged.
LumoSystem::LumoSystem() {
    registerMessage("NativeSetUserInfo",
                    [this](const std::string& text) { NativeSetUserInfo(text); });
    registerMessage("NativeShowRewardVideoAd",
                    [this](const std::string& text) { NativeShowRewardVideoAd(text); });
    registerMessage("NativeShowRewardWindow",
                    [this](const std::string& text) { NativeShowRewardWindow(text); });
}

// The callbacks live in this object, so losing it with a scene would leave later host messages
// without a receiver.
void LumoSystem::awake() {
    gameObject().dontDestroyOnLoad();
}

RewardVideoRequest LumoSystem::GameShowRewardVideoAd(const std::string& channel,
                                                     ShowRewardVideoCallback callback) {
    const uint64_t id = _videoRequests->Open(channel, std::move(callback));
    if (id == 0) return {};
    RewardVideoRequest request(_videoRequests, id);
    if (LumoAppInteraction::Mode() == RunMode::Development) {
        engine::Json answer = engine::Json::object();
        answer["isSuccess"] = 1;
        answer["channel"] = channel;
        NativeShowRewardVideoAd(engine::toCompactJson(answer));
        return request;
    }
    LumoAppInteraction::ShowRewardedVideo(channel);
    return request;
}

void LumoSystem::SetOnUserInfoUpdatedCallback(OnUserInfoUpdated callback) {
    _onUserInfoUpdated = callback ? std::move(callback) : [] {};
}

void LumoSystem::SetNativeShowRewardWindowCallback(ShowRewardWindowCallback callback) {
    _showRewardWindowCallback = callback ? std::move(callback) : [](int, const std::string&) {};
}

void LumoSystem::NativeSetUserInfo(const std::string& userInfoJson) {
    const auto json = parseRedactedObject("NativeSetUserInfo", "NativeSetUserInfo", userInfoJson);
    if (!json) return;
    if (!SetUserInfo(*json)) return;
    // Copied: the callback may replace itself.
    auto callback = _onUserInfoUpdated;
    callback();
}

void LumoSystem::NativeShowRewardVideoAd(const std::string& json) {
    engine::log().info("NativeShowRewardVideoAd - {}", engine::logText(json));
    const auto parsed = parseObject("NativeShowRewardVideoAd", json);
    if (!parsed) return;
    int isSuccess = 0;
    std::string channel;
    if (!readIntAndText("NativeShowRewardVideoAd", *parsed, "isSuccess", "channel", isSuccess,
                        channel))
        return;
    // Held for the call: the callback may end the last handle to the table.
    const auto requests = _videoRequests;
    requests->Answer(isSuccess, channel);
}

void LumoSystem::NativeShowRewardWindow(const std::string& json) {
    engine::log().info("NativeShowRewardWindow - {}", engine::logText(json));
    const auto parsed = parseObject("NativeShowRewardWindow", json);
    if (!parsed) return;
    int amount = 0;
    std::string format;
    if (!readIntAndText("NativeShowRewardWindow", *parsed, "rewardCashAmount", "rewardCashFormat",
                        amount, format))
        return;
    auto callback = _showRewardWindowCallback;
    callback(amount, format);
}

std::string LumoSystem::DevelopmentUserInfo(const engine::Json& config) {
    // Anything but an object is read as an empty one, which yields the defaults: overseas, country
    // "cn" and fake mode. The reference keeps the temporary alive to the end of the method.
    const engine::Json& c = config.is_object() ? config : engine::Json::object();
    std::string country = "cn";
    if (const engine::Json* value = engine::json::member(c, "deviceCountry")) {
        // A null is ruled out separately, so it leaves "cn" in place just as a value that is not a
        // text does.
        if (auto text = engine::json::toText(*value); text && !value->is_null()) country = *text;
    }
    // tolower is undefined for negative values, so each char passes through unsigned char first.
    // "US" becomes "us".
    for (char& ch : country) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    engine::Json environment = engine::Json::object();
    environment["isOversea"] = flagOr(c, "isOversea", true);
    environment["deviceCountry"] = country;
    engine::Json userInfo = engine::Json::object();
    userInfo["fake"] = flagOr(c, "isFake", true);
    userInfo["environment"] = std::move(environment);
    return engine::toCompactJson(userInfo);
}

bool LumoSystem::ApplyLoginResponse(const std::string& body) {
    if (body.empty()) {
        engine::log().info("userinfo: {}", RedactSecrets(body));
        engine::log().error("login: no answer from the reward server");
        return false;
    }
    const auto json = parseRedactedObject("userinfo: ", "login", body);
    if (!json) return false;
    const engine::Json* token = engine::json::member(*json, "token");
    const engine::Json* macKey = engine::json::member(*json, "mac_key");
    if (!token || !macKey) {
        engine::log().error("login: the answer lacks \"token\" or \"mac_key\"");
        return false;
    }
    const auto tokenText = engine::json::toText(*token);
    const auto macKeyText = engine::json::toText(*macKey);
    if (!tokenText || !macKeyText) {
        engine::log().error("login: \"token\" or \"mac_key\" is not a text");
        return false;
    }
    LumoAppEnvironment::token = *tokenText;
    LumoAppEnvironment::macKey = *macKeyText;
    return true;
}

void LumoSystem::initialize(const engine::Json& config) {
    if (LumoAppInteraction::Mode() != RunMode::Development) {
        LumoAppInteraction::GameInitCompleted();
        return;
    }
    // Applied before the login, so the environment record is already filled when the login starts.
    NativeSetUserInfo(DevelopmentUserInfo(config));
    if (!developmentLogin) {
        engine::log().error("login: no development-mode login is wired; the token stays empty");
        return;
    }
    // The continuation needs nothing of this object, so it is safe whenever the answer comes.
    developmentLogin([](const std::string& body) {
        // After a failed login the start-up report is skipped as well.
        if (!ApplyLoginResponse(body)) return;
        LumoAppInteraction::GameInitCompleted();
    });
}

}  // namespace lumo
