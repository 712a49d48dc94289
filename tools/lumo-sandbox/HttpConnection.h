#pragma once
// One HTTP/1.1 connection of the sandbox server on Boost.Beast, served by asynchronous reads
// and writes on one event loop, so that a slow or silent client costs a socket and a buffer,
// never a thread. Every phase has a deadline of its own: the wait for a request's first byte
// (idle keep-alive), its request line and headers, its body, and the answer's write. A body
// never grows past the limit, chunked or not: an announced length beyond it is refused at once.

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/error.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace lumo::sandbox {

/// The deadlines and limits of every connection.
struct ConnectionLimits {
    /// From the end of the last answer (or the connection's start) to a request's first byte;
    /// a connection silent that long is closed without an answer.
    std::chrono::milliseconds idle{5000};
    /// From a request's first byte to the end of its headers; then 408.
    std::chrono::milliseconds header{10000};
    /// From the end of the headers to the end of the body; then 408.
    std::chrono::milliseconds body{10000};
    /// For writing one answer.
    std::chrono::milliseconds write{10000};
    std::size_t maxBodyBytes = 64 * 1024;
    std::size_t maxHeaderBytes = 16 * 1024;
};

class HttpConnection : public std::enable_shared_from_this<HttpConnection> {
  public:
    using Request = boost::beast::http::request<boost::beast::http::string_body>;
    using Response = boost::beast::http::response<boost::beast::http::string_body>;
    /// Answers a complete request (on the connection's strand; must not throw).
    using Serve = std::function<Response(const Request&)>;
    /// The answer to a request refused by the transport: status, error name, message.
    using Refuse = std::function<Response(unsigned, const char*, const std::string&)>;

    /// `socket` must run on a loop that one thread runs (or a strand).
    HttpConnection(boost::asio::ip::tcp::socket socket, const ConnectionLimits& limits,
                   const Serve& serve, const Refuse& refuse);

    /// Starts serving; the connection keeps itself alive until it closes.
    void Start();

  private:
    void WaitForRequest();
    void ReadHeader();
    void OnHeader(boost::beast::error_code ec);
    void ReadBody();
    void OnBody(boost::beast::error_code ec);
    void Answer();
    // Refuses the request in progress and closes once the answer is out.
    void RefuseAndClose(unsigned status, const char* error, const std::string& message);
    // Refuses for a read that failed with `ec` in `phase`; closes quietly when the peer left.
    void Failed(boost::beast::error_code ec, const char* phase, std::chrono::milliseconds deadline);
    void Write(bool closeAfter);
    // Ends our side, then drops what the client still sends for a moment: closing with its
    // bytes unread would reset the connection and could destroy the answer before it is read.
    void Linger();
    void Close();
    // Cancels what the socket does when `deadline` passes first; TimedOut() tells it then.
    void Arm(std::chrono::milliseconds deadline);
    void Disarm();

    boost::asio::ip::tcp::socket socket_;
    boost::asio::steady_timer timer_;
    // Which Arm the timer serves, so that a wait that ended before a later Arm cancels nothing.
    unsigned armed_ = 0;
    bool timedOut_ = false;
    ConnectionLimits limits_;
    const Serve& serve_;
    const Refuse& refuse_;
    boost::beast::flat_buffer buffer_;
    std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> parser_;
    Response response_;
    char sink_[4096];
};

}  // namespace lumo::sandbox
