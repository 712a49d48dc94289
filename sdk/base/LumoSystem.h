#pragma once
// The long-lived object that receives the host's messages ("NativeSetUserInfo",
// "NativeShowRewardVideoAd", "NativeShowRewardWindow") and starts the host connection. Each
// rewarded video is a one-shot request matched to its answer by channel (RewardVideoRequests);
// the user-info and reward-window messages run one callback each. It lives on the object named
// "LumoSystem" and survives scene changes.

#include <functional>
#include <memory>
#include <string>

#include "engine/formats/Json.h"
#include "engine/scene/SoleInstance.h"
#include "sdk/base/RewardVideoRequest.h"
#include "sdk/base/RewardVideoRequests.h"

namespace lumo {

class LumoSystem : public engine::SoleInstance<LumoSystem> {
  public:
    /// Run after each applied user-info message.
    using OnUserInfoUpdated = std::function<void()>;
    /// Run when the host reports the end of a rewarded video (isSuccess 1 is a success).
    using ShowRewardVideoCallback = std::function<void(int isSuccess, const std::string& channel)>;
    /// Run when the host asks for the reward window (an amount in ZED).
    using ShowRewardWindowCallback =
        std::function<void(int rewardCashAmount, const std::string& rewardCashFormat)>;

    /// The name the host addresses the object by.
    static inline const std::string kObjectName = "LumoSystem";

    /// The development-mode login: sends the reward server's device login and runs `done` on
    /// the main thread with the answer's body (empty when none came). The start-up wiring sets
    /// it, since the reward-server client lies above this folder; unset, development mode logs
    /// that it cannot log in.
    using LoginDone = std::function<void(const std::string& body)>;
    static inline std::function<void(LoginDone done)> developmentLogin;

    LumoSystem();

    void awake() override;

    /// Asks for a rewarded video on `channel`; `callback` runs at most once, with the first
    /// answer on that channel. Development mode runs it with (1, channel) before returning;
    /// hosted mode waits for the host's answer; on other platforms it never runs. While a
    /// request on `channel` waits, another one there is refused (logged; nothing is sent and
    /// its callback never runs) and an empty handle comes back. Keep the handle while the
    /// answer may come: dropping it withdraws the request.
    [[nodiscard]] RewardVideoRequest GameShowRewardVideoAd(const std::string& channel,
                                                           ShowRewardVideoCallback callback);
    /// Replaces the user-info callback.
    void SetOnUserInfoUpdatedCallback(OnUserInfoUpdated callback);
    /// Replaces the reward-window callback.
    void SetNativeShowRewardWindowCallback(ShowRewardWindowCallback callback);

    /// Applies the host's user info, then runs the user-info callback (unless it failed).
    void NativeSetUserInfo(const std::string& userInfoJson);
    /// Settles the request waiting on the answer's channel with the host's
    /// {"isSuccess":n,"channel":text}; an answer no request waits for is logged and ignored.
    void NativeShowRewardVideoAd(const std::string& json);
    /// Runs the reward-window callback with {"rewardCashAmount":n,"rewardCashFormat":text}.
    void NativeShowRewardWindow(const std::string& json);

    /// Starts the host connection. Hosted (and other platforms): reports "gameInitCompleted".
    /// Development mode: applies a made-up user info from `config` ("isOversea", "isFake",
    /// "deviceCountry"), logs in to the reward server (completing later on the main thread),
    /// then reports "gameInitCompleted" (dropped).
    void initialize(const engine::Json& config);

    /// The development-mode user info for `config`, written compactly.
    static std::string DevelopmentUserInfo(const engine::Json& config);
    /// Takes the token and signing key from a login response body; false, with a log line,
    /// when the body is empty, not a JSON object or lacks "token" or "mac_key".
    static bool ApplyLoginResponse(const std::string& body);

  private:
    OnUserInfoUpdated _onUserInfoUpdated = [] {};
    // Shared with the request handles, which may outlive this object.
    std::shared_ptr<RewardVideoRequests> _videoRequests = std::make_shared<RewardVideoRequests>();
    ShowRewardWindowCallback _showRewardWindowCallback = [](int, const std::string&) {};
};

}  // namespace lumo
