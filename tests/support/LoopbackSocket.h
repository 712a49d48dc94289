#pragma once
// A loopback TCP socket bound to an ephemeral port, for "no answer" cases: without
// acceptAndClose() it refuses connections; with it, it takes one connection, reads what arrives
// and drops it without an answer.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <thread>

namespace lumo::test {

class LoopbackSocket {
  public:
    LoopbackSocket() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t size = sizeof addr;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &size);
        port_ = ntohs(addr.sin_port);
    }
    ~LoopbackSocket() {
        if (thread_.joinable()) thread_.join();
        close(fd_);
    }
    LoopbackSocket(const LoopbackSocket&) = delete;
    LoopbackSocket& operator=(const LoopbackSocket&) = delete;

    int port() const { return port_; }
    /// "http://127.0.0.1:PORT".
    std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }

    /// Takes the first connection and closes it unanswered; gives up after 5 s.
    void acceptAndClose() {
        listen(fd_, 4);
        thread_ = std::thread([this] {
            pollfd p{fd_, POLLIN, 0};
            if (poll(&p, 1, 5000) != 1) return;
            const int connection = accept(fd_, nullptr, nullptr);
            if (connection < 0) return;
            char buffer[4096];
            pollfd c{connection, POLLIN, 0};
            if (poll(&c, 1, 2000) == 1) (void)!recv(connection, buffer, sizeof buffer, 0);
            close(connection);
        });
    }

  private:
    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
};

}  // namespace lumo::test
