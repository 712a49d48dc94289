/*
 * Copies the host's user-info JSON into the static fields of LumoAppEnvironment, one member at a
 * time. "fake" comes from the top level and the rest from the nested "environment" object, each
 * through a helper that stores the converted value or a fallback. The first failure returns at
 * once without a rollback. Country and language are settled last, from the region flag just read,
 * so they agree with each other only after a true result.
 */
#include "sdk/base/SetUserInfo.h"

#include <cctype>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/formats/JsonReaders.h"
#include "engine/formats/Uuid.h"
#include "sdk/base/LumoAppConstant.h"
#include "sdk/base/LumoAppEnvironment.h"

namespace lumo {
namespace {

using engine::json::member;

// Assigns a flag from `name`, or `absent` when missing; false when it cannot be converted.
bool assignFlag(const engine::Json& object, const char* name, bool absent, bool& field) {
    const engine::Json* value = member(object, name);
    if (!value) {
        field = absent;
        return true;
    }
    // The conversion goes to a local first, so a value that cannot be converted leaves the
    // previous flag in place.
    const auto flag = engine::json::toFlag(*value);
    if (!flag) {
        engine::log().error("user info: \"{}\" is not a flag", name);
        return false;
    }
    field = *flag;
    return true;
}

// Assigns a text from `name`, or `absent` when missing; false when it cannot be converted.
bool assignText(const engine::Json& object, const char* name, const std::string& absent,
                std::string& field) {
    const engine::Json* value = member(object, name);
    if (!value) {
        field = absent;
        return true;
    }
    const auto text = engine::json::toText(*value);
    if (!text) {
        engine::log().error("user info: \"{}\" is not a text", name);
        return false;
    }
    field = *text;
    return true;
}

std::string asciiLower(std::string text) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF, and a plain char from a UTF-8 text can be negative.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

bool SetUserInfo(const engine::Json& userInfo) {
    using Env = LumoAppEnvironment;
    if (!userInfo.is_object()) {
        engine::log().error("user info: not a JSON object");
        return false;
    }
    // This comes before the check for "environment", so a message without that object still
    // changes isFake.
    if (!assignFlag(userInfo, "fake", true, Env::isFake)) return false;

    const engine::Json* environment = member(userInfo, "environment");
    if (!environment || !environment->is_object()) {
        engine::log().error("user info: no \"environment\" object");
        return false;
    }
    const engine::Json& e = *environment;
    if (!assignFlag(e, "isOversea", true, Env::isOversea)) return false;

    // Null is no country at all here, unlike the other texts.
    if (const engine::Json* country = member(e, "deviceCountry"); country && country->is_null()) {
        engine::log().error("user info: \"deviceCountry\" is null");
        return false;
    }
    if (!assignText(e, "deviceCountry", LumoAppConstant::COUNTRY_CN, Env::country)) return false;
    // Readers of the country, such as ImageSkinController, compare it with lower-case codes, so
    // "IN" has to become "in" here.
    Env::country = asciiLower(Env::country);

    if (!assignText(e, "env", LumoAppConstant::ENVIRONMENT_DEBUG, Env::environment)) return false;
    // The fallback id is generated on each pass, used or not; two messages without a deviceId
    // therefore give two different ids.
    if (!assignText(e, "deviceId", engine::newUuidV4(), Env::deviceId)) return false;
    if (!assignText(e, "shumeiDeviceId", engine::newUuidV4(), Env::shumeiDeviceId)) return false;
    if (!assignText(e, "appVersion", "1.2.0", Env::appVersion)) return false;
    if (!assignText(e, "appChannel", LumoAppConstant::APP_CHANNEL_GOOGLE_PLAY_TANDOR,
                    Env::appChannel))
        return false;
    if (!assignText(e, "token", "", Env::token)) return false;
    if (!assignText(e, "mac", "", Env::macKey)) return false;
    if (!assignText(e, "packageId", LumoAppConstant::PACKAGE_ID_TANDOR, Env::packageId))
        return false;

    // Overseas only COUNTRY_IN survives as reported: "fr" becomes COUNTRY_US. Otherwise the
    // reported country is overruled, and even "us" becomes COUNTRY_CN.
    if (Env::isOversea) {
        Env::language = LumoAppConstant::LANGUAGE_EN;
        if (Env::country != LumoAppConstant::COUNTRY_IN) Env::country = LumoAppConstant::COUNTRY_US;
    } else {
        Env::language = LumoAppConstant::LANGUAGE_CN;
        Env::country = LumoAppConstant::COUNTRY_CN;
    }
    return true;
}

}  // namespace lumo
