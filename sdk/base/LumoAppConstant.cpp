/*
 * Copies the deployment values into process-wide static strings, so later readers need no
 * DeploymentSettings object of their own.
 */
#include "sdk/base/LumoAppConstant.h"

#include "sdk/api/DeploymentSettings.h"

namespace lumo {

void LumoAppConstant::LoadDeployment(const DeploymentSettings& settings) {
    BASE_API_DEBUG = settings.BASE_API_DEBUG;
    BASE_API_STAGING = settings.BASE_API_STAGING;
    BASE_API_PRODUCTION = settings.BASE_API_PRODUCTION;
    BASE_API_DEBUG_CN = settings.BASE_API_DEBUG_CN;
    BASE_API_STAGING_CN = settings.BASE_API_STAGING_CN;
    BASE_API_PRODUCTION_CN = settings.BASE_API_PRODUCTION_CN;
    BASIC_AUTH_USERNAME_DEBUG = settings.BASIC_AUTH_USERNAME_DEBUG;
    BASIC_AUTH_PASSWORD_DEBUG = settings.BASIC_AUTH_PASSWORD_DEBUG;
    BASIC_AUTH_USERNAME_PRODUCTION = settings.BASIC_AUTH_USERNAME_PRODUCTION;
    BASIC_AUTH_PASSWORD_PRODUCTION = settings.BASIC_AUTH_PASSWORD_PRODUCTION;
    // Set last, after the ten assignments. No value is checked, so an empty setting still counts
    // as loaded.
    deploymentLoaded = true;
}

}  // namespace lumo
