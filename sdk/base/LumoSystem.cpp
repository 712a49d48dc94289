#include "sdk/base/LumoSystem.h"

#include <cctype>
#include <optional>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "sdk/api/LumoAppApi.h"
#include "sdk/base/LenientJson.h"
#include "sdk/base/LumoAppEnvironment.h"
#include "sdk/base/LumoAppInteraction.h"
#include "sdk/base/RedactSecrets.h"
#include "sdk/base/SetUserInfo.h"

namespace lumo {
namespace {

// Parses a host text as a JSON object. The parser's own message quotes the text near the fault,
// which may be part of a secret, so only the position is logged.
std::optional<engine::Json> parseObject(const char* what, const std::string& text) {
    try {
        engine::Json json = engine::Json::parse(text);
        if (json.is_object()) return json;
        engine::log().error("{}: not a JSON object", what);
    } catch (const engine::Json::parse_error& e) {
        engine::log().error("{}: not valid JSON (at byte {})", what, e.byte);
    } catch (const engine::Json::exception&) {
        engine::log().error("{}: not valid JSON", what);
    }
    return std::nullopt;
}

// Reads an integer member and an optional text member of a host message.
bool readIntAndText(const char* what, const engine::Json& json, const char* intName,
                    const char* textName, int& number, std::string& text) {
    const auto intIt = json.find(intName);
    if (intIt == json.end()) {
        engine::log().error("{}: no \"{}\"", what, intName);
        return false;
    }
    const auto value = LenientJson::ToInt32(*intIt);
    if (!value) {
        engine::log().error("{}: \"{}\" is not a 32-bit integer", what, intName);
        return false;
    }
    number = *value;
    text.clear();
    if (const auto textIt = json.find(textName); textIt != json.end()) {
        const auto converted = LenientJson::ToText(*textIt);
        if (!converted) {
            engine::log().error("{}: \"{}\" is not a text", what, textName);
            return false;
        }
        text = *converted;
    }
    return true;
}

bool flagOr(const engine::Json& config, const char* name, bool absent) {
    const auto it = config.find(name);
    if (it == config.end()) return absent;
    return LenientJson::ToFlag(*it).value_or(absent);
}

}  // namespace

LumoSystem::LumoSystem() {
    registerMessage("NativeSetUserInfo",
                    [this](const std::string& text) { NativeSetUserInfo(text); });
    registerMessage("NativeShowRewardVideoAd",
                    [this](const std::string& text) { NativeShowRewardVideoAd(text); });
    registerMessage("NativeShowRewardWindow",
                    [this](const std::string& text) { NativeShowRewardWindow(text); });
}

void LumoSystem::awake() {
    gameObject().dontDestroyOnLoad();
}

void LumoSystem::GameShowRewardVideoAd(const std::string& channel,
                                       ShowRewardVideoCallback callback) {
    _showRewardVideoCallback = callback ? std::move(callback) : [](int, const std::string&) {};
    if (LumoAppInteraction::Mode() == RunMode::Development) {
        engine::Json answer = engine::Json::object();
        answer["isSuccess"] = 1;
        answer["channel"] = channel;
        NativeShowRewardVideoAd(engine::toCompactJson(answer));
        return;
    }
    LumoAppInteraction::ShowRewardedVideo(channel);
}

void LumoSystem::SetOnUserInfoUpdatedCallback(OnUserInfoUpdated callback) {
    _onUserInfoUpdated = callback ? std::move(callback) : [] {};
}

void LumoSystem::SetNativeShowRewardWindowCallback(ShowRewardWindowCallback callback) {
    _showRewardWindowCallback = callback ? std::move(callback) : [](int, const std::string&) {};
}

void LumoSystem::NativeSetUserInfo(const std::string& userInfoJson) {
    engine::log().info("NativeSetUserInfo{}", RedactSecrets(userInfoJson));
    const auto json = parseObject("NativeSetUserInfo", userInfoJson);
    if (!json) return;
    if (!SetUserInfo(*json)) return;
    // Copied: the callback may replace itself.
    auto callback = _onUserInfoUpdated;
    callback();
}

void LumoSystem::NativeShowRewardVideoAd(const std::string& json) {
    engine::log().info("NativeShowRewardVideoAd - {}", json);
    const auto parsed = parseObject("NativeShowRewardVideoAd", json);
    if (!parsed) return;
    int isSuccess = 0;
    std::string channel;
    if (!readIntAndText("NativeShowRewardVideoAd", *parsed, "isSuccess", "channel", isSuccess,
                        channel))
        return;
    auto callback = _showRewardVideoCallback;
    callback(isSuccess, channel);
}

void LumoSystem::NativeShowRewardWindow(const std::string& json) {
    engine::log().info("NativeShowRewardWindow - {}", json);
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
    const engine::Json& c = config.is_object() ? config : engine::Json::object();
    std::string country = "cn";
    if (const auto it = c.find("deviceCountry"); it != c.end()) {
        if (auto text = LenientJson::ToText(*it); text && !it->is_null()) country = *text;
    }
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
    engine::log().info("userinfo: {}", RedactSecrets(body));
    if (body.empty()) {
        engine::log().error("login: no answer from the reward server");
        return false;
    }
    const auto json = parseObject("login", body);
    if (!json) return false;
    const auto token = json->find("token");
    const auto macKey = json->find("mac_key");
    if (token == json->end() || macKey == json->end()) {
        engine::log().error("login: the answer lacks \"token\" or \"mac_key\"");
        return false;
    }
    const auto tokenText = LenientJson::ToText(*token);
    const auto macKeyText = LenientJson::ToText(*macKey);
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
    NativeSetUserInfo(DevelopmentUserInfo(config));
    // The continuation needs nothing of this object, so it is safe whenever the answer comes.
    LumoAppApi::loginInByDeviceId([](const ApiResponse& response) {
        if (!ApplyLoginResponse(response.body)) return;
        LumoAppInteraction::GameInitCompleted();
    });
}

}  // namespace lumo
