#pragma once
// HTTP client on libcurl. One worker thread runs every transfer, concurrently; each completion
// is posted to the main thread through the PostQueue. TLS peers and host names are always
// verified against the system's CA certificates, and redirects are never followed.

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class PostQueue;

/// One request. `body` is sent for POST; `contentType`, when non-empty, becomes Content-Type.
struct HttpRequest {
    std::string method = "GET";  // "GET" or "POST"
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::string contentType;
    std::string basicAuthUser, basicAuthPassword;
    bool useBasicAuth = false;
    long connectTimeoutMs = 30000;
    long totalTimeoutMs = 60000;
    size_t maxResponseBytes = 8 * 1024 * 1024;
};

/// The outcome of a request. With no answer (no connection, DNS, TLS, time-out, response too
/// large) `status` is 0, `body` empty and `error` says why.
struct HttpResponse {
    int status = 0;
    std::string body;
    std::string error;
    bool received() const { return status != 0; }
};

class HttpClient {
  public:
    /// Starts the worker. `queue` receives the completions and must outlive the client.
    explicit HttpClient(PostQueue& queue);
    /// Same as shutdown().
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// Starts `request`; `onDone` later runs once with the response, on the thread that drains
    /// the queue. Never calls `onDone` from inside send(). Ignored after shutdown().
    void send(HttpRequest request, std::function<void(HttpResponse)> onDone);

    /// Requests sent whose callback has not run yet.
    size_t inFlight() const;

    /// Stops the worker and drops every unfinished request; from then on no callback of this
    /// client runs, even one already posted to the queue. Idempotent. Main thread only.
    void shutdown();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
