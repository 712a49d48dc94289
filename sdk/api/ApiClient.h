#pragma once
// A client of the reward server bound to one base URL and one pair of basic-authentication
// credentials. It keeps no connection of its own: requests go through the engine's shared
// HTTP client, which verifies TLS and completes on the main thread.

#include <functional>
#include <string>

#include "engine/net/HttpClient.h"
#include "sdk/api/ApiRequest.h"
#include "sdk/api/ApiResponse.h"

namespace lumo {

/// The continuation of a request; runs once on the main thread. May be empty (not awaited).
using ApiCallback = std::function<void(const ApiResponse&)>;

enum class ApiMethod { Get, Post };

class ApiClient {
  public:
    static constexpr long kConnectTimeoutMs = 30000;
    static constexpr long kTotalTimeoutMs = 60000;
    static constexpr const char* kFormContentType = "application/x-www-form-urlencoded";

    ApiClient(std::string baseUrl, std::string username, std::string password);

    /// The base URL, one "/" and `uri`: slashes at the end of the base and at the start of
    /// `uri` are dropped first, so "/a" and "a" give the same URL.
    std::string UrlFor(const std::string& uri) const;
    /// "Basic " and the Base64 of "username:password".
    std::string AuthorizationHeader() const;
    /// The engine request for `request`: GET with the parameters as query string, or POST with
    /// them as form body; the Authorization header on both; no retry, fixed time-outs.
    engine::HttpRequest Build(ApiMethod method, const ApiRequest& request) const;
    /// Sends `request`; `done` later gets the status and body (an empty body when no answer
    /// came). Never calls `done` from inside Send. Main thread only.
    void Send(ApiMethod method, const ApiRequest& request, ApiCallback done) const;

    /// Hands `done` an empty response on a later frame, as if no answer had come. Main thread.
    static void PostNoAnswer(ApiCallback done);

  private:
    std::string baseUrl_;
    std::string username_;
    std::string password_;
};

}  // namespace lumo
