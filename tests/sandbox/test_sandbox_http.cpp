// The sandbox reward server as a network service: slow and many clients, keep-alive, the body
// limit and its port.

#include "sandbox/RawConnection.h"
#include "sandbox/SandboxFixture.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <thread>
#include <vector>

namespace {

using namespace lumo::test;
using namespace std::chrono_literals;
using lumo::sandbox::SandboxServer;

// A signed request of the fixture as raw HTTP/1.1 text.
std::string rawRequest(const std::string& method, const std::string& target,
                       const std::string& body = {}) {
    // A name and value pair, joined by hand because no HTTP library builds this text.
    const auto auth = httplib::make_basic_authentication_header(kDebugUser, kDebugPassword);
    std::string text = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + auth.first +
                       ": " + auth.second + "\r\n";
    // A POST needs Content-Length so that the server knows where the body ends on a connection
    // that stays open.
    if (method == "POST")
        text += std::string("Content-Type: ") + kForm +
                "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n";
    // The empty line ends the headers, also when no body follows.
    return text + "\r\n" + body;
}

using SandboxHttp = SandboxFixture;

// Each slow client sends a request one byte every 4 s, staying within every per-read time-out;
// together they outnumber the workers a server of default size would have.
TEST_F(SandboxHttp, SlowClientsDoNotHoldUpSignedRequests) {
    Login();
    // hardware_concurrency() may return 0 when the count is unknown; 14 is then the number used.
    const unsigned slowCount = std::max(14u, std::thread::hardware_concurrency());
    const std::string trickle = rawRequest("GET", "/debug/bonus_cash/balance?token=x");
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (unsigned i = 0; i < slowCount; ++i) {
        slow.push_back(std::make_unique<RawConnection>(port_));
        ASSERT_TRUE(slow.back()->connected());
        // One byte is enough to make the server begin reading a request that will not be complete
        // while the test needs it.
        ASSERT_TRUE(slow.back()->Send(trickle.substr(0, 1)));
    }
    std::atomic<bool> done{false};
    // Nothing between this line and the join may return early: destroying a thread that is still
    // joinable ends the process. Hence the ASSERTs stand above and only EXPECTs follow.
    std::thread trickler([&] {
        for (size_t at = 1; at < trickle.size() && !done; ++at) {
            // Forty naps of 100 ms make the 4 s pause, so setting done ends the thread within
            // about a tenth of a second.
            for (int i = 0; i < 40 && !done; ++i) std::this_thread::sleep_for(100ms);
            for (auto& c : slow) c->Send(trickle.substr(at, 1));
        }
    });
    std::this_thread::sleep_for(300ms);  // every slow client is taken in first

    // A server held up by the slow clients would show as a time-out here, that is as status 0 from
    // Send.
    http_->set_read_timeout(3, 0);
    http_->set_connection_timeout(3, 0);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Send("GET", "bonus_cash/balance").status, 200);
    }
    done = true;
    // Joined before slow is destroyed, since the thread sends through it.
    trickler.join();
}

// Ten bytes a second, after a head start sent at once: every read comes well within the per-read
// time-out, but the rest of the request would take twenty seconds or more. Cut in the request line,
// the headers or the body, the answer is the same.
TEST_F(SandboxHttp, ARequestThatTricklesPastItsDeadlineIsCutWith408) {
    SandboxServer::Limits limits;
    limits.headerDeadline = 1s;
    limits.bodyDeadline = 1s;
    StartServer(Options(":memory:"), limits);
    const std::string body = formEncode(SignedPairs("ad/receive_screen_reward"));
    const std::string post = rawRequest("POST", "/debug/ad/receive_screen_reward", body);
    const std::string headersEnd = "\r\n\r\n";
    const struct {
        const char* cutIn;
        size_t headStart;
    } cases[] = {
        {"request line", 0},
        {"headers", post.find("\r\n") + 2},
        {"body", post.find(headersEnd) + headersEnd.size()},
    };
    ASSERT_GT(body.size(), 200u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cutIn);
        RawConnection slow(port_);
        ASSERT_TRUE(slow.connected());
        ASSERT_TRUE(slow.Send(post.substr(0, c.headStart)));
        std::atomic<bool> stop{false};
        std::thread sender([&] {
            for (size_t at = c.headStart; at < post.size() && !stop; ++at) {
                if (!slow.Send(post.substr(at, 1))) break;
                std::this_thread::sleep_for(100ms);
            }
        });
        const auto reply = slow.Read(10s);
        stop = true;
        sender.join();
        ASSERT_TRUE(reply) << "the server answers before the request is complete";
        EXPECT_EQ(reply->status, 408);
        const auto json = engine::parseJsonObject(reply->body);
        ASSERT_TRUE(json) << reply->body;
        EXPECT_EQ(json->value("error", ""), "request_timeout");
        EXPECT_TRUE(slow.ClosedWithin(3s));
    }
}

