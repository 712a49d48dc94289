#include "tools/lumo-sandbox/SandboxServer.h"

#include "engine/core/Log.h"
#include "engine/formats/PercentEncoding.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/socket_base.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/http/field.hpp>

#include <algorithm>
#include <vector>

namespace lumo::sandbox {
namespace {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using tcp = asio::ip::tcp;

constexpr const char* kJson = "application/json";

HttpConnection::Response jsonResponse(unsigned status, const engine::Json& body) {
    HttpConnection::Response response{static_cast<http::status>(status), 11};
    response.set(http::field::content_type, kJson);
    response.body() = engine::toCompactJson(body);
    return response;
}

HttpConnection::Response errorResponse(unsigned status, const char* error,
                                       const std::string& message) {
    engine::Json body = engine::Json::object();
    body["error"] = error;
    body["message"] = message;
    return jsonResponse(status, body);
}

}  // namespace

// One loop per thread, each connection on one of them: a connection's work never hops from
// thread to thread, and needs no strand.
struct SandboxServer::Transport {
    explicit Transport(size_t threads) : loops(MakeLoops(threads)) {
        // Loops without a connection yet keep running until Stop.
        for (auto& loop : loops) busy.push_back(asio::make_work_guard(*loop));
    }

    static std::vector<std::unique_ptr<asio::io_context>> MakeLoops(size_t threads) {
        std::vector<std::unique_ptr<asio::io_context>> made;
        for (size_t i = 0; i < std::max<size_t>(1, threads); ++i)
            made.push_back(std::make_unique<asio::io_context>(1));
        return made;
    }

    asio::io_context& NextLoop() { return *loops[next++ % loops.size()]; }

    std::vector<std::unique_ptr<asio::io_context>> loops;
    std::vector<asio::executor_work_guard<asio::io_context::executor_type>> busy;
    size_t next = 0;
    tcp::acceptor acceptor{*loops.front()};
    // Waits before accepting again when accepting failed (out of file descriptors, say).
    asio::steady_timer retry{*loops.front()};
};

size_t ServerLimits::DefaultThreads() {
    return std::clamp<size_t>(std::thread::hardware_concurrency(), 2, 8);
}

SandboxServer::SandboxServer(RewardService::Options options, bool quiet, Limits limits)
    : service_(std::move(options)),
      quiet_(quiet),
      limits_(limits),
      transport_(std::make_unique<Transport>(limits.threads)) {
    connectionLimits_.idle = limits.idleTimeout;
    connectionLimits_.header = limits.headerDeadline;
    connectionLimits_.body = limits.bodyDeadline;
    connectionLimits_.maxBodyBytes = kMaxBodyBytes;
    serve_ = [this](const HttpConnection::Request& request) { return Serve(request); };
    refuse_ = [](unsigned status, const char* error, const std::string& message) {
        return errorResponse(status, error, message);
    };
}

SandboxServer::~SandboxServer() {
    Stop();
}

int SandboxServer::Bind(int port) {
    bindError_.clear();
    const std::string where = "127.0.0.1:" + std::to_string(port);
    tcp::acceptor& acceptor = transport_->acceptor;
    boost::system::error_code ec;
    const tcp::endpoint endpoint(asio::ip::make_address_v4("127.0.0.1"),
                                 static_cast<unsigned short>(port));
    acceptor.open(endpoint.protocol(), ec);
    // SO_REUSEADDR alone: a restart may bind while old connections linger in TIME_WAIT, but a
    // port another process listens on stays refused (SO_REUSEPORT would share it).
    if (!ec) acceptor.set_option(asio::socket_base::reuse_address(true), ec);
    if (!ec) acceptor.bind(endpoint, ec);
    if (!ec) acceptor.listen(kListenBacklog, ec);
    if (ec) {
        bindError_ = ec == asio::error::address_in_use
                         ? where + " is already in use (is another lumo-sandbox running there?)"
                         : "cannot listen on " + where + ": " + ec.message();
        boost::system::error_code ignored;
        acceptor.close(ignored);
        return -1;
    }
    const int bound = acceptor.local_endpoint(ec).port();
    Accept();
    return ec ? -1 : bound;
}

void SandboxServer::Accept() {
    Transport& t = *transport_;
    t.acceptor.async_accept(t.NextLoop(), [this](boost::system::error_code ec, tcp::socket socket) {
        if (ec == asio::error::operation_aborted) return;
        if (ec) {
            engine::log().warn("lumo-sandbox: accepting a connection failed: {}", ec.message());
            transport_->retry.expires_after(std::chrono::milliseconds(50));
            transport_->retry.async_wait([this](boost::system::error_code error) {
                if (!error) Accept();
            });
            return;
        }
        // Headers and body go out in one write, but a client's own writes may not: without
        // this, Nagle's algorithm meets delayed acknowledgements.
        boost::system::error_code ignored;
        socket.set_option(tcp::no_delay(true), ignored);
        std::make_shared<HttpConnection>(std::move(socket), connectionLimits_, serve_, refuse_)
            ->Start();
        Accept();
    });
}

bool SandboxServer::Listen() {
    if (!transport_->acceptor.is_open()) return false;
    std::vector<std::thread> helpers;
    for (size_t i = 1; i < transport_->loops.size(); ++i)
        helpers.emplace_back([this, i] { transport_->loops[i]->run(); });
    transport_->loops.front()->run();
    for (std::thread& helper : helpers) helper.join();
    return true;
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
    // A stopped loop stays stopped: a Listen that starts later returns at once.
    for (auto& loop : transport_->loops) loop->stop();
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

HttpConnection::Response SandboxServer::Serve(const HttpConnection::Request& request) {
    SandboxRequest in;
    in.method = std::string(request.method_string());
    const std::string target(request.target());
    const size_t mark = target.find('?');
    const std::string rawPath = target.substr(0, mark);
    // The path as its percent-encoding spells it ('+' is itself in a path); a broken one stays
    // as sent and finds no endpoint.
    std::string plusKept;
    for (char c : rawPath) plusKept += c == '+' ? std::string("%2B") : std::string(1, c);
    in.path = engine::percentDecode(plusKept).value_or(rawPath);
    if (mark != std::string::npos) in.query = target.substr(mark + 1);
    in.authorization = std::string(request[http::field::authorization]);
    in.contentType = std::string(request[http::field::content_type]);
    in.body = request.body();

    const SandboxReply reply = service_.Handle(in);
    HttpConnection::Response response =
        jsonResponse(static_cast<unsigned>(reply.status), reply.body);
    if (reply.challenge)
        response.set(http::field::www_authenticate, "Basic realm=\"lumo-sandbox\"");

    // The path only: the query of a GET carries the token and the mac.
    if (reply.status >= 500)
        engine::log().error("{} {} -> {}: {}", in.method, rawPath, reply.status, reply.reason);
    else if (!quiet_)
        engine::log().info("{} {} -> {}{}{}", in.method, rawPath, reply.status,
                           reply.reason.empty() ? "" : ": ", reply.reason);
    return response;
}

}  // namespace lumo::sandbox
