/*
 * Finds, reads and checks the deployment file, then publishes its values as LumoAppConstant's
 * static members. Load gets a path from ResolvePath, reads the whole file and passes the text to
 * Parse, which returns either a full set of settings or nullopt with an error. Publishing is a
 * separate step: the caller must pass the loaded settings to LoadDeployment before the constants
 * change.
 */
#include "sdk/api/DeploymentSettings.h"

#include "sdk/base/LumoAppConstant.h"

#include "engine/formats/Json.h"
#include "engine/formats/JsonReaders.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <utility>

namespace lumo {
namespace {

using Field = std::string DeploymentSettings::*;

// Pairs each JSON key with the member it fills, so complete and Parse walk the same list.
// LoadDeployment copies the members by hand, so a new setting needs a row here and a line there.
constexpr std::pair<const char*, Field> kFields[] = {
    {"BASE_API_DEBUG", &DeploymentSettings::BASE_API_DEBUG},
    {"BASE_API_STAGING", &DeploymentSettings::BASE_API_STAGING},
    {"BASE_API_PRODUCTION", &DeploymentSettings::BASE_API_PRODUCTION},
    {"BASE_API_DEBUG_CN", &DeploymentSettings::BASE_API_DEBUG_CN},
    {"BASE_API_STAGING_CN", &DeploymentSettings::BASE_API_STAGING_CN},
    {"BASE_API_PRODUCTION_CN", &DeploymentSettings::BASE_API_PRODUCTION_CN},
    {"BASIC_AUTH_USERNAME_DEBUG", &DeploymentSettings::BASIC_AUTH_USERNAME_DEBUG},
    {"BASIC_AUTH_PASSWORD_DEBUG", &DeploymentSettings::BASIC_AUTH_PASSWORD_DEBUG},
    {"BASIC_AUTH_USERNAME_PRODUCTION", &DeploymentSettings::BASIC_AUTH_USERNAME_PRODUCTION},
    {"BASIC_AUTH_PASSWORD_PRODUCTION", &DeploymentSettings::BASIC_AUTH_PASSWORD_PRODUCTION},
};

std::string envOrEmpty(const char* name) {
    // getenv returns null for an unset variable, from which a std::string must not be built; unset
    // and empty thus look alike to ResolvePath.
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

}  // namespace

bool DeploymentSettings::complete() const {
    for (const auto& [name, field] : kFields)
        if ((this->*field).empty()) return false;
    return true;
}

std::string DeploymentSettings::ResolvePath(const std::string& explicitPath) {
    // The first usable source wins and no file is tested for existence, so a wrong explicit path
    // leads to a read error in Load, not to a try of the next place.
    if (!explicitPath.empty()) return explicitPath;
    if (std::string fromEnv = envOrEmpty("LUMO_DEPLOYMENT"); !fromEnv.empty()) return fromEnv;
    // The XDG rules ignore a relative XDG_CONFIG_HOME.
    if (std::string config = envOrEmpty("XDG_CONFIG_HOME"); !config.empty() && config[0] == '/')
        return config + "/lumo/deployment.json";
    if (std::string home = envOrEmpty("HOME"); !home.empty())
        return home + "/.config/lumo/deployment.json";
    return {};
}

std::optional<DeploymentSettings> DeploymentSettings::Load(const std::string& explicitPath,
                                                           std::string& error) {
    const std::string path = ResolvePath(explicitPath);
    if (path.empty()) {
        error = "deployment settings: no file given (use --deployment or LUMO_DEPLOYMENT)";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // Inserting a stream buffer that yields no characters sets the fail bit, so an empty file is
    // also reported here as unreadable and never reaches Parse.
    if (!in || !(text << in.rdbuf())) {
        error = "deployment settings: cannot read " + path;
        return std::nullopt;
    }
    std::string parseError;
    auto settings = Parse(text.str(), parseError);
    // Parse knows only the text, so the file's path is added to its message here.
    if (!settings) error = "deployment settings " + path + ": " + parseError;
    return settings;
}

std::optional<DeploymentSettings> DeploymentSettings::Parse(const std::string& json,
                                                            std::string& error) {
    // The parse error never quotes the text, which holds passwords.
    const auto root = engine::parseJsonObject(json, &error);
    // The parser has already been given the error string to fill, so nothing is added here.
    if (!root) return std::nullopt;
    DeploymentSettings settings;
    // Keys are checked in table order and the first bad one ends the parse, so the error names one
    // key even when several are wrong.
    for (const auto& [name, field] : kFields) {
        const engine::Json* value = engine::json::member(*root, name);
        if (!value) {
            error = std::string("missing key ") + name;
            return std::nullopt;
        }
        // The type test must come first: get_ref throws when the value is not a string.
        if (!value->is_string() || value->get_ref<const std::string&>().empty()) {
            error = std::string("key ") + name + " is not a non-empty text";
            return std::nullopt;
        }
        settings.*field = value->get<std::string>();
    }
    return settings;
}

// Copies the values without checking them; settings from Parse are already known to be non-empty,
// while a struct filled by hand can be tested with complete first.
void LoadDeployment(const DeploymentSettings& settings) {
    using C = LumoAppConstant;
    C::BASE_API_DEBUG = settings.BASE_API_DEBUG;
    C::BASE_API_STAGING = settings.BASE_API_STAGING;
    C::BASE_API_PRODUCTION = settings.BASE_API_PRODUCTION;
    C::BASE_API_DEBUG_CN = settings.BASE_API_DEBUG_CN;
    C::BASE_API_STAGING_CN = settings.BASE_API_STAGING_CN;
    C::BASE_API_PRODUCTION_CN = settings.BASE_API_PRODUCTION_CN;
    C::BASIC_AUTH_USERNAME_DEBUG = settings.BASIC_AUTH_USERNAME_DEBUG;
    C::BASIC_AUTH_PASSWORD_DEBUG = settings.BASIC_AUTH_PASSWORD_DEBUG;
    C::BASIC_AUTH_USERNAME_PRODUCTION = settings.BASIC_AUTH_USERNAME_PRODUCTION;
    C::BASIC_AUTH_PASSWORD_PRODUCTION = settings.BASIC_AUTH_PASSWORD_PRODUCTION;
    // Set last, once all the values it stands for are in place.
    C::deploymentLoaded = true;
}

}  // namespace lumo
