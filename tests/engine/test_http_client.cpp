/*
 * Sends real requests through HttpClient to a server started on a loopback port for each test. The
 * client posts each completion to a PostQueue, and the callback runs when a thread drains that
 * queue, so a test has to drain before it can see a result. Server handlers run on other threads
 * and record what they saw under a mutex, which the tests take when they read it. The client must
 * be destroyed before the server stops, or kept-alive connections would delay the shutdown.
 */
#include "engine/net/HttpClient.h"

#include "engine/core/PostQueue.h"
#include "engine/formats/Crypto.h"
#include "support/LoopbackSocket.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using engine::PostQueue;
using namespace std::chrono_literals;

namespace {

// What the server saw of the last request to /echo.
struct Seen {
    std::string method;
    std::string body;
    // The raw query with its leading "?", still escaped; empty when the URL has none.
    std::string query;
    // The same query after the server has decoded it. A multimap keeps repeated names.
    std::multimap<std::string, std::string> params;
    httplib::Headers headers;
};

// Writes a self-signed certificate for 127.0.0.1 and its key as PEM files; false on failure.
bool writeSelfSignedCertificate(const std::string& certPath, const std::string& keyPath) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    bool ok = key && cert;
    if (ok) {
        // The field counts from zero, so 2 means X.509 version 3, which extensions need.
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        // Valid from a minute ago until an hour ahead, so the dates can't be the reason for a
        // refusal.
        X509_gmtime_adj(X509_getm_notBefore(cert), -60);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        // Issuer equals subject, and the certificate is signed with its own key below: that makes
        // it self-signed.
        X509_set_issuer_name(cert, name);
        // The name matches, so only the missing trust can make a verifying client refuse it.
        X509_EXTENSION* san =
            X509V3_EXT_conf_nid(nullptr, nullptr, NID_subject_alt_name, "IP:127.0.0.1");
        // X509_sign returns the signature's size, hence the test for more than 0. X509_add_ext
        // stores a copy, so the extension is freed here whether or not it was added.
        ok = san && X509_add_ext(cert, san, -1) == 1 && X509_sign(cert, key, EVP_sha256()) > 0;
        X509_EXTENSION_free(san);
    }
    if (ok) {
        FILE* certFile = std::fopen(certPath.c_str(), "w");
        FILE* keyFile = std::fopen(keyPath.c_str(), "w");
        // The && chain writes nothing unless both files opened; each file that did open is closed
        // below, even after a failure.
        ok = certFile && keyFile && PEM_write_X509(certFile, cert) == 1 &&
             PEM_write_PrivateKey(keyFile, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
        if (certFile) std::fclose(certFile);
        if (keyFile) std::fclose(keyFile);
    }
    // Reached on failure too: both free functions accept null.
    X509_free(cert);
    EVP_PKEY_free(key);
    return ok;
}

class HttpClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Enough workers for every concurrent request: each kept-alive connection holds one.
        server_.new_task_queue = [] { return new httplib::ThreadPool(32); };
        server_.set_keep_alive_timeout(1);
        server_.set_tcp_nodelay(true);
        server_.Get("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            echo(req, res);
        });
        server_.Post("/echo", [this](const httplib::Request& req, httplib::Response& res) {
            echo(req, res);
        });
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Raises the maximum without a lock. When another thread gets in first,
            // compare_exchange_weak reloads `seen`, and the loop ends once the stored maximum is
            // at least `now`.
            const int now = ++concurrent_;
            int seen = maxConcurrent_.load();
            while (now > seen && !maxConcurrent_.compare_exchange_weak(seen, now)) {
            }
            // Holds the request long enough for others to overlap with it.
            std::this_thread::sleep_for(200ms);
            --concurrent_;
            res.set_content("slow", "text/plain");
        });
        server_.Get("/sleep", [](const httplib::Request&, httplib::Response& res) {
            // Outlasts the 100 ms limit of the time-out case, and keeps a request unanswered while
            // its client is destroyed.
            std::this_thread::sleep_for(600ms);
            res.set_content("late", "text/plain");
        });
        server_.Get("/sized", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(std::string(std::stoul(req.get_param_value("n")), 'z'), "text/plain");
        });
        server_.Get("/chunked", [](const httplib::Request& req, httplib::Response& res) {
            const size_t n = std::stoul(req.get_param_value("n"));
            // A chunked answer carries no Content-Length, so the client can't know the size in
            // advance and has to count what arrives. For n = 1001 the loop writes ten parts of 100
            // bytes and one of 1.
            res.set_chunked_content_provider("text/plain", [n](size_t, httplib::DataSink& sink) {
                const std::string part(100, 'c');
                for (size_t sent = 0; sent < n; sent += part.size())
                    sink.write(part.data(), std::min(part.size(), n - sent));
                sink.done();
                return true;
            });
        });
        server_.Get("/redirect", [](const httplib::Request&, httplib::Response& res) {
            // Points at /echo so that its hit counter shows whether a client followed.
            res.set_redirect("/echo");
        });
        server_.Get("/unavailable", [](const httplib::Request&, httplib::Response& res) {
            res.status = 503;
            res.set_content("down", "text/plain");
        });
        // The system picks a free port, so test runs side by side don't collide. Failure gives a
        // value that isn't positive.
        port_ = server_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        // listen_after_bind blocks until stop(), so it needs a thread of its own.
        serverThread_ = std::thread([this] { server_.listen_after_bind(); });
        // httplib ignores stop() before its accept loop runs; wait for it so TearDown never hangs.
        while (!server_.is_running()) std::this_thread::yield();
    }

    void TearDown() override {
        client_.reset();  // closes kept-alive connections, so the server stops at once
        server_.stop();
        serverThread_.join();
    }

    void echo(const httplib::Request& req, httplib::Response& res) {
        // Handlers run on the server's worker threads, while the tests read these fields from
        // their own.
        std::lock_guard lock(seenMutex_);
        ++echoHits_;
        // Dropping the path from the target leaves the raw query: "/echo?a=1" gives "?a=1".
        // Comparing lengths works because "/echo" holds no escapes, so its decoded path is as long
        // as the raw one.
        seen_ = Seen{req.method,
                     req.body,
                     req.target.substr(req.path.size()),
                     {req.params.begin(), req.params.end()},
                     req.headers};
        res.set_content("echoed", "text/plain");
    }

    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    // Drains the queue on this thread until `done` holds; bounded so that a fault cannot hang.
    bool drainUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            // Callbacks run inside this call, on the test's own thread, so they may write plain
            // locals without a lock.
            queue_.drain();
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }

    // Turns the asynchronous send into a blocking call. If no answer comes in time, the failed
    // expectation is recorded and a default response is returned, so the caller's own checks still
    // run.
    HttpResponse run(HttpRequest request) {
        std::optional<HttpResponse> result;
        client_->send(std::move(request), [&](HttpResponse r) { result = std::move(r); });
        EXPECT_TRUE(drainUntil([&] { return result.has_value(); }));
        return result.value_or(HttpResponse{});
    }

    // Gives nullopt for an absent header, which keeps it apart from an empty one. The caller must
    // not hold seenMutex_, since std::mutex can't be locked twice by one thread.
    std::optional<std::string> seenHeader(const std::string& name) {
        std::lock_guard lock(seenMutex_);
        auto it = seen_.headers.find(name);
        if (it == seen_.headers.end()) return std::nullopt;
        return it->second;
    }

    httplib::Server server_;
    std::thread serverThread_;
    int port_ = 0;
    std::mutex seenMutex_;
    Seen seen_;
    // Guarded by seenMutex_, like seen_. Tests that expect no request to get through check that it
    // is still 0.
    int echoHits_ = 0;
    // Atomic because /slow changes it from several workers at once without taking the mutex.
    std::atomic<int> concurrent_{0};
    std::atomic<int> maxConcurrent_{0};
    PostQueue queue_;
    // Declared after queue_ because it is built with it: members are destroyed in reverse order,
    // so the client goes before the queue.
    std::unique_ptr<HttpClient> client_ = std::make_unique<HttpClient>(queue_);
};

