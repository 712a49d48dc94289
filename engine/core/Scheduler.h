#pragma once
// One-shot delayed calls on game time (or real time), owned by the main loop. A call tied to an
// object never runs once that object is destroyed.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/scene/GameObject.h"

namespace engine {

using TaskId = uint64_t;

class Scheduler {
  public:
    /// Runs `task` once after `delay` seconds of game time (real time when `unscaled`).
    /// With an `owner`, the task is dropped if the owner is destroyed first. A delay of 0 runs
    /// at the next scheduler phase.
    TaskId schedule(float delay, GameObject* owner, std::function<void()> task,
                    bool unscaled = false);
    /// Cancels a task that has not run yet. Returns true when it was pending.
    bool cancel(TaskId id);
    /// Cancels every pending task of `owner`.
    void cancelAll(const GameObject* owner);
    /// Runs every task that is due, in due-time order (ties in scheduling order).
    void run(double gameTime, double realTime);
    size_t pending() const { return tasks_.size(); }

  private:
    struct Task {
        TaskId id;
        double due;
        bool unscaled;
        bool owned;
        ObjectRef owner;
        const GameObject* ownerRaw;
        std::function<void()> fn;
    };
    std::vector<Task> tasks_;
    TaskId nextId_ = 1;
    double gameTime_ = 0.0;
    double realTime_ = 0.0;
};

}  // namespace engine
