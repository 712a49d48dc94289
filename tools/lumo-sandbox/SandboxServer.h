#pragma once
// The sandbox reward server on HTTP: an event loop (Boost.Asio and Beast) bound to 127.0.0.1,
// answering every request through a RewardService. Connections cost no thread: a few threads
// run the loop, and each connection has deadlines of its own (HttpConnection.h), so a thousand
// slow or idle clients do not hold up a signed request.

#include "tools/lumo-sandbox/HttpConnection.h"
#include "tools/lumo-sandbox/RewardService.h"

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>

namespace lumo::sandbox {

/// How the server treats its connections.
struct ServerLimits {
    /// From the end of an answer to the next request's first byte on a keep-alive connection.
    std::chrono::milliseconds idleTimeout{5000};
    /// From a request's first byte to the end of its headers; a request still arriving then is
    /// answered 408 and its connection closed.
    std::chrono::milliseconds headerDeadline{10000};
    /// From the end of the headers to the end of the body; the same then.
    std::chrono::milliseconds bodyDeadline{10000};
    /// Threads that run the event loop (and the ledger's work, one transaction at a time).
    std::size_t threads = DefaultThreads();

    static std::size_t DefaultThreads();
};

class SandboxServer {
  public:
    using Limits = ServerLimits;

    /// Largest accepted request body.
    static constexpr std::size_t kMaxBodyBytes = 64 * 1024;
    static constexpr int kListenBacklog = 1024;

    /// Builds the service (throws like RewardService); `quiet` drops the per-request log lines.
    explicit SandboxServer(RewardService::Options options, bool quiet = false, Limits limits = {});
    /// Stops serving first.
    ~SandboxServer();
    SandboxServer(const SandboxServer&) = delete;
    SandboxServer& operator=(const SandboxServer&) = delete;

    /// Binds 127.0.0.1:`port` (0 picks a free port); the bound port, or -1 when binding failed
    /// (BindError says why). A port another process listens on is never shared.
    int Bind(int port);
    /// Why the last Bind failed.
    const std::string& BindError() const { return bindError_; }
    /// Serves the bound socket until Stop(); false when serving failed.
    bool Listen();
    /// Bind and Listen on a background thread; the bound port, or -1 when binding failed.
    int Start(int port);
    /// Ends Listen (on whichever thread it runs) and joins the background thread. Any thread
    /// may call it, any number of times, also before Listen.
    void Stop();

  private:
    struct Transport;

    HttpConnection::Response Serve(const HttpConnection::Request& request);
    void Accept();

    RewardService service_;
    bool quiet_;
    Limits limits_;
    ConnectionLimits connectionLimits_;
    HttpConnection::Serve serve_;
    HttpConnection::Refuse refuse_;
    std::string bindError_;
    // After the callbacks: connections still held by the loop refer to them.
    std::unique_ptr<Transport> transport_;
    std::thread thread_;
};

}  // namespace lumo::sandbox
