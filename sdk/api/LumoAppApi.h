#pragma once
// The static client of the reward server: server and credential choice, the signed common
// parameters, and the five endpoints. Every request reads LumoAppEnvironment and the deployment
// settings anew, is sent concurrently, completes on the main thread and is never retried.

#include <string>

#include "engine/formats/Json.h"
#include "sdk/api/ApiClient.h"
#include "sdk/api/ApiRequest.h"
#include "sdk/api/ApiResponse.h"

namespace lumo {

class LumoAppApi {
  public:
    /// The base URL for the current environment and country: "production" and "staging" pick
    /// their pair, any other name the debug pair; "cn" picks the domestic URL of the pair.
    static std::string CreateBaseUrl();
    /// The basic-authentication user name: the debug one for "debug", the production one for
    /// every other environment name.
    static std::string CreateBasicAuthUsername();
    /// The basic-authentication password, chosen like the user name.
    static std::string CreateBasicAuthPassword();
    /// A client bound to CreateBaseUrl() with the current credentials.
    static ApiClient CreateClient();
    /// The request for `uri`: the nine common parameters (token, timestamp, random_str, mac,
    /// device_id, shumei_device_id, app_channel, app_version, device_country), then the members
    /// of `parameters` in order as text. `useBasicAuth` signs with the SHA-1 of the credentials
    /// and no token prefix (login); otherwise with macKey and the prefix "token=" + token.
    static ApiRequest CreateRequest(const std::string& uri, const engine::Json& parameters,
                                    bool useBasicAuth);
    /// The signature of one request: SHA-1 in lower-case hex of
    /// "{prefix}timestamp={timestamp}random_str={randomStr}mac_key={key}".
    static std::string Sign(const std::string& prefix, const std::string& timestamp,
                            const std::string& randomStr, const std::string& key);

    /// Sends CreateRequest(...) as GET; `done` runs on the main thread with the response (an
    /// empty body when no answer came or no deployment settings are loaded).
    static void SendGetRequest(const std::string& uri, const engine::Json& parameters,
                               bool useBasicAuth, ApiCallback done);
    /// The same, sent as POST with a form body.
    static void SendPostRequest(const std::string& uri, const engine::Json& parameters,
                                bool useBasicAuth, ApiCallback done);

    /// POST "tokens/device", signed with the credentials; the body holds "token" and "mac_key".
    static void loginInByDeviceId(ApiCallback done);
    /// GET "bonus_cash/balance"; the body holds "balance" (ZED).
    static void GetCashBalance(ApiCallback done);
    /// POST "ad/receive_screen_reward" with reward_type "cash" and reward_amount (ZED).
    static void obtainCashReward(int rewardAmount, ApiCallback done);
    /// POST "sandbox_games/{packageId}/receive_special_newb_reward".
    static void obtainNewbReward(ApiCallback done);
    /// POST "/sandbox_games/level_challenge/{packageId}/rewards" with progress_index = levelId.
    static void obtainLevelReward(int levelId, ApiCallback done);

  private:
    static void Send(ApiMethod method, const std::string& uri, const engine::Json& parameters,
                     bool useBasicAuth, ApiCallback done);
};

}  // namespace lumo
