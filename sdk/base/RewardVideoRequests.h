#pragma once
// The rewarded-video requests waiting for the host's answer: at most one per channel. The host's
// answer names only the channel, so the channel is what matches an answer to its request; the
// first answer settles the request and removes it, and an answer that matches none (repeated,
// late, withdrawn or for another channel) is logged and ignored. A request still open can never
// be replaced: a second request on its channel is refused.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace lumo {

class RewardVideoRequests {
  public:
    /// Run once with the answer of the request (isSuccess 1 is a success).
    using Callback = std::function<void(int isSuccess, const std::string& channel)>;

    /// Opens a request on `channel`; its id, or 0 (logged) when one is open there already.
    uint64_t Open(const std::string& channel, Callback callback);
    /// Settles the open request of `channel` and runs its callback; false (logged) when none is
    /// open there.
    bool Answer(int isSuccess, const std::string& channel);
    /// Withdraws the request `id` if it is still open; its callback never runs.
    void Cancel(uint64_t id);
    /// True while the request `id` waits for its answer.
    bool IsOpen(uint64_t id) const;
    /// True while a request on `channel` waits for its answer.
    bool IsWaiting(const std::string& channel) const;

  private:
    struct Request {
        uint64_t id = 0;
        std::string channel;
        Callback callback;
    };
    // Few at a time (one per channel), so a list is enough.
    std::vector<Request> open_;
    uint64_t nextId_ = 1;
};

}  // namespace lumo
