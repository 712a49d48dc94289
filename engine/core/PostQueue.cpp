/*
 * Collects tasks under a mutex and runs them in batches outside it, so that a running task can
 * itself post.
 */
#include "engine/core/PostQueue.h"

#include "engine/core/Log.h"

namespace engine {

void PostQueue::post(Task task) {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
}

size_t PostQueue::drain() {
    std::vector<Task> batch;
    {
        std::lock_guard lock(mutex_);
        // Leaves tasks_ empty for new posts, which therefore wait for the next drain.
        batch.swap(tasks_);
    }
    for (auto& task : batch) {
        try {
            // An empty function is skipped but still counted in the result.
            if (task) task();
        } catch (const std::exception& e) {
            log().error("posted task threw: {}", e.what());
        } catch (...) {
            log().error("posted task threw a non-standard exception");
        }
    }
    return batch.size();
}

size_t PostQueue::pending() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

}  // namespace engine
