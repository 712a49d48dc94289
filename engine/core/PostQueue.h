#pragma once
// Thread-safe queue of work for the main thread. Any thread may post; the main loop drains it
// once per frame, in posting order.

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class PostQueue {
  public:
    using Task = std::function<void()>;

    /// Queues `task` to run on the main thread at the start of the next frame. Thread-safe.
    void post(Task task);

    /// Runs every task queued so far, in order. An exception from a task is logged and the
    /// remaining tasks still run. Tasks posted while draining run at the next drain.
    /// Returns the number of tasks run. Main thread only.
    size_t drain();

    /// Number of tasks waiting. Thread-safe.
    size_t pending() const;

  private:
    mutable std::mutex mutex_;
    std::vector<Task> tasks_;
};

}  // namespace engine
