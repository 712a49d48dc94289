#pragma once
// The vocabulary of the reward layer, and the ten deployment settings loaded at start-up.

#include <string>

namespace lumo {

class LumoAppConstant {
  public:
    static inline const std::string ENVIRONMENT_DEBUG = "debug";
    static inline const std::string ENVIRONMENT_STAGING = "staging";
    static inline const std::string ENVIRONMENT_PRODUCTION = "production";
    static inline const std::string COUNTRY_US = "us";
    static inline const std::string COUNTRY_CN = "cn";
    static inline const std::string COUNTRY_IN = "in";
    static inline const std::string LANGUAGE_CN = "cn";
    static inline const std::string LANGUAGE_EN = "en";
    static inline const std::string APP_CHANNEL_GOOGLE_PLAY_TANDOR = "googleplay_lite_us_tandor";
    static inline const std::string PACKAGE_ID_TANDOR = "unity.lumo.level_challenge.tandor";

    // Deployment settings: empty until LoadDeployment (sdk/api/DeploymentSettings.h), never
    // written into the code.
    static inline std::string BASE_API_DEBUG;
    static inline std::string BASE_API_STAGING;
    static inline std::string BASE_API_PRODUCTION;
    static inline std::string BASE_API_DEBUG_CN;
    static inline std::string BASE_API_STAGING_CN;
    static inline std::string BASE_API_PRODUCTION_CN;
    static inline std::string BASIC_AUTH_USERNAME_DEBUG;
    static inline std::string BASIC_AUTH_PASSWORD_DEBUG;
    static inline std::string BASIC_AUTH_USERNAME_PRODUCTION;
    static inline std::string BASIC_AUTH_PASSWORD_PRODUCTION;
    /// True once LoadDeployment has filled the ten settings.
    static inline bool deploymentLoaded = false;
};

}  // namespace lumo
