#include "sdk/rewards/LumoTimer.h"

namespace lumo {

void LumoTimer::awake() {
    instance = this;
    for (auto& page : initedPages)
        if (engine::GameObject* object = page.get()) object->setActive(true);
}

void LumoTimer::onDestroy() {
    if (instance == this) instance = nullptr;
}

}  // namespace lumo
