/*
 * Hands a delayed task to the host's engine and remembers the latest host.
 */
#include "sdk/base/CommonTimer.h"

#include "engine/core/Engine.h"

namespace lumo {

void CommonTimer::Schedule(engine::GameObject& host, float delay, Task task) {
    behaviour = engine::ObjectRef(&host);
    host.engine().schedule(delay, &host, std::move(task), /*unscaled=*/false);
}

}  // namespace lumo
