#pragma once
// A small HTTP fault proxy on loopback, started by a test in front of lumo-sandbox: every request
// is forwarded byte for byte (so its signature still holds) unless the fault plan picks it. A
// fault names a part of the request path and which matching requests it hits (`skip` matching
// requests pass first, then `count` are hit):
//
//   lumo::test::FaultProxy proxy(sandbox.port());
//   proxy.Add({"ad/receive_screen_reward", FaultProxy::Kind::Status500, 0, 1});
//   ... run lumo --deployment proxy.deploymentPath() ...
//   EXPECT_EQ(proxy.Hits(0), 1);   // the fault was met, so the case tested something
//
// Kinds: a 500 or a 401 with a JSON error body (the sandbox never sees the request), a
// connection dropped before the request reaches the sandbox, and one dropped after the sandbox
// answered (the server changed its ledger, the game never hears of it), and one held open
// unanswered until Clear() (a request in flight when the game is killed; the sandbox never sees
// it).

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/SandboxProcess.h"

namespace lumo::test {

class FaultProxy {
  public:
    enum class Kind { Status500, Status401, DropBefore, DropAfter, Hang };
    struct Fault {
        std::string pathPart;  ///< hits requests whose target contains this
        Kind kind = Kind::Status500;
        int skip = 0;   ///< matching requests that pass before the first hit
        int count = 1;  ///< matching requests hit after those
    };
    struct Seen {
        std::string method;
        std::string target;
        std::string outcome;  ///< "forwarded", "500", "401", "drop-before", "drop-after"
    };

