#pragma once
// What a reward-server request hands back to its caller.

#include <string>

namespace lumo {

/// The HTTP status and body of one response, unchanged. An empty body means no answer arrived
/// (no connection, time-out, TLS failure, no deployment settings); callers treat it as a failed
/// request and look at the status only for diagnostics.
struct ApiResponse {
    int status = 0;
    std::string body;

    /// True when a body arrived; the only success test callers need.
    bool answered() const { return !body.empty(); }
};

}  // namespace lumo
