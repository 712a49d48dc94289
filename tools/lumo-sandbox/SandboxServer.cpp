#include "tools/lumo-sandbox/SandboxServer.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <chrono>

namespace lumo::sandbox {
namespace {

constexpr const char* kJson = "application/json";

std::string errorJson(const char* error, const std::string& message) {
    engine::Json body = engine::Json::object();
    body["error"] = error;
    body["message"] = message;
    return engine::toCompactJson(body);
}

void writeError(httplib::Response& response, int status, const char* error,
                const std::string& message) {
    response.status = status;
    response.set_content(errorJson(error, message), kJson);
}

}  // namespace

size_t ServerLimits::DefaultWorkers() {
    return std::max<size_t>(64, 4 * static_cast<size_t>(std::thread::hardware_concurrency()));
}

SandboxServer::SandboxServer(RewardService::Options options, bool quiet, Limits limits)
    : service_(std::move(options)),
      quiet_(quiet),
      limits_(limits),
      http_(limits.requestDeadline, limits.workers) {
    // Bodies go through a content reader: httplib would otherwise refuse any form body above
    // 8 KiB on its own, whatever the payload limit says.
    const httplib::Server::HandlerWithContentReader withBody =
        [this](const httplib::Request& request, httplib::Response& response,
               const httplib::ContentReader& content) { Serve(request, response, &content); };
    const httplib::Server::Handler withoutBody = [this](const httplib::Request& request,
                                                        httplib::Response& response) {
        Serve(request, response, nullptr);
    };
    // Every method reaches the service, which answers a wrong one with 405.
    http_.Get(".*", withoutBody);
    http_.Post(".*", withBody);
    http_.Put(".*", withBody);
    http_.Patch(".*", withBody);
    http_.Delete(".*", withBody);
    http_.set_payload_max_length(kMaxBodyBytes);
    // Stopping waits for idle keep-alive connections to time out; keep that short.
    http_.set_keep_alive_timeout(1);
    // Headers and body go out in separate writes; without this, Nagle's algorithm meets the
    // peer's delayed acknowledgement and every keep-alive answer waits tens of milliseconds.
    http_.set_tcp_nodelay(true);
    const std::string timeoutMessage = "the request line, headers and body must arrive within " +
                                       std::to_string(limits.requestDeadline.count()) + " ms";
    http_.SetTimeoutBody(errorJson("request_timeout", timeoutMessage));
    // Failures that httplib answers itself (body too large, unparsable request line, a request
    // past its deadline) also get a JSON body; answers of Serve already have one.
    http_.set_error_handler(httplib::Server::Handler([timeoutMessage](const httplib::Request&,
                                                                      httplib::Response& response) {
        if (DeadlineHttpServer::DeadlinePassedOnThisThread()) {
            writeError(response, 408, "request_timeout", timeoutMessage);
            return;
        }
        if (!response.body.empty()) return;
        if (response.status == 413)
            writeError(response, 413, "payload_too_large",
                       "the body exceeds the limit of " + std::to_string(kMaxBodyBytes) + " bytes");
        else if (response.status == 404)
            writeError(response, 404, "not_found", "no such endpoint");
        else if (response.status >= 500)
            writeError(response, response.status, "internal", "internal error");
        else
            writeError(response, response.status, "bad_request", "malformed request");
    }));
    http_.set_exception_handler(
        [](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
            writeError(response, 500, "internal", "internal error");
        });
}

SandboxServer::~SandboxServer() {
    Stop();
}

int SandboxServer::Bind(int port) {
    bindError_.clear();
    return http_.BindAndListen("127.0.0.1", port, bindError_);
}

bool SandboxServer::Listen() {
    // Paired with Stop(): whichever of the two flags is stored second sees the other one.
    listening_ = true;
    if (stopRequested_) {
        listening_ = false;
        return true;
    }
    const bool ok = http_.listen_after_bind();
    listening_ = false;
    return ok;
}

int SandboxServer::Start(int port) {
    const int bound = Bind(port);
    if (bound < 0) return -1;
    thread_ = std::thread([this] {
        if (!Listen()) engine::log().error("lumo-sandbox: serving stopped on an error");
    });
    return bound;
}

void SandboxServer::Stop() {
    stopRequested_ = true;
    if (listening_) {
        // httplib ignores stop() until its accept loop runs; that takes moments at most.
        for (int i = 0; i < 2000 && listening_ && !http_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        http_.stop();
    }
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

void SandboxServer::Serve(const httplib::Request& request, httplib::Response& response,
                          const httplib::ContentReader* content) {
    SandboxRequest in;
    in.method = request.method;
    in.path = request.path;
    in.authorization = request.get_header_value("Authorization");
    in.contentType = request.get_header_value("Content-Type");
    if (const size_t mark = request.target.find('?'); mark != std::string::npos)
        in.query = request.target.substr(mark + 1);
    if (content) {
        // A multipart body is read and dropped: the service refuses its content type.
        const bool read = request.is_multipart_form_data()
                              ? (*content)([](const httplib::MultipartFormData&) { return true; },
                                           [](const char*, size_t) { return true; })
                              : (*content)([&](const char* data, size_t length) {
                                    in.body.append(data, length);
                                    return true;
                                });
        // Too large, broken or past the deadline: httplib has set the status and the error
        // handler words the answer.
        if (!read) return;
    }

    const SandboxReply reply = service_.Handle(in);
    response.status = reply.status;
    if (reply.challenge) response.set_header("WWW-Authenticate", "Basic realm=\"lumo-sandbox\"");
    response.set_content(engine::toCompactJson(reply.body), kJson);

    // The path only: the query of a GET carries the token and the mac.
    if (reply.status >= 500)
        engine::log().error("{} {} -> {}: {}", request.method, request.path, reply.status,
                            reply.reason);
    else if (!quiet_)
        engine::log().info("{} {} -> {}{}{}", request.method, request.path, reply.status,
                           reply.reason.empty() ? "" : ": ", reply.reason);
}

}  // namespace lumo::sandbox