TEST_F(HttpClientTest, GetCarriesQueryAndHeaders) {
    HttpRequest request;
    request.url = url("/echo?token=&random_str=a%20b&name=%C3%A9");
    request.headers = {{"X-Lumo-Check", "yes"}, {"Accept", "text/plain"}};
    const HttpResponse response = run(request);

    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "echoed");
    EXPECT_TRUE(response.error.empty()) << response.error;
    // Locked just after run() has returned. Holding the mutex during the request would block the
    // echo handler, and no answer would come.
    std::lock_guard lock(seenMutex_);
    EXPECT_EQ(seen_.method, "GET");
    EXPECT_EQ(seen_.body, "");
    // The escapes arrive exactly as given, so the client doesn't encode or normalise the URL
    // again.
    EXPECT_EQ(seen_.query, "?token=&random_str=a%20b&name=%C3%A9");
    const std::multimap<std::string, std::string> params{
        {"name", "\xC3\xA9"}, {"random_str", "a b"}, {"token", ""}};
    EXPECT_EQ(seen_.params, params);
    EXPECT_EQ(seen_.headers.find("X-Lumo-Check")->second, "yes");
    EXPECT_EQ(seen_.headers.find("Accept")->second, "text/plain");
}

TEST_F(HttpClientTest, PostSendsBodyWithContentType) {
    // The longer body passes curl's 1 KB "Expect: 100-continue" threshold and stays under the
    // test server's 8 KB limit for form bodies.
    const std::string bodies[] = {"token=&timestamp=1700000000&reward_type=1&reward_amount=20",
                                  std::string(6000, 'q')};
    for (const auto& body : bodies) {
        SCOPED_TRACE(body.size());
        HttpRequest request;
        request.method = "POST";
        request.url = url("/echo");
        request.body = body;
        request.contentType = "application/x-www-form-urlencoded";
        const HttpResponse response = run(request);

        EXPECT_EQ(response.status, 200) << response.error;
        std::lock_guard lock(seenMutex_);
        EXPECT_EQ(seen_.method, "POST");
        EXPECT_EQ(seen_.query, "");
        // A plain comparison inside EXPECT_TRUE keeps a failure from printing 6000 characters; the
        // sizes are enough.
        EXPECT_TRUE(seen_.body == body) << "server got " << seen_.body.size() << " bytes";
        EXPECT_EQ(seen_.headers.find("Content-Type")->second, "application/x-www-form-urlencoded");
    }
}

