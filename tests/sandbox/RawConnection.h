#pragma once
// One TCP connection to 127.0.0.1 driven by hand, for what an HTTP client library hides: bytes
// sent one at a time, several requests on one connection, and whether the server closed it.

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

namespace lumo::test {

struct RawReply {
    int status = 0;
    std::string headers;  // the status line and header lines, as sent
    std::string body;
};

class RawConnection {
  public:
    /// Connects (blocking); connected() tells whether it worked.
    explicit RawConnection(int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (fd_ >= 0 && ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
        if (fd_ >= 0) {
            int yes = 1;
            ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        }
    }
    ~RawConnection() {
        if (fd_ >= 0) ::close(fd_);
    }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool connected() const { return fd_ >= 0; }

    /// Sends all of `bytes`; false when the connection broke.
    bool Send(const std::string& bytes) {
        size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            sent += static_cast<size_t>(n);
        }
        return true;
    }

    /// Reads one answer (headers and a Content-Length body) within `timeout`; nullopt when the
    /// connection closed or broke first, or the time ran out.
    std::optional<RawReply> Read(std::chrono::milliseconds timeout) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        size_t headerEnd;
        while ((headerEnd = buffer_.find("\r\n\r\n")) == std::string::npos)
            if (!Fill(end)) return std::nullopt;
        RawReply reply;
        reply.headers = buffer_.substr(0, headerEnd + 2);
        if (reply.headers.rfind("HTTP/1.1 ", 0) == 0)
            reply.status = std::atoi(reply.headers.c_str() + 9);
        size_t length = 0;
        const std::string lower = Lower(reply.headers);
        if (const size_t at = lower.find("\r\ncontent-length:"); at != std::string::npos)
            length = static_cast<size_t>(std::strtoul(lower.c_str() + at + 17, nullptr, 10));
        while (buffer_.size() < headerEnd + 4 + length)
            if (!Fill(end)) return std::nullopt;
        reply.body = buffer_.substr(headerEnd + 4, length);
        buffer_.erase(0, headerEnd + 4 + length);
        return reply;
    }

    /// True when the server closes the connection (or resets it) within `timeout`, reading and
    /// dropping whatever comes before.
    bool ClosedWithin(std::chrono::milliseconds timeout) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (Fill(end)) {
        }
        return closed_;
    }

    /// True when something (an answer, or the end) waits to be read.
    bool Readable() const {
        if (!buffer_.empty()) return true;
        pollfd p{fd_, POLLIN, 0};
        return ::poll(&p, 1, 0) == 1;
    }

    /// True when the last read ended on a reset.
    bool reset() const { return reset_; }

  private:
    static std::string Lower(std::string text) {
        for (char& c : text)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return text;
    }

    // Appends what arrives before `end`; false on close, error or time-out.
    bool Fill(std::chrono::steady_clock::time_point end) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(left.count())) != 1) return false;
        char chunk[4096];
        const ssize_t n = ::recv(fd_, chunk, sizeof chunk, 0);
        if (n <= 0) {
            closed_ = true;
            reset_ = n < 0 && errno == ECONNRESET;
            return false;
        }
        buffer_.append(chunk, static_cast<size_t>(n));
        return true;
    }

    int fd_ = -1;
    std::string buffer_;
    bool closed_ = false;
    bool reset_ = false;
};

}  // namespace lumo::test
