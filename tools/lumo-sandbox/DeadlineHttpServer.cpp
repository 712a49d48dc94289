/*
 * Runs the connections of an httplib server under a total time limit per request. A worker enters
 * process_and_close_socket with one accepted socket, wraps it in a DeadlineStream, and repeats:
 * wait for a first byte, arm the deadline, let process_request parse and answer through the
 * stream, disarm. When a read outlasts the deadline, the stream sets a flag of its own, on which
 * the loop ends the connection, and a thread-local one, which code running inside the request can
 * query. Waits for input also end once svr_sock_ becomes INVALID_SOCKET.
 */
#include "tools/lumo-sandbox/DeadlineHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace lumo::sandbox {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Thread-local because one thread serves a connection from start to end, so a static function can
// ask about the current request without having the stream.
thread_local bool tDeadlinePassed = false;

// Fractions of a millisecond are dropped: 5 s and 250000 us give 5250 ms, while 0 s and 999 us
// give 0.
milliseconds toMilliseconds(time_t sec, time_t usec) {
    return milliseconds(sec * 1000 + usec / 1000);
}

void addressOf(int sock, bool peer, std::string& ip, int& port) {
    sockaddr_storage addr{};
    socklen_t size = sizeof addr;
    auto* raw = reinterpret_cast<sockaddr*>(&addr);
    // On failure `ip` and `port` keep the caller's values.
    if ((peer ? ::getpeername(sock, raw, &size) : ::getsockname(sock, raw, &size)) != 0) return;
    char text[INET6_ADDRSTRLEN] = {};
    if (addr.ss_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(&addr);
        ::inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
        port = ntohs(v4->sin_port);
    } else if (addr.ss_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(&addr);
        ::inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
        port = ntohs(v6->sin6_port);
    }
    ip = text;
}

// A buffered socket stream whose reads end at the current request's deadline, or when the
// server stops listening.
class DeadlineStream final : public httplib::Stream {
  public:
    DeadlineStream(int sock, const std::atomic<socket_t>& listening, milliseconds readTimeout,
                   milliseconds writeTimeout)
        : sock_(sock),
          listening_(listening),
          readTimeout_(readTimeout),
          writeTimeout_(writeTimeout) {}

    // True when a request's first byte is buffered or arrives within `idle`.
    bool WaitForRequest(milliseconds idle) {
        // Bytes of a following request may have come in with the previous recv. poll() knows
        // nothing of them, so without this test such a request would sit in the buffer until the
        // idle time ran out.
        if (pos_ < len_) return true;
        return Wait(POLLIN, Clock::now() + idle, /*stopsWithServer=*/true);
    }

    // The stream outlives a request, so what the last one left in the flags is cleared here; a
    // stale wrote_ would suppress the 408 answer.
    void StartRequest(Clock::time_point deadline) {
        deadline_ = deadline;
        deadlinePassed_ = false;
        tDeadlinePassed = false;
        wrote_ = false;
    }
    void EndRequest() {
        deadline_ = Clock::time_point::max();
        // The worker thread goes on to other requests and connections, which must not inherit the
        // flag.
        tDeadlinePassed = false;
    }
    bool DeadlinePassed() const { return deadlinePassed_; }
    bool WroteAnything() const { return wrote_; }

    bool is_readable() const override { return pos_ < len_ || WaitToRead(); }
    // Neither the request deadline nor a stopping server cuts a write short: the 408 answer goes
    // out after the deadline, and an answer under way can still finish.
    bool is_writable() const override {
        return Wait(POLLOUT, Clock::now() + writeTimeout_, /*stopsWithServer=*/false);
    }

    // Hands out what is buffered and calls recv only when nothing is, so it may return less than
    // `size`: with 96 bytes left and 200 asked for, it returns 96, and the next call refills the
    // buffer.
    ssize_t read(char* ptr, size_t size) override {
        if (pos_ == len_) {
            if (!WaitToRead()) return -1;
            ssize_t n;
            do {
                n = ::recv(sock_, buffer_, sizeof buffer_, 0);
            } while (n < 0 && errno == EINTR);
            // 0 means the peer closed its side, a negative value an error. pos_ and len_ stay
            // equal, so the buffer still counts as empty.
            if (n <= 0) return n;
            pos_ = 0;
            len_ = static_cast<size_t>(n);
        }
        const size_t n = std::min(size, len_ - pos_);
        std::memcpy(ptr, buffer_ + pos_, n);
        pos_ += n;
        return static_cast<ssize_t>(n);
    }

