#pragma once
// A one-shot delayed task on game time, driven by a long-lived host object.

#include <functional>

#include "engine/scene/GameObject.h"

namespace lumo {

class CommonTimer {
  public:
    using Task = std::function<void()>;

    /// The host of the last Schedule call (null once it is destroyed).
    static inline engine::ObjectRef behaviour;

    /// Runs `task` once on the main thread after `delay` seconds of game time (paused time does
    /// not count). There is no cancellation; the task never runs if `host` is destroyed first.
    static void Schedule(engine::GameObject& host, float delay, Task task);
};

}  // namespace lumo
