#include "sdk/rewards/LumoTimer.h"

namespace lumo {

void LumoTimer::awake() {
    for (auto& page : initedPages)
        if (engine::GameObject* object = page.get()) object->setActive(true);
}

}  // namespace lumo