    // May send only part of the data; the caller continues from the returned count. MSG_NOSIGNAL
    // turns a write to a closed connection into an error instead of a SIGPIPE that would end the
    // process.
    ssize_t write(const char* ptr, size_t size) override {
        if (!is_writable()) return -1;
        ssize_t n;
        do {
            n = ::send(sock_, ptr, size, MSG_NOSIGNAL);
        } while (n < 0 && errno == EINTR);
        if (n > 0) wrote_ = true;
        return n;
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        addressOf(sock_, /*peer=*/true, ip, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        addressOf(sock_, /*peer=*/false, ip, port);
    }
    socket_t socket() const override { return sock_; }

  private:
    bool WaitToRead() const {
        // The earlier limit wins: with a 5 s read time-out and 2 s left for the request, the wait
        // is 2 s. Between requests deadline_ is the maximum, so the read time-out decides.
        const Clock::time_point end = std::min(Clock::now() + readTimeout_, deadline_);
        if (Wait(POLLIN, end, /*stopsWithServer=*/true)) return true;
        // A plain read time-out or a stopping server also gets here, but only a passed deadline
        // sets the flags.
        if (Clock::now() >= deadline_) {
            deadlinePassed_ = true;
            tDeadlinePassed = true;
        }
        return false;
    }

    // Polls in short slices, so that a stopping server is noticed soon.
    bool Wait(short events, Clock::time_point end, bool stopsWithServer) const {
        for (;;) {
            if (stopsWithServer && listening_ == INVALID_SOCKET) return false;
            // Rounded up, so that the wait never ends before `end`.
            const auto left = std::chrono::ceil<milliseconds>(end - Clock::now());
            if (left.count() <= 0) return false;
            pollfd p{sock_, events, 0};
            // At most 100 ms a slice: 250 ms left means polls of 100, 100 and 50 ms, with the
            // listening socket checked before each.
            const int ready =
                ::poll(&p, 1, static_cast<int>(std::min<milliseconds::rep>(left.count(), 100)));
            // An error or hang-up also ends the wait: the next recv or send reports it.
            if (ready > 0) return true;
            // After a signal or an empty slice the remaining time is computed afresh from `end`,
            // so interruptions do not lengthen the wait.
            if (ready < 0 && errno != EINTR) return false;
        }
    }

    int sock_;
    // A reference to the server's own atomic, not a copy, so that a stop on another thread is seen
    // here.
    const std::atomic<socket_t>& listening_;
    milliseconds readTimeout_;
    milliseconds writeTimeout_;
    Clock::time_point deadline_ = Clock::time_point::max();
    // Mutable because is_readable() is const and can be the call that finds the deadline passed.
    mutable bool deadlinePassed_ = false;
    bool wrote_ = false;
    char buffer_[4096];
    // Unread bytes are buffer_[pos_, len_); pos_ equal to len_ means empty.
    size_t pos_ = 0;
    size_t len_ = 0;
};

// Why binding `host`:`port` fails, found by trying it on a socket of our own.
std::string bindFailure(const std::string& host, int port) {
    const std::string where = host + ":" + std::to_string(port);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    // Only a numeric IPv4 address can be tried; a name such as localhost gets the general message.
    if (::inet_pton(AF_INET, host.c_str(), &addr.sin_addr) != 1) return "cannot listen on " + where;
    const int sock = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (sock < 0) return "cannot listen on " + where + ": " + std::strerror(errno);
    int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    const bool bound = ::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    // Saved at once, since close() may overwrite errno.
    const int error = errno;
    ::close(sock);
    // The trial worked, so there is no system error to report.
    if (bound) return "cannot listen on " + where;
    if (error == EADDRINUSE)
        return where + " is already in use (is another lumo-sandbox running there?)";
    return "cannot listen on " + where + ": " + std::strerror(error);
}

}  // namespace