    /// Listens on an ephemeral port of 127.0.0.1 and forwards to 127.0.0.1:`upstreamPort`.
    explicit FaultProxy(int upstreamPort) : upstream_(upstreamPort) {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        const int on = 1;
        ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(listen_, 64) != 0)
            return;
        socklen_t size = sizeof addr;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &size);
        port_ = ntohs(addr.sin_port);
        std::string pattern =
            (std::filesystem::temp_directory_path() / "lumo-fault-proxy-XXXXXX").string();
        if (::mkdtemp(pattern.data())) {
            dir_ = pattern;
            deploymentPath_ = (dir_ / "deployment.json").string();
            std::ofstream(deploymentPath_) << SandboxProcess::DeploymentJson(port_).dump();
        }
        acceptor_ = std::thread([this] { AcceptLoop(); });
    }
    ~FaultProxy() {
        stop_ = true;
        if (acceptor_.joinable()) acceptor_.join();
        std::vector<std::thread> workers;
        {
            std::lock_guard lock(mutex_);
            workers.swap(workers_);
        }
        for (auto& w : workers)
            if (w.joinable()) w.join();
        ::close(listen_);
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    FaultProxy(const FaultProxy&) = delete;
    FaultProxy& operator=(const FaultProxy&) = delete;

    bool running() const { return port_ > 0 && !deploymentPath_.empty(); }
    int port() const { return port_; }
    /// Deployment settings with every base URL at the proxy.
    const std::string& deploymentPath() const { return deploymentPath_; }

    /// Adds a fault to the plan; answers its index for Hits().
    int Add(Fault fault) {
        std::lock_guard lock(mutex_);
        faults_.push_back({std::move(fault), 0, 0});
        return static_cast<int>(faults_.size()) - 1;
    }
    /// Removes every fault: from now on everything is forwarded.
    void Clear() {
        std::lock_guard lock(mutex_);
        faults_.clear();
        ++generation_;  // held requests end, unanswered
    }
    /// Requests fault `index` has hit so far.
    int Hits(int index) const {
        std::lock_guard lock(mutex_);
        return index >= 0 && index < static_cast<int>(faults_.size()) ? faults_[index].hits : 0;
    }
    /// Every request seen, in order of arrival (a held one as it is held).
    std::vector<Seen> Requests() const {
        std::lock_guard lock(mutex_);
        return seen_;
    }
    std::string RequestsText() const {
        std::string text;
        // The path only: the query holds the device's token and signature.
        for (const Seen& s : Requests())
            text +=
                s.method + " " + s.target.substr(0, s.target.find('?')) + " -> " + s.outcome + "\n";
        return text;
    }

  private:
    struct Planned {
        Fault fault;
        int matched = 0;
        int hits = 0;
    };

    void AcceptLoop() {
        while (!stop_) {
            pollfd p{listen_, POLLIN, 0};
            if (::poll(&p, 1, 50) != 1) continue;
            const int client = ::accept(listen_, nullptr, nullptr);
            if (client < 0) continue;
            std::lock_guard lock(mutex_);
            workers_.emplace_back([this, client] {
                Serve(client);
                ::close(client);
            });
        }
    }

    // Reads until `text` holds a whole request head and body; false on end, error or stop.
    bool ReadRequest(int fd, std::string& text, size_t& headEnd, size_t& total) {
        for (;;) {
            headEnd = text.find("\r\n\r\n");
            if (headEnd != std::string::npos) {
                total = headEnd + 4 + ContentLength(text.substr(0, headEnd));
                if (text.size() >= total) return true;
            }
            if (!ReadSome(fd, text)) return false;
        }
    }
    bool ReadSome(int fd, std::string& text) {
        while (!stop_) {
            pollfd p{fd, POLLIN, 0};
            const int ready = ::poll(&p, 1, 50);
            if (ready == 0) continue;
            if (ready < 0 && errno == EINTR) continue;
            if (ready < 0) return false;
            char buffer[8192];
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            text.append(buffer, static_cast<size_t>(n));
            return true;
        }
        return false;
    }
    static size_t ContentLength(const std::string& head) {
        std::string lower = head;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const size_t at = lower.find("\r\ncontent-length:");
        return at == std::string::npos ? 0 : std::strtoul(head.c_str() + at + 17, nullptr, 10);
    }
    static bool SendAll(int fd, const std::string& text) {
        size_t sent = 0;
        while (sent < text.size()) {
            const ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            sent += static_cast<size_t>(n);
        }
        return true;
    }
    static std::string JsonAnswer(int status, const char* reason, const std::string& body) {
        return "HTTP/1.1 " + std::to_string(status) + " " + reason +
               "\r\nContent-Type: application/json\r\nContent-Length: " +
               std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    }

    // Which fault this request meets, or -1.
    int Pick(const std::string& target) {
        std::lock_guard lock(mutex_);
        for (size_t i = 0; i < faults_.size(); ++i) {
            Planned& p = faults_[i];
            if (target.find(p.fault.pathPart) == std::string::npos) continue;
            const int n = p.matched++;
            if (n >= p.fault.skip && n < p.fault.skip + p.fault.count) {
                ++p.hits;
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // One request per connection: the upstream is asked to close after its answer, and so is
    // the game (a keep-alive client opens a new connection for its next request).
    void Serve(int client) {
        std::string text;
        size_t headEnd = 0, total = 0;
        if (!ReadRequest(client, text, headEnd, total)) return;
        const std::string head = text.substr(0, headEnd);
        const std::string body = text.substr(headEnd + 4, total - headEnd - 4);
        const size_t lineEnd = head.find("\r\n");
        const std::string requestLine = head.substr(0, lineEnd);
        const size_t sp1 = requestLine.find(' ');
        const size_t sp2 = requestLine.find(' ', sp1 + 1);
        Seen seen;
        seen.method = requestLine.substr(0, sp1);
        seen.target = requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
        const int fault = Pick(seen.target);
        Kind kind = Kind::Status500;
        if (fault >= 0) {
            std::lock_guard lock(mutex_);
            kind = faults_[fault].fault.kind;
        }
        auto record = [&](const char* outcome) {
            seen.outcome = outcome;
            std::lock_guard lock(mutex_);
            seen_.push_back(seen);
        };
        if (fault >= 0 && kind == Kind::Status500) {
            record("500");
            SendAll(client, JsonAnswer(500, "Internal Server Error",
                                       R"({"error":"internal","message":"injected fault"})"));
            return;
        }
        if (fault >= 0 && kind == Kind::Status401) {
            record("401");
            SendAll(client, JsonAnswer(401, "Unauthorized",
                                       R"({"error":"unauthorized","message":"injected fault"})"));
            return;
        }
        if (fault >= 0 && kind == Kind::DropBefore) {
            record("drop-before");
            return;
        }
        if (fault >= 0 && kind == Kind::Hang) {
            record("held");
            const int generation = generation_;
            while (!stop_ && generation == generation_)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            return;
        }
        // Forwarded: the head loses any Connection header and asks for close.
        std::string forwarded = requestLine + "\r\n";
        for (size_t at = lineEnd + 2; at < head.size();) {
            size_t end = head.find("\r\n", at);
            if (end == std::string::npos) end = head.size();
            const std::string line = head.substr(at, end - at);
            std::string name = line.substr(0, line.find(':'));
            for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (name != "connection") forwarded += line + "\r\n";
            at = end + 2;
        }
        forwarded += "Connection: close\r\n\r\n" + body;
        const int up = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<uint16_t>(upstream_));
        std::string answer;
        if (::connect(up, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
            SendAll(up, forwarded))
            while (ReadSome(up, answer)) {
            }
        ::close(up);
        if (fault >= 0 && kind == Kind::DropAfter) {
            record("drop-after");
            return;
        }
        record("forwarded");
        SendAll(client, answer);
    }

    int upstream_;
    int listen_ = -1;
    int port_ = -1;
    std::filesystem::path dir_;
    std::string deploymentPath_;
    std::atomic<bool> stop_{false};
    std::atomic<int> generation_{0};
    std::thread acceptor_;
    mutable std::mutex mutex_;
    std::vector<std::thread> workers_;
    std::vector<Planned> faults_;
    std::vector<Seen> seen_;
};

}  // namespace lumo::test
