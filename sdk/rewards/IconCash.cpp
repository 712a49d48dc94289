/*
 * Picks the picture once, at start; an object without an Image is left as it is.
 */
#include "sdk/rewards/IconCash.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "sdk/base/LumoAppEnvironment.h"

namespace lumo {

void IconCash::start() {
    if (auto* image = gameObject().getComponent<engine::Image>())
        image->sprite = SpriteFor(LumoAppEnvironment::country);
}

}  // namespace lumo
