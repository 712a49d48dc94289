/*
 * Each endpoint method builds a JSON parameter object and passes it through SendGetRequest or
 * SendPostRequest to Send, which checks the deployment settings, creates a client and hands it a
 * signed request. Nothing is cached here, so a change to the environment, country, token or key
 * takes effect with the next request. Login signs with the basic credentials; the other endpoints
 * sign with token and macKey, which must therefore be in LumoAppEnvironment before they are
 * called. The login answer only goes to its callback; nothing here stores it.
 */
#include "sdk/api/LumoAppApi.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/formats/Crypto.h"
#include "engine/formats/PercentEncoding.h"
#include "engine/formats/Uuid.h"
#include "sdk/base/LumoAppConstant.h"
#include "sdk/base/LumoAppEnvironment.h"

#include <fmt/format.h>

#include <chrono>
#include <utility>

namespace lumo {
namespace {

// The server checks the signed timestamp against its own clock, so it is the real UTC time:
// never the game clock, which --now and headless frames move.
std::int64_t unixSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Integers in decimal, texts unchanged, anything else as compact JSON.
std::string parameterText(const engine::Json& value) {
    // Texts skip the JSON writer because it would add quotes: cash must go out as cash, not
    // "cash". The number 250 becomes 250 either way.
    if (value.is_string()) return value.get<std::string>();
    return engine::toCompactJson(value);
}

// The package id as one path segment. A real id (letters, digits, ".", "_") stays as it is; a
// "/", "?", "#" or dot segment from the host cannot steer the request to another path.
std::string pathSegment(const std::string& text) {
    std::string segment = engine::percentEncode(text);
    // Dots are legal unescaped in a URL, so percent-encoding leaves these two segments as they
    // are. They are spelled out by hand, ".." becoming "%2E%2E".
    if (segment == "." || segment == "..") {
        std::string dots;
        for (size_t i = 0; i < segment.size(); ++i) dots += "%2E";
        return dots;
    }
    return segment;
}

// True when the settings can be used; says once per process why requests fail otherwise.
bool settingsReady() {
    if (LumoAppConstant::deploymentLoaded) return true;
    static bool told = false;
    if (!told) {
        told = true;
        engine::log().error(
            "LumoAppApi: no deployment settings loaded; every reward-server request fails as no "
            "answer (give --deployment FILE or LUMO_DEPLOYMENT)");
    }
    return false;
}

}  // namespace

std::string LumoAppApi::CreateBaseUrl() {
    // The comparison is exact, so an empty or differently written country gets the non-domestic
    // URL.
    const bool domestic = LumoAppEnvironment::country == LumoAppConstant::COUNTRY_CN;
    const std::string& environment = LumoAppEnvironment::environment;
    if (environment == LumoAppConstant::ENVIRONMENT_PRODUCTION)
        return domestic ? LumoAppConstant::BASE_API_PRODUCTION_CN
                        : LumoAppConstant::BASE_API_PRODUCTION;
    if (environment == LumoAppConstant::ENVIRONMENT_STAGING)
        return domestic ? LumoAppConstant::BASE_API_STAGING_CN : LumoAppConstant::BASE_API_STAGING;
    return domestic ? LumoAppConstant::BASE_API_DEBUG_CN : LumoAppConstant::BASE_API_DEBUG;
}

// Unlike the base URL, only "debug" itself gets the debug credentials: an unknown name talks to
// the debug server with the production pair.
std::string LumoAppApi::CreateBasicAuthUsername() {
    return LumoAppEnvironment::environment == LumoAppConstant::ENVIRONMENT_DEBUG
               ? LumoAppConstant::BASIC_AUTH_USERNAME_DEBUG
               : LumoAppConstant::BASIC_AUTH_USERNAME_PRODUCTION;
}

// This must test the same condition as CreateBasicAuthUsername. The two values are used as a pair,
// both for the client and for the login signing key.
std::string LumoAppApi::CreateBasicAuthPassword() {
    return LumoAppEnvironment::environment == LumoAppConstant::ENVIRONMENT_DEBUG
               ? LumoAppConstant::BASIC_AUTH_PASSWORD_DEBUG
               : LumoAppConstant::BASIC_AUTH_PASSWORD_PRODUCTION;
}

ApiClient LumoAppApi::CreateClient() {
    return ApiClient(CreateBaseUrl(), CreateBasicAuthUsername(), CreateBasicAuthPassword());
}

// The fields are joined with no separator between them. Prefix "token=abc", timestamp "100",
// random text "r1" and key "k" hash the text "token=abctimestamp=100random_str=r1mac_key=k". Any
// change of order or spelling gives a different signature.
std::string LumoAppApi::Sign(const std::string& prefix, const std::string& timestamp,
                             const std::string& randomStr, const std::string& key) {
    return engine::sha1Hex(fmt::format("{0}timestamp={1}random_str={2}mac_key={3}", prefix,
                                       timestamp, randomStr, key));
}

ApiRequest LumoAppApi::CreateRequest(const std::string& uri, const engine::Json& parameters,
                                     bool useBasicAuth) {
    // The timestamp and random text are made once and used twice, in the signature and as plain
    // parameters. Reading either again for the list could send a value that the signature doesn't
    // match.
    const std::string timestamp = std::to_string(unixSeconds());
    const std::string randomStr = engine::newUuidV4();
    const std::string& token = LumoAppEnvironment::token;
    // For login the key is the hash of user name and password run together: "user" and "pass" hash
    // as "userpass".
    const std::string key =
        useBasicAuth ? engine::sha1Hex(CreateBasicAuthUsername() + CreateBasicAuthPassword())
                     : LumoAppEnvironment::macKey;
    // The prefix is empty for login, yet the token parameter is still sent below with whatever the
    // environment holds.
    const std::string prefix = useBasicAuth ? std::string() : "token=" + token;

    ApiRequest request;
    request.uri = uri;
    request.parameters = {
        {"token", token},
        {"timestamp", timestamp},
        {"random_str", randomStr},
        {"mac", Sign(prefix, timestamp, randomStr, key)},
        {"device_id", LumoAppEnvironment::deviceId},
        {"shumei_device_id", LumoAppEnvironment::shumeiDeviceId},
        {"app_channel", LumoAppEnvironment::appChannel},
        {"app_version", LumoAppEnvironment::appVersion},
        {"device_country", LumoAppEnvironment::country},
    };
    // These members are not part of the signed text. A member named like a common parameter is
    // added as a second entry and doesn't replace the first; a value that is not an object adds
    // nothing.
    if (parameters.is_object())
        for (const auto& item : parameters.items())
            request.parameters.emplace_back(item.key(), parameterText(item.value()));
    return request;
}

void LumoAppApi::Send(ApiMethod method, const std::string& uri, const engine::Json& parameters,
                      bool useBasicAuth, ApiCallback done) {
    if (!settingsReady()) {
        ApiClient::PostNoAnswer(std::move(done));
        return;
    }
    // The client is a temporary that ends with this statement, while `done` runs later, so
    // ApiClient::Send must not need the client object after it returns.
    CreateClient().Send(method, CreateRequest(uri, parameters, useBasicAuth), std::move(done));
}

void LumoAppApi::SendGetRequest(const std::string& uri, const engine::Json& parameters,
                                bool useBasicAuth, ApiCallback done) {
    Send(ApiMethod::Get, uri, parameters, useBasicAuth, std::move(done));
}

void LumoAppApi::SendPostRequest(const std::string& uri, const engine::Json& parameters,
                                 bool useBasicAuth, ApiCallback done) {
    Send(ApiMethod::Post, uri, parameters, useBasicAuth, std::move(done));
}

// The credentials sign this call because the token and macKey are what its answer brings.
void LumoAppApi::loginInByDeviceId(ApiCallback done) {
    SendPostRequest("tokens/device", engine::Json::object(), true, std::move(done));
}

void LumoAppApi::GetCashBalance(ApiCallback done) {
    SendGetRequest("bonus_cash/balance", engine::Json::object(), false, std::move(done));
}

// The amount is sent as given, with no range check; 250 becomes the form text "250".
void LumoAppApi::obtainCashReward(int rewardAmount, ApiCallback done) {
    engine::Json parameters = engine::Json::object();
    parameters["reward_type"] = "cash";
    parameters["reward_amount"] = rewardAmount;
    SendPostRequest("ad/receive_screen_reward", parameters, false, std::move(done));
}

void LumoAppApi::obtainNewbReward(ApiCallback done) {
    // The package id is read at call time and becomes exactly one segment; an empty id leaves an
    // empty segment between the two slashes.
    SendPostRequest("sandbox_games/" + pathSegment(LumoAppEnvironment::packageId) +
                        "/receive_special_newb_reward",
                    engine::Json::object(), false, std::move(done));
}

void LumoAppApi::obtainLevelReward(int levelId, ApiCallback done) {
    engine::Json parameters = engine::Json::object();
    parameters["progress_index"] = levelId;
    SendPostRequest(
        "/sandbox_games/level_challenge/" + pathSegment(LumoAppEnvironment::packageId) + "/rewards",
        parameters, false, std::move(done));
}

}  // namespace lumo