TEST_F(SandboxHttp, AKeepAliveConnectionServesManyRequests) {
    Login();
    RawConnection connection(port_);
    ASSERT_TRUE(connection.connected());
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        // Signed anew in each round: sending the same target twice would repeat its random_str and
        // be refused as a replay.
        const std::string target =
            "/debug/bonus_cash/balance?" + formEncode(SignedPairs("bonus_cash/balance"));
        ASSERT_TRUE(connection.Send(rawRequest("GET", target)));
        const auto reply = connection.Read(5s);
        ASSERT_TRUE(reply) << "the connection stays open";
        EXPECT_EQ(reply->status, 200);
        // An announced close would make the next round fail on a dead connection.
        EXPECT_EQ(reply->headers.find("Connection: close"), std::string::npos);
    }
}

// All connect at once, before any is answered.
TEST_F(SandboxHttp, FiveHundredSimultaneousConnectionsAreAllAnswered) {
    constexpr int kConnections = 500;
    // It has no credentials, so a correct answer is a 401. Connection: close lets the end of the
    // stream mark the end of the answer.
    const std::string request =
        "GET /debug/bonus_cash/balance HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    // A peer goes from connecting to sent to done; error is an errno value, and 0 means none so
    // far.
    struct Peer {
        int fd = -1;
        bool sent = false;
        std::string received;
        int error = 0;
        bool done = false;
    };
    std::vector<Peer> peers(kConnections);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port_));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    for (Peer& p : peers) {
        // Non-blocking, so connect returns at once with EINPROGRESS and all 500 are under way
        // before the first is waited for.
        p.fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        ASSERT_GE(p.fd, 0);
        if (::connect(p.fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 &&
            errno != EINPROGRESS) {
            p.error = errno;
            p.done = true;
        }
    }
    const auto end = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < end) {
        // Built again in each turn from the unfinished peers; owners[i] is the peer behind
        // waiting[i], and its pointer holds because peers is not resized.
        std::vector<pollfd> waiting;
        std::vector<Peer*> owners;
        for (Peer& p : peers)
            if (!p.done) {
                // Writable means that the connection attempt has ended, readable that an answer or
                // a close has come.
                waiting.push_back({p.fd, static_cast<short>(p.sent ? POLLIN : POLLOUT), 0});
                owners.push_back(&p);
            }
        if (waiting.empty()) break;
        // On a time-out or an interrupted call the loop goes round again, until the 60 s are over.
        if (::poll(waiting.data(), waiting.size(), 200) <= 0) continue;
        for (size_t i = 0; i < waiting.size(); ++i) {
            Peer& p = *owners[i];
            if (!waiting[i].revents) continue;
            // A non-blocking connect reports its failure here and not through poll's return value,
            // so it is read before any send.
            int soError = 0;
            socklen_t size = sizeof soError;
            ::getsockopt(p.fd, SOL_SOCKET, SO_ERROR, &soError, &size);
            if (soError) {
                p.error = soError;
                p.done = true;
            } else if (!p.sent) {
                // MSG_NOSIGNAL turns a closed connection into an error code; otherwise SIGPIPE
                // would end the test program. A partial send counts as a failure, as the request
                // is short.
                p.sent = ::send(p.fd, request.data(), request.size(), MSG_NOSIGNAL) ==
                         static_cast<ssize_t>(request.size());
                if (!p.sent) {
                    p.error = errno;
                    p.done = true;
                }
            } else {
                char chunk[4096];
                const ssize_t n = ::recv(p.fd, chunk, sizeof chunk, 0);
                // One read per turn is enough, since poll reports the socket again while data is
                // left. A result of 0 is the server's close and completes the peer.
                if (n > 0) {
                    p.received.append(chunk, static_cast<size_t>(n));
                } else {
                    if (n < 0) p.error = errno;
                    p.done = true;
                }
            }
        }
    }
    // Counts failures by kind, so 500 equal ones give one line. A peer that got its 401 adds
    // nothing, and an empty map passes.
    std::map<std::string, int> outcomes;
    for (Peer& p : peers) {
        if (p.error)
            ++outcomes[std::string("error: ") + std::strerror(p.error)];
        else if (!p.done)
            ++outcomes["no answer in time"];
        else if (p.received.rfind("HTTP/1.1 401", 0) != 0)
            ++outcomes["unexpected answer"];
        ::close(p.fd);
    }
    for (const auto& [outcome, count] : outcomes) ADD_FAILURE() << count << " x " << outcome;
}

