/*
 * Turns up to three region objects on or off by comparing the country code with each one's own.
 */
#include "sdk/common/LumoRegionController.h"

#include "sdk/base/LumoAppEnvironment.h"

namespace lumo {
namespace {

void show(const engine::ObjectRef& object, bool visible) {
    if (engine::GameObject* o = object.get()) o->setActive(visible);
}

}  // namespace

void LumoRegionController::start() {
    if (effectByFake && LumoAppEnvironment::isFake) return;
    const std::string& country = LumoAppEnvironment::country;
    show(cn, country == "cn");
    // With one shared object, two separate calls would clash: for "us" the second would hide it
    // again.
    if (us.get() && us.get() == ind.get()) {
        show(us, country == "us" || country == "in");
    } else {
        show(us, country == "us");
        show(ind, country == "in");
    }
}

}  // namespace lumo
