/*
 * Keeps delayed calls in a list with absolute due times and fires them from run(), which also
 * stores the two clocks. schedule() measures delays from those stored clocks, so a delay counts
 * from the latest run() rather than from the moment of the call.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

TaskId Scheduler::schedule(float delay, GameObject* owner, std::function<void()> task,
                           bool unscaled) {
    const double base = unscaled ? realTime_ : gameTime_;
    const TaskId id = nextId_++;
    // The owned flag tells a task that never had an owner from one whose owner is gone. The raw
    // pointer serves only for comparison in cancelAll().
    tasks_.push_back({id, base + std::max(0.0f, delay), unscaled, owner != nullptr,
                      ObjectRef(owner), owner, std::move(task)});
    return id;
}

bool Scheduler::cancel(TaskId id) {
    auto it =
        std::find_if(tasks_.begin(), tasks_.end(), [id](const Task& t) { return t.id == id; });
    if (it == tasks_.end()) return false;
    tasks_.erase(it);
    return true;
}

void Scheduler::cancelAll(const GameObject* owner) {
    std::erase_if(tasks_, [owner](const Task& t) { return t.owned && t.ownerRaw == owner; });
}

void Scheduler::run(double gameTime, double realTime) {
    gameTime_ = gameTime;
    realTime_ = realTime;
    std::vector<Task> due;
    for (auto it = tasks_.begin(); it != tasks_.end();) {
        const double now = it->unscaled ? realTime : gameTime;
        // The small tolerance keeps rounding in summed frame times from pushing a task one frame
        // late.
        if (it->due <= now + 1e-9) {
            // Due tasks leave tasks_ before any of them runs, so a callback may schedule more
            // without invalidating this loop.
            due.push_back(std::move(*it));
            it = tasks_.erase(it);
        } else {
            ++it;
        }
    }
    std::stable_sort(due.begin(), due.end(),
                     [](const Task& a, const Task& b) { return a.due < b.due; });
    for (auto& task : due) {
        if (task.owned && !task.owner) continue;  // owner destroyed first
        try {
            task.fn();
        } catch (const std::exception& e) {
            log().error("delayed call threw: {}", e.what());
        } catch (...) {
            log().error("delayed call threw a non-standard exception");
        }
    }
}

}  // namespace engine