TEST_F(SandboxHttp, AFormBodyUpToTheLimitIsServedAndALargerOneIsRefusedWithTheLimit) {
    Login();
    const Pairs cash = {{"reward_type", "cash"}, {"reward_amount", "300"}};
    // Far beyond any request of the game, still within the limit.
    Pairs padded = cash;
    // The 2048 bytes left over make room for the other parameters and their names. The letter x is
    // not escaped, so the padding keeps its length when encoded.
    padded.emplace_back("padding", std::string(SandboxServer::kMaxBodyBytes - 2048, 'x'));
    const Reply served = Send("POST", "ad/receive_screen_reward", padded);
    EXPECT_EQ(served.status, 200) << served.body.dump();

    // The padding alone now fills the limit, and the other parameters take the body over it.
    padded.back().second = std::string(SandboxServer::kMaxBodyBytes, 'x');
    const Reply refused = Send("POST", "ad/receive_screen_reward", padded);
    EXPECT_EQ(refused.status, 413);
    EXPECT_NE(refused.body.value("message", "").find(std::to_string(SandboxServer::kMaxBodyBytes)),
              std::string::npos)
        << refused.body.dump();
    // Only the first request was paid.
    EXPECT_EQ(Balance(), 300);
}

// None of these requests carries credentials: the limit holds before anyone is known, and
// nothing past it is read into memory. A chunked body is cut once it passes the limit, an
// announced length past it is refused before any of the body comes.
TEST_F(SandboxHttp, TheBodyLimitHoldsForEveryWayOfSendingABody) {
    const std::string head =
        "POST /debug/ad/receive_screen_reward HTTP/1.1\r\nHost: 127.0.0.1\r\n"
        "Content-Type: application/x-www-form-urlencoded\r\n";
    const std::string chunk(16 * 1024, 'x');
    char size[16];
    std::snprintf(size, sizeof size, "%zx\r\n", chunk.size());
    const struct {
        const char* name;
        std::string headers;
        // Chunks of 16 KiB sent after the headers (without the last chunk), up to 16 MiB.
        bool endlessChunks;
        int status;
    } cases[] = {
        {"an endless chunked body", "Transfer-Encoding: chunked\r\n", true, 413},
        {"an announced 100 MB that never comes", "Content-Length: 100000000\r\n", false, 413},
        {"one byte past the limit, announced",
         "Content-Length: " + std::to_string(SandboxServer::kMaxBodyBytes + 1) + "\r\n", false,
         413},
        {"a negative length", "Content-Length: -1\r\n", false, 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RawConnection connection(port_);
        ASSERT_TRUE(connection.connected());
        ASSERT_TRUE(connection.Send(head + c.headers + "\r\n"));
        size_t sent = 0;
        if (c.endlessChunks)
            while (sent < 16u * 1024 * 1024 && !connection.Readable() &&
                   connection.Send(size + chunk + "\r\n"))
                sent += chunk.size();
        const auto reply = connection.Read(5s);
        ASSERT_TRUE(reply) << "no answer while the body is still due (" << sent << " bytes sent)";
        EXPECT_EQ(reply->status, c.status);
        const auto json = engine::parseJsonObject(reply->body);
        ASSERT_TRUE(json) << reply->body;
        EXPECT_TRUE(json->contains("error")) << reply->body;
        EXPECT_TRUE(connection.ClosedWithin(3s));
    }
    Login();
    EXPECT_EQ(Balance(), 0) << "the server still answers, and credited nothing";
}

TEST_F(SandboxHttp, ASecondServerCannotBindATakenPort) {
    SandboxServer second(Options(":memory:"), /*quiet=*/true);
    // port_ is held by the fixture's server, so binding must fail rather than share the port.
    EXPECT_EQ(second.Bind(port_), -1);
    EXPECT_NE(second.BindError().find("in use"), std::string::npos) << second.BindError();
    Login();
    EXPECT_EQ(Balance(), 0) << "the first server still answers";
}

TEST_F(SandboxHttp, TheProgramRefusesToStartOnATakenPortAndSaysWhy) {
    // The process id keeps test runs at the same time from using one file.
    const std::string settings =
        ::testing::TempDir() + "lumo-sandbox-port-" + std::to_string(::getpid()) + ".json";
    {
        const lumo::DeploymentSettings d = testSettings();
        engine::Json json = engine::Json::object();
        json["BASE_API_DEBUG"] = d.BASE_API_DEBUG;
        json["BASE_API_STAGING"] = d.BASE_API_STAGING;
        json["BASE_API_PRODUCTION"] = d.BASE_API_PRODUCTION;
        json["BASE_API_DEBUG_CN"] = d.BASE_API_DEBUG_CN;
        json["BASE_API_STAGING_CN"] = d.BASE_API_STAGING_CN;
        json["BASE_API_PRODUCTION_CN"] = d.BASE_API_PRODUCTION_CN;
        json["BASIC_AUTH_USERNAME_DEBUG"] = d.BASIC_AUTH_USERNAME_DEBUG;
        json["BASIC_AUTH_PASSWORD_DEBUG"] = d.BASIC_AUTH_PASSWORD_DEBUG;
        json["BASIC_AUTH_USERNAME_PRODUCTION"] = d.BASIC_AUTH_USERNAME_PRODUCTION;
        json["BASIC_AUTH_PASSWORD_PRODUCTION"] = d.BASIC_AUTH_PASSWORD_PRODUCTION;
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the program reads it.
        std::ofstream(settings) << json.dump();
    }
    // A program that shares the port would serve on: `timeout` ends it.
    const std::string command = "timeout 20 " + std::string(LUMO_BINARY_DIR) +
                                "/tools/lumo-sandbox --port " + std::to_string(port_) +
                                " --db :memory: --quiet --deployment " + settings + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char chunk[512];
    while (size_t n = std::fread(chunk, 1, sizeof chunk, pipe)) output.append(chunk, n);
    // Waits for the program and returns a wait status, not a plain exit code, hence the macros
    // below.
    const int rc = ::pclose(pipe);
    // timeout passes on the program's own exit code but gives 124 when it had to stop it, so 1
    // proves that the program ended by itself.
    EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 1) << output;
    EXPECT_NE(output.find("127.0.0.1:" + std::to_string(port_)), std::string::npos) << output;
    EXPECT_NE(output.find("already in use"), std::string::npos) << output;
    // The program must not claim to be serving before it finds the port taken.
    EXPECT_EQ(output.find("listening"), std::string::npos) << output;
    std::remove(settings.c_str());
}

}  // namespace
