/*
 * Keeps the open requests in a list, matched by channel for answers and by id for handles. Open
 * refuses a second request on a channel, so the first match in Answer is the only one.
 */
#include "sdk/base/RewardVideoRequests.h"

#include <algorithm>
#include <utility>

#include "engine/core/Log.h"

namespace lumo {

uint64_t RewardVideoRequests::Open(const std::string& channel, Callback callback) {
    if (IsWaiting(channel)) {
        engine::log().warn(
            "GameShowRewardVideoAd - refused: the request on \"{}\" still waits for its answer",
            channel);
        return 0;
    }
    // Ids count up from 1: 0 stays free to mean refused, and the id of a settled request is not
    // given to a later one.
    const uint64_t id = nextId_++;
    // An empty callback becomes one that does nothing, because calling an empty std::function
    // throws.
    open_.push_back({id, channel, callback ? std::move(callback) : [](int, const std::string&) {}});
    return id;
}

bool RewardVideoRequests::Answer(int isSuccess, const std::string& channel) {
    auto it = std::find_if(open_.begin(), open_.end(),
                           [&](const Request& r) { return r.channel == channel; });
    if (it == open_.end()) {
        engine::log().warn(
            "NativeShowRewardVideoAd - ignored: no request on \"{}\" waits for an answer",
            engine::logText(channel));  // the host's text
        return false;
    }
    // Removed before it runs: the callback may ask for the next video, and an answer it causes
    // cannot reach it again.
    Callback callback = std::move(it->callback);
    open_.erase(it);
    callback(isSuccess, channel);
    return true;
}

void RewardVideoRequests::Cancel(uint64_t id) {
    auto it =
        std::find_if(open_.begin(), open_.end(), [id](const Request& r) { return r.id == id; });
    // An answered request has already left the list, so a handle dropped after its answer ends
    // here without a log line.
    if (it == open_.end()) return;
    engine::log().info("GameShowRewardVideoAd - withdrawn: \"{}\"", it->channel);
    open_.erase(it);
}

bool RewardVideoRequests::IsOpen(uint64_t id) const {
    return std::any_of(open_.begin(), open_.end(), [id](const Request& r) { return r.id == id; });
}

bool RewardVideoRequests::IsWaiting(const std::string& channel) const {
    return std::any_of(open_.begin(), open_.end(),
                       [&](const Request& r) { return r.channel == channel; });
}

}  // namespace lumo