TEST_F(HttpClientTest, BasicAuthHeaderArrivesOnlyWhenAsked) {
    HttpRequest request;
    request.url = url("/echo");
    request.useBasicAuth = true;
    request.basicAuthUser = "lumo-client";
    // The colon is allowed here: Basic credentials split at the first one, so a password may hold
    // more, but a user name may not. The non-ASCII letter must be encoded as its UTF-8 bytes.
    request.basicAuthPassword = "pa:ss w\xC3\xB6rd";
    ASSERT_EQ(run(request).status, 200);
    EXPECT_EQ(seenHeader("Authorization"),
              "Basic " + engine::base64Encode("lumo-client:pa:ss w\xC3\xB6rd"));

    // User and password stay set, so the flag alone decides whether the header is sent.
    request.useBasicAuth = false;
    ASSERT_EQ(run(request).status, 200);
    EXPECT_EQ(seenHeader("Authorization"), std::nullopt);
}

TEST_F(HttpClientTest, RequestsRunConcurrently) {
    constexpr int kRequests = 20;
    int done = 0;
    int ok = 0;
    for (int i = 0; i < kRequests; ++i) {
        HttpRequest request;
        request.url = url("/slow");
        client_->send(request, [&](HttpResponse r) {
            ++done;
            if (r.status == 200 && r.body == "slow") ++ok;
        });
    }
    // send() must return without waiting: each answer takes at least 200 ms, so all 20 are
    // expected to be open still.
    EXPECT_EQ(client_->inFlight(), static_cast<size_t>(kRequests));
    ASSERT_TRUE(drainUntil([&] { return done == kRequests; }));
    EXPECT_EQ(ok, kRequests);
    EXPECT_EQ(client_->inFlight(), 0u);
    // Asks for just two at once, since how many really overlap depends on scheduling.
    EXPECT_GT(maxConcurrent_.load(), 1) << "the server never saw two requests at once";
}

