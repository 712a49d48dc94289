/*
 * Returns the shared user and device record to its start values.
 */
#include "sdk/base/LumoAppEnvironment.h"

namespace lumo {

// The literals repeat the member initialisers in the header, so a default must be changed in both
// places.
void LumoAppEnvironment::Reset() {
    isFake = true;
    isOversea = true;
    country = "cn";
    environment = "debug";
    deviceId = engine::newUuidV4();
    shumeiDeviceId = engine::newUuidV4();
    appVersion = "1.2.0";
    appChannel = "googleplay_lite_us_tandor";
    token.clear();
    macKey.clear();
    packageId = "unity.lumo.level_challenge.tandor";
    language = "cn";
}

}  // namespace lumo