DeadlineHttpServer::DeadlineHttpServer(milliseconds requestDeadline, size_t workers)
    : requestDeadline_(requestDeadline) {
    new_task_queue = [workers] { return new httplib::ThreadPool(workers); };
    set_keep_alive_max_count(kMaxRequestsPerConnection);
    // SO_REUSEADDR alone: a restart may bind while old connections linger in TIME_WAIT, but a
    // port another process listens on stays refused (SO_REUSEPORT would share it).
    set_socket_options([](socket_t sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
}

int DeadlineHttpServer::BindAndListen(const std::string& host, int port, std::string& error) {
    // Both ways are brought to one form, the bound port or -1, since bind_to_port only tells
    // whether it succeeded.
    const int bound = port == 0 ? bind_to_any_port(host) : (bind_to_port(host, port) ? port : -1);
    if (bound < 0) {
        error = bindFailure(host, port);
        return -1;
    }
    // httplib listens with a backlog of 5; listening again only changes the backlog.
    if (::listen(svr_sock_, kListenBacklog) != 0) {
        error = std::string("cannot listen: ") + std::strerror(errno);
        return -1;
    }
    return bound;
}

bool DeadlineHttpServer::DeadlinePassedOnThisThread() {
    return tDeadlinePassed;
}

// Owns `sock` from here on: whichever way the loop ends, the socket is closed at the bottom.
bool DeadlineHttpServer::process_and_close_socket(socket_t sock) {
    DeadlineStream stream(sock, svr_sock_, toMilliseconds(read_timeout_sec_, read_timeout_usec_),
                          toMilliseconds(write_timeout_sec_, write_timeout_usec_));
    bool ok = true;
    bool cut = false;
    for (size_t served = 0; served < keep_alive_max_count_; ++served) {
        if (!stream.WaitForRequest(std::chrono::seconds(keep_alive_timeout_sec_))) break;
        // The clock starts once the first byte is there, so idle time between requests does not
        // count against the deadline.
        stream.StartRequest(Clock::now() + requestDeadline_);
        // Tells httplib that no further request will be read, so that it can announce the close in
        // its answer.
        const bool last = served + 1 == keep_alive_max_count_ || svr_sock_ == INVALID_SOCKET;
        bool closed = false;
        ok = process_request(stream, last, closed, nullptr);
        // Checked before `ok` and `closed`: with a request cut midway, the bytes that follow
        // cannot be taken for the start of a new one.
        if (stream.DeadlinePassed()) {
            // Cut within the request line, httplib answers nothing; answer for it.
            if (!stream.WroteAnything()) {
                const std::string answer =
                    "HTTP/1.1 408 Request Timeout\r\nContent-Type: application/json\r\n"
                    "Content-Length: " +
                    std::to_string(timeoutBody_.size()) + "\r\nConnection: close\r\n\r\n" +
                    timeoutBody_;
                // A write may take only part of the answer; the loop resumes at the first unsent
                // byte and gives up on an error.
                for (size_t at = 0; at < answer.size();) {
                    const ssize_t n = stream.write(answer.data() + at, answer.size() - at);
                    if (n <= 0) break;
                    at += static_cast<size_t>(n);
                }
            }
            stream.EndRequest();
            cut = true;
            break;
        }
        stream.EndRequest();
        if (!ok || closed) break;
    }
    if (cut) {
        // The client is still sending. Closing now, with its bytes unread, would reset the
        // connection and could destroy the answer before the client reads it: end our side,
        // then drop what still comes for a moment.
        ::shutdown(sock, SHUT_WR);
        // One end time for the whole drain. A limit per recv would let a trickling client hold the
        // worker on and on.
        const auto end = Clock::now() + std::chrono::seconds(1);
        char sink[4096];
        for (;;) {
            const auto left = std::chrono::duration_cast<milliseconds>(end - Clock::now());
            pollfd p{sock, POLLIN, 0};
            // Ends when the second is over, on a poll error, or when the client closes;
            // MSG_DONTWAIT keeps recv from blocking if poll's report no longer holds.
            if (left.count() <= 0 || ::poll(&p, 1, static_cast<int>(left.count())) != 1 ||
                ::recv(sock, sink, sizeof sink, MSG_DONTWAIT) <= 0)
                break;
        }
    }
    ::shutdown(sock, SHUT_RDWR);
    ::close(sock);
    return ok;
}

}  // namespace lumo::sandbox
