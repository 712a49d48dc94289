#pragma once
// The sandbox reward server on HTTP: cpp-httplib bound to 127.0.0.1, answering every request
// through a RewardService.

#include "tools/lumo-sandbox/DeadlineHttpServer.h"
#include "tools/lumo-sandbox/RewardService.h"

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

namespace lumo::sandbox {

/// How the server treats its connections.
struct ServerLimits {
    /// Time from a request's first byte to the end of its body; a request still arriving then
    /// is answered 408 and its connection closed.
    std::chrono::milliseconds requestDeadline{10000};
    /// Connections served at once; more wait in line, accepted. Enough that a handful of slow
    /// clients leave room for everyone else.
    size_t workers = DefaultWorkers();

    static size_t DefaultWorkers();
};

class SandboxServer {
  public:
    using Limits = ServerLimits;

    /// Largest accepted request body.
    static constexpr size_t kMaxBodyBytes = 64 * 1024;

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
    /// may call it, any number of times.
    void Stop();

  private:
    void Serve(const httplib::Request& request, httplib::Response& response,
               const httplib::ContentReader* content);

    RewardService service_;
    bool quiet_;
    Limits limits_;
    DeadlineHttpServer http_;
    std::string bindError_;
    std::thread thread_;
    std::atomic<bool> listening_{false};
    std::atomic<bool> stopRequested_{false};
};

}  // namespace lumo::sandbox
