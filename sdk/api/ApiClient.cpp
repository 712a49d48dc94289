/*
 * Turns an ApiRequest into an engine HTTP request and hands the outcome back as an ApiResponse.
 * Send builds the request through Build, which takes the address from UrlFor and the credentials
 * from AuthorizationHeader. The client's own state is fixed at construction, and failures reach
 * the callback as a response with an empty body instead of a separate error.
 */
#include "sdk/api/ApiClient.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/formats/Crypto.h"

#include <utility>

namespace lumo {
namespace {

const char* methodName(ApiMethod method) {
    return method == ApiMethod::Get ? "GET" : "POST";
}

}  // namespace

ApiClient::ApiClient(std::string baseUrl, std::string username, std::string password)
    : baseUrl_(std::move(baseUrl)),
      username_(std::move(username)),
      password_(std::move(password)) {}

std::string ApiClient::UrlFor(const std::string& uri) const {
    std::string url = baseUrl_;
    while (!url.empty() && url.back() == '/') url.pop_back();
    // Base "base//" with "/v1/user" gives "base/v1/user"; a uri that is empty or only slashes
    // gives "base/".
    const size_t start = uri.find_first_not_of('/');
    url += '/';
    if (start != std::string::npos) url.append(uri, start, std::string::npos);
    return url;
}

std::string ApiClient::AuthorizationHeader() const {
    // Basic authentication splits at the first colon, so the username must not contain one.
    return "Basic " + engine::base64Encode(username_ + ":" + password_);
}

engine::HttpRequest ApiClient::Build(ApiMethod method, const ApiRequest& request) const {
    engine::HttpRequest http;
    http.method = methodName(method);
    http.url = UrlFor(request.uri);
    http.headers.emplace_back("Authorization", AuthorizationHeader());
    http.connectTimeoutMs = kConnectTimeoutMs;
    http.totalTimeoutMs = kTotalTimeoutMs;
    if (method == ApiMethod::Get) {
        const std::string query = request.EncodedParameters();
        // Without parameters no bare "?" is left at the end of the URL.
        if (!query.empty()) http.url += "?" + query;
    } else {
        http.body = request.EncodedParameters();
        http.contentType = kFormContentType;
    }
    return http;
}

void ApiClient::Send(ApiMethod method, const ApiRequest& request, ApiCallback done) const {
    engine::Engine* engine = engine::Engine::current();
    if (!engine) {
        engine::log().error("LumoAppApi: no engine running; {} {} not sent", methodName(method),
                            request.uri);
        // With no engine there is nothing to deliver an answer later, so the callback is dropped
        // uncalled.
        return;
    }
    // The log names the path only: the query string carries the token and the signature.
    std::string what = std::string(methodName(method)) + " " + request.uri;
    engine->http().send(Build(method, request), [what = std::move(what), done = std::move(done)](
                                                    engine::HttpResponse response) {
        // A missing answer is only logged here; the callback below still runs, and its caller sees
        // the empty body.
        if (!response.received())
            engine::log().warn("LumoAppApi: {}: no answer ({})", what, response.error);
        if (done) done(ApiResponse{response.status, std::move(response.body)});
    });
}

void ApiClient::PostNoAnswer(ApiCallback done) {
    engine::Engine* engine = engine::Engine::current();
    if (!engine || !done) return;
    // Posted instead of called directly, so the caller's code finishes before its continuation
    // runs, just as with a real request.
    engine->post([done = std::move(done)] { done(ApiResponse{}); });
}

}  // namespace lumo
