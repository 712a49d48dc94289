#pragma once
// A host transport for tests: records every call and lets the test answer the calls that wait
// for a result. Answers run on the thread that gives them.

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sdk/base/HostTransport.h"

namespace lumo {

class RecordingHostTransport final : public HostTransport {
  public:
    struct Call {
        std::string method;
        std::vector<HostArg> args;
        std::optional<int64_t> id;  ///< set for calls that wait for a result
    };

    void call(const std::string& method, const std::vector<HostArg>& args) override;
    void callForResult(const std::string& method, const std::vector<HostArg>& args,
                       ResultHandler onResult) override;

    /// Every call so far, in call order.
    std::vector<Call> calls() const;
    /// Every call so far as the protocol line it would be on standard output.
    std::vector<std::string> lines() const;
    /// The method names of the calls so far.
    std::vector<std::string> methods() const;
    /// Ids of the calls still waiting for their result, in call order.
    std::vector<int64_t> pendingIds() const;
    /// Completes the waiting call `id` with `result` on this thread; false when none waits.
    bool answer(int64_t id, std::optional<std::string> result);
    /// Forgets the recorded calls (waiting calls stay).
    void clearCalls();

  private:
    mutable std::mutex mutex_;
    std::vector<Call> calls_;
    std::map<int64_t, ResultHandler> pending_;
    int64_t nextId_ = 1;
};

}  // namespace lumo
