#pragma once
// The sandbox reward server on HTTP: cpp-httplib bound to 127.0.0.1, answering every request
// through a RewardService.

#include "tools/lumo-sandbox/RewardService.h"

#include <httplib.h>

#include <atomic>
#include <thread>

namespace lumo::sandbox {

class SandboxServer {
  public:
    /// Largest accepted request body.
    static constexpr size_t kMaxBodyBytes = 64 * 1024;

    /// Builds the service (throws like RewardService); `quiet` drops the per-request log lines.
    explicit SandboxServer(RewardService::Options options, bool quiet = false);
    /// Stops serving first.
    ~SandboxServer();
    SandboxServer(const SandboxServer&) = delete;
    SandboxServer& operator=(const SandboxServer&) = delete;

    /// Binds 127.0.0.1:`port` (0 picks a free port); the bound port, or -1 when binding failed.
    int Bind(int port);
    /// Serves the bound socket until Stop(); false when serving failed.
    bool Listen();
    /// Bind and Listen on a background thread; the bound port, or -1 when binding failed.
    int Start(int port);
    /// Ends Listen (on whichever thread it runs) and joins the background thread. Any thread
    /// may call it, any number of times.
    void Stop();

  private:
    void Serve(const httplib::Request& request, httplib::Response& response);

    RewardService service_;
    bool quiet_;
    httplib::Server http_;
    std::thread thread_;
    std::atomic<bool> listening_{false};
    std::atomic<bool> stopRequested_{false};
};

}  // namespace lumo::sandbox
