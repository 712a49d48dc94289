#pragma once
// cpp-httplib's server with the connection handling a shared development server needs:
// - every request has a total deadline for its request line, headers and body, so a client that
//   trickles a byte at a time (each within the per-read time-out) cannot hold a worker for as
//   long as it likes;
// - a keep-alive connection serves up to kMaxRequestsPerConnection requests, not five;
// - sockets are waited on with poll(), which has no FD_SETSIZE limit;
// - the listening socket is never shared with another process (no SO_REUSEPORT) and has a
//   backlog for bursts of hundreds of connections.

#include <httplib.h>

#include <chrono>
#include <string>

namespace lumo::sandbox {

class DeadlineHttpServer : public httplib::Server {
  public:
    static constexpr int kListenBacklog = 1024;
    static constexpr size_t kMaxRequestsPerConnection = 100000;

    /// `requestDeadline`: from a request's first byte to the end of its body. `workers`: the
    /// connections served at once (more wait, accepted, in line).
    DeadlineHttpServer(std::chrono::milliseconds requestDeadline, size_t workers);

    /// Binds `host`:`port` (0 picks a free port) and listens; the bound port, or -1 with
    /// `error` saying why.
    int BindAndListen(const std::string& host, int port, std::string& error);

    /// The answer to a request whose deadline passed, as a complete JSON text.
    void SetTimeoutBody(std::string json) { timeoutBody_ = std::move(json); }

    /// True while this thread serves a request whose deadline has passed; the error handler
    /// turns the answer into 408 then.
    static bool DeadlinePassedOnThisThread();

  private:
    bool process_and_close_socket(socket_t sock) override;

    std::chrono::milliseconds requestDeadline_;
    std::string timeoutBody_ = "{}";
};

}  // namespace lumo::sandbox