TEST_F(HttpClientTest, CompletionRunsOnTheThreadThatDrains) {
    std::atomic<bool> called{false};
    std::thread::id calledOn;
    HttpRequest request;
    request.url = url("/echo");
    client_->send(request, [&](HttpResponse) {
        calledOn = std::this_thread::get_id();
        called = true;
    });
    // The response waits in the queue until someone drains it.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    // Looks at the queue without draining it, so the callback has no chance to run yet.
    while (queue_.pending() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    ASSERT_EQ(queue_.pending(), 1u);
    EXPECT_FALSE(called);

    std::thread::id drainer;
    // Drains on a thread other than the one that sent, which tells "runs where drained" from "runs
    // where sent". The join makes both ids readable here without a race.
    std::thread([&] {
        drainer = std::this_thread::get_id();
        queue_.drain();
    }).join();
    EXPECT_TRUE(called);
    EXPECT_EQ(calledOn, drainer);
}

// An error status is still an answer: received() holds and the body is kept, unlike the failures
// that give status 0.
TEST_F(HttpClientTest, ErrorStatusStillDeliversTheBody) {
    HttpRequest request;
    request.url = url("/unavailable");
    const HttpResponse response = run(request);
    EXPECT_EQ(response.status, 503);
    EXPECT_EQ(response.body, "down");
    EXPECT_TRUE(response.received());
}

TEST_F(HttpClientTest, RedirectIsNotFollowed) {
    HttpRequest request;
    request.url = url("/redirect");
    const HttpResponse response = run(request);
    EXPECT_EQ(response.status, 302);
    std::lock_guard lock(seenMutex_);
    EXPECT_EQ(echoHits_, 0);
}

TEST_F(HttpClientTest, NoAnswerGivesStatusZeroAndEmptyBody) {
    lumo::test::LoopbackSocket refusing;
    lumo::test::LoopbackSocket dropping;
    dropping.acceptAndClose();
    struct Case {
        const char* name;
        std::string url;
        long totalTimeoutMs;
    };
    // The 60 s limits lie beyond the 10 s bound of drainUntil, so those cases must fail for their
    // own reason and can't pass by timing out. The time-out case allows 100 ms for an answer that
    // takes 600 ms. The file URL names a local path, so a client that accepted the scheme could
    // return its content as a body.
    const Case cases[] = {
        {"connection refused", "http://127.0.0.1:" + std::to_string(refusing.port()) + "/", 60000},
        {"connection dropped", "http://127.0.0.1:" + std::to_string(dropping.port()) + "/", 60000},
        {"TLS to a plain server", "https://127.0.0.1:" + std::to_string(port_) + "/echo", 60000},
        {"time-out", url("/sleep"), 100},
        {"other scheme", "file:///etc/hostname", 60000},
        {"malformed url", "http://[::1/", 60000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HttpRequest request;
        request.url = c.url;
        request.totalTimeoutMs = c.totalTimeoutMs;
        const HttpResponse response = run(request);
        EXPECT_EQ(response.status, 0);
        EXPECT_FALSE(response.received());
        // No partial or local content may come with a failure; the reason goes into `error` alone.
        EXPECT_EQ(response.body, "");
        EXPECT_FALSE(response.error.empty());
    }
}

TEST_F(HttpClientTest, UntrustedCertificateIsRefused) {
    const std::string dir = ::testing::TempDir();
    const std::string certPath = dir + "lumo-test-cert.pem";
    const std::string keyPath = dir + "lumo-test-key.pem";
    ASSERT_TRUE(writeSelfSignedCertificate(certPath, keyPath));
    httplib::SSLServer tls(certPath.c_str(), keyPath.c_str());
    ASSERT_TRUE(tls.is_valid());
    tls.set_keep_alive_timeout(1);
    // Uses the same echo handler, so echoHits_ would show a request that got past the handshake.
    tls.Get("/echo",
            [this](const httplib::Request& req, httplib::Response& res) { echo(req, res); });
    const int tlsPort = tls.bind_to_any_port("127.0.0.1");
    ASSERT_GT(tlsPort, 0);
    // From here to the join there is no ASSERT: its early return would destroy a joinable thread,
    // which ends the program.
    std::thread tlsThread([&] { tls.listen_after_bind(); });
    while (!tls.is_running()) std::this_thread::yield();

    HttpRequest request;
    request.url = "https://127.0.0.1:" + std::to_string(tlsPort) + "/echo";
    const HttpResponse response = run(request);
    // The client goes first, as in TearDown, whose own reset() then finds an empty pointer and
    // does nothing.
    client_.reset();
    tls.stop();
    tlsThread.join();
    std::remove(certPath.c_str());
    std::remove(keyPath.c_str());

    EXPECT_EQ(response.status, 0);
    EXPECT_EQ(response.body, "");
    // Status 0 would also follow from a failed connection, so the message has to name the
    // certificate as the cause.
    EXPECT_NE(response.error.find("certificate"), std::string::npos) << response.error;
    std::lock_guard lock(seenMutex_);
    EXPECT_EQ(echoHits_, 0);
}

TEST_F(HttpClientTest, OversizedResponseIsNoAnswer) {
    struct Case {
        const char* path;
        size_t size;
        bool received;
    };
    // The limit is inclusive: 1000 bytes pass and 1001 fail. Both sizes run once with an announced
    // length and once chunked, so a check of the Content-Length header alone wouldn't be enough.
    constexpr size_t kLimit = 1000;
    const Case cases[] = {
        {"/sized", kLimit, true},
        {"/sized", kLimit + 1, false},
        {"/chunked", kLimit, true},
        {"/chunked", kLimit + 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.size));
        HttpRequest request;
        request.url = url(std::string(c.path) + "?n=" + std::to_string(c.size));
        request.maxResponseBytes = kLimit;
        const HttpResponse response = run(request);
        EXPECT_EQ(response.received(), c.received) << response.error;
        // An oversized answer leaves an empty body, not its first 1000 bytes.
        EXPECT_EQ(response.body.size(), c.received ? c.size : 0u);
        EXPECT_EQ(response.error.empty(), c.received) << response.error;
    }
}

TEST_F(HttpClientTest, HeaderWithLineBreakIsNotSent) {
    HttpRequest request;
    request.url = url("/echo");
    // Sent as it stands, the line break would end X-Token and start a second header. The whole
    // request is refused rather than the value trimmed, so the server sees nothing.
    request.headers = {{"X-Token", "abc\r\nX-Injected: 1"}};
    const HttpResponse response = run(request);
    EXPECT_EQ(response.status, 0);
    EXPECT_FALSE(response.error.empty());
    std::lock_guard lock(seenMutex_);
    EXPECT_EQ(echoHits_, 0);
}

// Covers both states a request can be in when its client goes away: answered but not yet drained,
// and still waiting for the server.
TEST_F(HttpClientTest, DestroyedClientRunsNoCallback) {
    bool fastCalled = false;
    bool slowCalled = false;
    HttpRequest fast;
    fast.url = url("/echo");
    client_->send(fast, [&](HttpResponse) { fastCalled = true; });
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (queue_.pending() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(1ms);
    ASSERT_EQ(queue_.pending(), 1u);  // answered, waiting in the queue

    HttpRequest slow;
    slow.url = url("/sleep");
    client_->send(slow, [&](HttpResponse) { slowCalled = true; });
    // Both callbacks hold references to locals of this test, and an owner's callback may likewise
    // point at things that die with it; so destruction has to cancel them.
    client_.reset();

    queue_.drain();
    EXPECT_FALSE(fastCalled);
    EXPECT_FALSE(slowCalled);
    // The entry of the answered request has left the queue without calling back.
    EXPECT_EQ(queue_.pending(), 0u);
}

}  // namespace
