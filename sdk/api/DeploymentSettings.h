#pragma once
// The ten deployment settings of the reward layer: base URLs of the reward server and the
// basic-authentication credentials. They are deployment data, read from a JSON file whose keys
// are the settings' names, and never written into the code.

#include <optional>
#include <string>

namespace lumo {

struct DeploymentSettings {
    std::string BASE_API_DEBUG;
    std::string BASE_API_STAGING;
    std::string BASE_API_PRODUCTION;
    std::string BASE_API_DEBUG_CN;
    std::string BASE_API_STAGING_CN;
    std::string BASE_API_PRODUCTION_CN;
    std::string BASIC_AUTH_USERNAME_DEBUG;
    std::string BASIC_AUTH_PASSWORD_DEBUG;
    std::string BASIC_AUTH_USERNAME_PRODUCTION;
    std::string BASIC_AUTH_PASSWORD_PRODUCTION;

    /// True when all ten settings are non-empty.
    bool complete() const;

    /// The file Load reads: explicitPath if non-empty, else $LUMO_DEPLOYMENT if non-empty, else
    /// $XDG_CONFIG_HOME/lumo/deployment.json, else ~/.config/lumo/deployment.json; "" when
    /// none of these can be formed (no HOME).
    static std::string ResolvePath(const std::string& explicitPath);

    /// Reads the settings from the file ResolvePath(explicitPath) names; nullopt, with `error`
    /// naming the file and the first missing or wrong key, when the file is unreadable or
    /// incomplete. The error never contains a setting's value.
    static std::optional<DeploymentSettings> Load(const std::string& explicitPath,
                                                  std::string& error);

    /// Reads the settings from JSON text: an object holding the ten names as non-empty texts
    /// (other members are ignored); nullopt, with `error` naming the first bad key, otherwise.
    static std::optional<DeploymentSettings> Parse(const std::string& json, std::string& error);
};

/// Makes `settings` the ten deployment settings of LumoAppConstant, which every request reads.
void LoadDeployment(const DeploymentSettings& settings);

}  // namespace lumo
