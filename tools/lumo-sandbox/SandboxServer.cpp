#include "tools/lumo-sandbox/SandboxServer.h"

#include "engine/core/Log.h"

#include <chrono>

namespace lumo::sandbox {
namespace {

constexpr const char* kJson = "application/json";

void writeError(httplib::Response& response, int status, const char* error, const char* message) {
    engine::Json body = engine::Json::object();
    body["error"] = error;
    body["message"] = message;
    response.status = status;
    response.set_content(engine::toCompactJson(body), kJson);
}

}  // namespace

SandboxServer::SandboxServer(RewardService::Options options, bool quiet)
    : service_(std::move(options)), quiet_(quiet) {
    const httplib::Server::Handler handler = [this](const httplib::Request& request,
                                                    httplib::Response& response) {
        Serve(request, response);
    };
    // Every method reaches the service, which answers a wrong one with 405.
    http_.Get(".*", handler);
    http_.Post(".*", handler);
    http_.Put(".*", handler);
    http_.Patch(".*", handler);
    http_.Delete(".*", handler);
    http_.set_payload_max_length(kMaxBodyBytes);
    // Stopping waits for idle keep-alive connections to time out; keep that short.
    http_.set_keep_alive_timeout(1);
    // Headers and body go out in separate writes; without this, Nagle's algorithm meets the
    // peer's delayed acknowledgement and every keep-alive answer waits tens of milliseconds.
    http_.set_tcp_nodelay(true);
    // Failures that httplib answers itself (body too large, unparsable request line) also get
    // a JSON body; answers of Serve already have one.
    http_.set_error_handler(
        httplib::Server::Handler([](const httplib::Request&, httplib::Response& response) {
            if (!response.body.empty()) return;
            if (response.status == 413)
                writeError(response, 413, "payload_too_large", "the body exceeds 64 KiB");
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
    if (port == 0) return http_.bind_to_any_port("127.0.0.1");
    return http_.bind_to_port("127.0.0.1", port) ? port : -1;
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

void SandboxServer::Serve(const httplib::Request& request, httplib::Response& response) {
    SandboxRequest in;
    in.method = request.method;
    in.path = request.path;
    in.authorization = request.get_header_value("Authorization");
    in.contentType = request.get_header_value("Content-Type");
    if (const size_t mark = request.target.find('?'); mark != std::string::npos)
        in.query = request.target.substr(mark + 1);
    in.body = request.body;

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
