#pragma once
// The long-lived object that receives the host's messages ("NativeSetUserInfo",
// "NativeShowRewardVideoAd", "NativeShowRewardWindow"), keeps one callback for each, and starts
// the host connection. It lives on the object named "LumoSystem" and survives scene changes.

#include <functional>
#include <string>

#include "engine/formats/Json.h"
#include "engine/scene/SoleInstance.h"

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

    /// Asks for a rewarded video; `callback` replaces the previous one. Development mode runs
    /// it with (1, channel) before returning; hosted mode waits for the host's answer; on
    /// other platforms it never runs.
    void GameShowRewardVideoAd(const std::string& channel, ShowRewardVideoCallback callback);
    /// Replaces the user-info callback.
    void SetOnUserInfoUpdatedCallback(OnUserInfoUpdated callback);
    /// Replaces the reward-window callback.
    void SetNativeShowRewardWindowCallback(ShowRewardWindowCallback callback);

    /// Applies the host's user info, then runs the user-info callback (unless it failed).
    void NativeSetUserInfo(const std::string& userInfoJson);
    /// Runs the rewarded-video callback with the host's {"isSuccess":n,"channel":text}.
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
    ShowRewardVideoCallback _showRewardVideoCallback = [](int, const std::string&) {};
    ShowRewardWindowCallback _showRewardWindowCallback = [](int, const std::string&) {};
};

}  // namespace lumo
