/*
 * On start, puts one of three sprite names, chosen by the environment's country at that moment, on
 * its object's image; without an image it does nothing.
 */
#include "sdk/common/ImageSkinController.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "sdk/base/LumoAppEnvironment.h"

namespace lumo {

void ImageSkinController::start() {
    engine::Image* image = gameObject().getComponent<engine::Image>();
    if (!image) return;
    const std::string& country = LumoAppEnvironment::country;
    if (country == "cn")
        image->sprite = cn;
    else if (country == "us")
        image->sprite = us;
    else if (country == "in")
        image->sprite = ind;
}

}  // namespace lumo
