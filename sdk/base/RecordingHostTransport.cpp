/*
 * Keeps every host call in memory instead of sending it. A call that wants a result is recorded
 * and its handler parked under a fresh id; answer() later finds the handler by that id and runs
 * it. One mutex guards the recorded calls, the parked handlers and the id counter together.
 */
#include "sdk/base/RecordingHostTransport.h"

#include "sdk/base/HostLine.h"

namespace lumo {

void RecordingHostTransport::call(const std::string& method, const std::vector<HostArg>& args) {
    std::lock_guard lock(mutex_);
    calls_.push_back({method, args, std::nullopt});
}

void RecordingHostTransport::callForResult(const std::string& method,
                                           const std::vector<HostArg>& args,
                                           ResultHandler onResult) {
    std::lock_guard lock(mutex_);
    const int64_t id = nextId_++;
    calls_.push_back({method, args, id});
    pending_[id] = std::move(onResult);
}

std::vector<RecordingHostTransport::Call> RecordingHostTransport::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

std::vector<std::string> RecordingHostTransport::lines() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const Call& c : calls_) out.push_back(HostLine::EncodeCall(c.method, c.args, c.id));
    return out;
}

std::vector<std::string> RecordingHostTransport::methods() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    for (const Call& c : calls_) out.push_back(c.method);
    return out;
}

std::vector<int64_t> RecordingHostTransport::pendingIds() const {
    std::lock_guard lock(mutex_);
    std::vector<int64_t> out;
    // The map is sorted by id and ids only grow, so key order is call order.
    for (const auto& [id, handler] : pending_) out.push_back(id);
    return out;
}

bool RecordingHostTransport::answer(int64_t id, std::optional<std::string> result) {
    // The handler leaves the map under the lock but runs after its release: it may make another
    // call on this transport, and the mutex is not recursive. A second answer to the same id
    // returns false.
    ResultHandler handler;
    {
        std::lock_guard lock(mutex_);
        const auto it = pending_.find(id);
        if (it == pending_.end()) return false;
        handler = std::move(it->second);
        pending_.erase(it);
    }
    if (handler) handler(std::move(result));
    return true;
}

void RecordingHostTransport::clearCalls() {
    std::lock_guard lock(mutex_);
    calls_.clear();
}

}  // namespace lumo
