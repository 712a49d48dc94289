/*
 * Serves HTTP/1.1 on one accepted socket as a chain of asynchronous steps, in which each
 * completion handler starts the next. A request goes from the idle wait through its header, an
 * optional 100 Continue and its body to the answer, and then back to the idle wait or on to a
 * lingering close. One timer is shared by the steps, so each arms it before its operation and
 * disarms it when that operation completes. The handlers hold a shared pointer to the connection,
 * which keeps it alive while an operation is pending.
 */
#include "tools/lumo-sandbox/HttpConnection.h"

#include <boost/asio/buffer.hpp>
#include <boost/asio/dispatch.hpp>
#include <boost/asio/error.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/http/error.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>

#include <cctype>

namespace lumo::sandbox {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;

// The peer closed or reset the connection: nobody is left to answer.
bool peerLeft(beast::error_code ec) {
    // operation_aborted also results from the timer's own cancel, so the header and body handlers
    // turn that case into a timeout before this test can see it.
    return ec == http::error::end_of_stream || ec == asio::error::eof ||
           ec == asio::error::connection_reset || ec == asio::error::broken_pipe ||
           ec == asio::error::operation_aborted || ec == http::error::partial_message;
}

bool expectsContinue(const HttpConnection::Request& request) {
    std::string value(request[http::field::expect]);
    // The cast matters because tolower is undefined for negative char values; "100-Continue"
    // matches after lowering.
    for (char& c : value) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return value == "100-continue";
}

}  // namespace

// The timer takes its executor from the member, since the parameter has already been moved from;
// this needs socket_ to be declared before timer_.
HttpConnection::HttpConnection(asio::ip::tcp::socket socket, const ConnectionLimits& limits,
                               const Serve& serve, const Refuse& refuse)
    : socket_(std::move(socket)),
      timer_(socket_.get_executor()),
      limits_(limits),
      serve_(serve),
      refuse_(refuse) {}

// Each call gets its own number. An expiry that was already queued when the timer was disarmed or
// armed again still arrives without an error, but its number no longer equals armed_, so it cannot
// cancel a later operation.
void HttpConnection::Arm(std::chrono::milliseconds deadline) {
    timedOut_ = false;
    const unsigned arm = ++armed_;
    timer_.expires_after(deadline);
    timer_.async_wait([self = shared_from_this(), arm](beast::error_code ec) {
        if (ec || arm != self->armed_) return;
        self->timedOut_ = true;
        beast::error_code ignored;
        self->socket_.cancel(ignored);
    });
}

void HttpConnection::Disarm() {
    ++armed_;
    timer_.cancel();
}

// Needs a shared_ptr to own the object already, because of shared_from_this, so the constructor
// could not do this.
void HttpConnection::Start() {
    asio::dispatch(socket_.get_executor(), [self = shared_from_this()] { self->WaitForRequest(); });
}

void HttpConnection::WaitForRequest() {
    // A pipelined request may already be buffered.
    if (buffer_.size() > 0) return ReadHeader();
    // Running out of idle time closes the connection without an answer, as no request has begun.
    Arm(limits_.idle);
    socket_.async_read_some(buffer_.prepare(4096),
                            [self = shared_from_this()](beast::error_code ec, std::size_t n) {
                                self->Disarm();
                                if (ec) return self->Close();
                                self->buffer_.commit(n);
                                self->ReadHeader();
                            });
}

void HttpConnection::ReadHeader() {
    // A parser handles a single message, so every request gets a new one; bytes read beyond the
    // previous request stay in buffer_.
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(limits_.maxHeaderBytes));
    // The parser refuses a Content-Length beyond this as soon as it reads it, and stops a
    // chunked body when it would pass it.
    parser_->body_limit(limits_.maxBodyBytes);
    Arm(limits_.header);
    http::async_read_header(
        socket_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnHeader(ec); });
}

