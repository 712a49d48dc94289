#pragma once
// The process-wide record of the user, device and deployment, filled from the host's user info
// (SetUserInfo). Readers use the fields at the moment of use; nothing of it is stored.

#include <string>

#include "engine/formats/Uuid.h"

namespace lumo {

class LumoAppEnvironment {
  public:
    /// Fake mode: every cash-reward feature is hidden or inert.
    static inline bool isFake = true;
    /// Overseas deployment (English, overseas server family); false for the domestic one.
    static inline bool isOversea = true;
    /// Lower-case country code; "cn", "us" or "in" after an applied update.
    static inline std::string country = "cn";
    /// Server environment: "debug", "staging" or "production".
    static inline std::string environment = "debug";
    /// Device identifier sent with every server request.
    static inline std::string deviceId = engine::newUuidV4();
    /// Second device identifier from the host, sent with every request.
    static inline std::string shumeiDeviceId = engine::newUuidV4();
    static inline std::string appVersion = "1.2.0";
    static inline std::string appChannel = "googleplay_lite_us_tandor";
    /// Login token of the reward server. Secret: never logged.
    static inline std::string token;
    /// Key of the request signature. Secret: never logged.
    static inline std::string macKey;
    /// The game's identifier on the reward server.
    static inline std::string packageId = "unity.lumo.level_challenge.tandor";
    /// "en" or "cn".
    static inline std::string language = "cn";

    /// Puts every field back to its process-start value (with new device identifiers).
    static void Reset();
};

}  // namespace lumo