void HttpConnection::OnHeader(beast::error_code ec) {
    const bool late = timedOut_;
    Disarm();
    // Only a failed read counts as late: if the header completed just as the timer fired, ec is
    // clear and the request goes on.
    if (ec && late) ec = beast::error::timeout;
    if (ec) return Failed(ec, "the request line and headers", limits_.header);
    if (expectsContinue(parser_->get()) && !parser_->is_done()) {
        static constexpr char kContinue[] = "HTTP/1.1 100 Continue\r\n\r\n";
        Arm(limits_.write);
        // The array is static, so it outlives the asynchronous write; the - 1 leaves out the
        // terminating NUL, sending 25 of 26 bytes.
        asio::async_write(socket_, asio::buffer(kContinue, sizeof kContinue - 1),
                          [self = shared_from_this()](beast::error_code error, std::size_t) {
                              self->Disarm();
                              if (error) return self->Close();
                              self->ReadBody();
                          });
        return;
    }
    ReadBody();
}

void HttpConnection::ReadBody() {
    if (parser_->is_done()) return Answer();
    Arm(limits_.body);
    http::async_read(
        socket_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnBody(ec); });
}

void HttpConnection::OnBody(beast::error_code ec) {
    const bool late = timedOut_;
    Disarm();
    if (ec && late) ec = beast::error::timeout;
    if (ec) return Failed(ec, "the body", limits_.body);
    Answer();
}

void HttpConnection::Failed(beast::error_code ec, const char* phase,
                            std::chrono::milliseconds deadline) {
    if (ec == beast::error::timeout)
        return RefuseAndClose(
            408, "request_timeout",
            std::string(phase) + " must arrive within " + std::to_string(deadline.count()) + " ms");
    if (ec == http::error::body_limit)
        return RefuseAndClose(
            413, "payload_too_large",
            "the body exceeds the limit of " + std::to_string(limits_.maxBodyBytes) + " bytes");
    if (ec == http::error::header_limit)
        return RefuseAndClose(431, "headers_too_large",
                              "the request line and headers exceed " +
                                  std::to_string(limits_.maxHeaderBytes) + " bytes");
    // Comes after the timeout and limit cases, which still get an answer; whatever remains is
    // treated as malformed.
    if (peerLeft(ec)) return Close();
    RefuseAndClose(400, "bad_request", "malformed request");
}

void HttpConnection::Answer() {
    const Request request = parser_->release();
    parser_.reset();
    response_ = serve_(request);
    response_.version(11);
    // Set after the version, because how keep-alive is expressed in the header depends on it.
    response_.keep_alive(request.keep_alive());
    response_.prepare_payload();
    Write(!request.keep_alive());
}

void HttpConnection::RefuseAndClose(unsigned status, const char* error,
                                    const std::string& message) {
    parser_.reset();
    response_ = refuse_(status, error, message);
    response_.version(11);
    response_.keep_alive(false);
    response_.prepare_payload();
    Write(true);
}

void HttpConnection::Write(bool closeAfter) {
    Arm(limits_.write);
    // response_ is a member because the write refers to it until the handler runs.
    http::async_write(socket_, response_,
                      [self = shared_from_this(), closeAfter](beast::error_code ec, std::size_t) {
                          self->Disarm();
                          if (ec) return self->Close();
                          if (closeAfter) return self->Linger();
                          self->WaitForRequest();
                      });
}

// Closing with unread input can make TCP reset the connection and lose the answer, for instance a
// 413 sent while the body is still arriving. Hence only the sending side is shut first. The timer
// is armed once for the whole drain, not per read.
void HttpConnection::Linger() {
    beast::error_code ignored;
    socket_.shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
    Arm(std::chrono::seconds(1));
    // Reads and drops until the peer closes or the second is over.
    struct Drain {
        std::shared_ptr<HttpConnection> self;
        void operator()(beast::error_code ec, std::size_t) {
            if (ec) return self->Close();
            // Taken before the move below empties self; the moved handler keeps the connection
            // alive.
            HttpConnection& c = *self;
            c.socket_.async_read_some(asio::buffer(c.sink_), std::move(*this));
        }
    };
    socket_.async_read_some(asio::buffer(sink_), Drain{shared_from_this()});
}

void HttpConnection::Close() {
    beast::error_code ignored;
    Disarm();
    socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    socket_.close(ignored);
}

}  // namespace lumo::sandbox
