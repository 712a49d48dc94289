/*
 * Runs HTTP transfers on one worker thread and hands each outcome to a queue. send() puts a
 * Transfer into a list under the mutex and wakes the worker, which configures it, drives it
 * through the curl multi handle and posts the completion. The posted function holds the Shared
 * state rather than the client, so it can find out that the client has shut down. Shutdown stops
 * and joins the worker before it clears that state and releases what was left over.
 */
#include "engine/net/HttpClient.h"

#include "engine/core/Log.h"
#include "engine/core/PostQueue.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <unordered_map>

namespace engine {
namespace {

// Upper bound on one wait of the worker; a wake-up or network activity ends it sooner.
constexpr int kPollTimeoutMs = 1000;

// libcurl's global set-up must precede its other calls. Later clients skip it, even when the first
// attempt failed and was logged.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            log().error("HttpClient: curl_global_init failed");
    });
}

// A header line built from these must stay one line: no CR, LF or NUL anywhere.
bool safeHeaderText(const std::string& text) {
    // The explicit length keeps the NUL in the searched set; a set built from the bare literal
    // would end before it.
    return text.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

bool safeHeaderName(const std::string& name) {
    return !name.empty() && safeHeaderText(name) && name.find_first_of(": \t") == std::string::npos;
}

// State that posted completions share with the client, so that they can outlive it.
struct Shared {
    // Cleared by shutdown(); a completion still in the queue then returns without touching its
    // callback.
    std::atomic<bool> alive{true};
    std::atomic<size_t> inFlight{0};
};

// Owns everything libcurl points into during a transfer: the POST body, the header list, the error
// buffer and the object itself as write target. It is therefore held by unique_ptr and never
// copied, so that its address stays the same while lists and maps move it around.
struct Transfer {
    HttpRequest request;
    std::function<void(HttpResponse)> onDone;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string body;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    Transfer(HttpRequest r, std::function<void(HttpResponse)> f)
        : request(std::move(r)), onDone(std::move(f)) {}
    ~Transfer() {
        // The handle goes first, because it still refers to the header list.
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    // libcurl calls this for each piece of the body. With a limit of 10 bytes and 8 stored, a
    // piece of 2 fits and a piece of 4 aborts. The flag lets describe() name the limit instead of
    // a general write error.
    static size_t onWrite(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        const size_t n = size * count;
        if (self->body.size() + n > self->request.maxResponseBytes) {
            self->tooLarge = true;
            return 0;  // anything but n aborts the transfer
        }
        self->body.append(data, n);
        return n;
    }

    bool addHeader(const std::string& line) {
        // On failure the append returns null and leaves the old list intact, so headers is
        // replaced only on success and the destructor can still free it.
        curl_slist* next = curl_slist_append(headers, line.c_str());
        if (!next) return false;
        headers = next;
        return true;
    }

    // Configures the easy handle; false and `error` set when the request cannot be sent.
    bool setup(std::string& error) {
        easy = curl_easy_init();
        if (!easy) {
            error = "cannot create a transfer";
            return false;
        }
        const bool isGet = request.method == "GET";
        const bool isPost = request.method == "POST";
        if (!isGet && !isPost) {
            error = "unsupported method " + request.method;
            return false;
        }
        for (const auto& [name, value] : request.headers) {
            if (!safeHeaderName(name) || !safeHeaderText(value)) {
                // A name with line breaks or NUL is shown as "?", which keeps the message on one
                // line.
                error = "invalid header \"" + (safeHeaderText(name) ? name : "?") + "\"";
                return false;
            }
            if (!addHeader(name + ": " + value)) {
                error = "out of memory";
                return false;
            }
        }
        if (!request.contentType.empty()) {
            if (!safeHeaderText(request.contentType)) {
                error = "invalid content type";
                return false;
            }
            if (!addHeader("Content-Type: " + request.contentType)) {
                error = "out of memory";
                return false;
            }
        }
        // No "Expect: 100-continue" round trip before larger bodies.
        if (isPost && !addHeader("Expect:")) {
            error = "out of memory";
            return false;
        }

        CURLcode rc = CURLE_OK;
        // The first failing option sticks in rc and the later ones are skipped, so one check at
        // the end covers them all.
        auto set = [&](CURLoption option, auto value) {
            if (rc == CURLE_OK) rc = curl_easy_setopt(easy, option, value);
        };
        set(CURLOPT_ERRORBUFFER, errorBuffer);
        set(CURLOPT_URL, request.url.c_str());
        set(CURLOPT_PROTOCOLS_STR, "http,https");
        set(CURLOPT_NOSIGNAL, 1L);
        set(CURLOPT_FOLLOWLOCATION, 0L);
        set(CURLOPT_SSL_VERIFYPEER, 1L);
        set(CURLOPT_SSL_VERIFYHOST, 2L);
        set(CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs);
        set(CURLOPT_TIMEOUT_MS, request.totalTimeoutMs);
        // Refuses at once a response whose announced length is already too large.
        set(CURLOPT_MAXFILESIZE_LARGE,
            static_cast<curl_off_t>(std::min<size_t>(request.maxResponseBytes, INT64_MAX)));
        set(CURLOPT_WRITEFUNCTION, &Transfer::onWrite);
        set(CURLOPT_WRITEDATA, this);
        if (headers) set(CURLOPT_HTTPHEADER, headers);
        if (isGet) {
            set(CURLOPT_HTTPGET, 1L);
        } else {
            set(CURLOPT_POST, 1L);
            set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
            set(CURLOPT_POSTFIELDS, request.body.c_str());
        }
        if (request.useBasicAuth) {
            set(CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
            set(CURLOPT_USERNAME, request.basicAuthUser.c_str());
            set(CURLOPT_PASSWORD, request.basicAuthPassword.c_str());
        }
        if (rc != CURLE_OK) {
            error = curl_easy_strerror(rc);
            return false;
        }
        return true;
    }

    std::string describe(CURLcode code) const {
        // Checked first, since an abort by onWrite reaches here as a plain write error.
        if (tooLarge || code == CURLE_FILESIZE_EXCEEDED)
            return "response larger than " + std::to_string(request.maxResponseBytes) + " bytes";
        std::string text = curl_easy_strerror(code);
        std::string detail = errorBuffer;
        while (!detail.empty() && (detail.back() == '\n' || detail.back() == '\r'))
            detail.pop_back();
        if (!detail.empty()) text += ": " + detail;
        return text;
    }
};

}  // namespace

// The worker alone drives the multi handle; other threads only call curl_multi_wakeup on it, which
// libcurl allows. The queue is borrowed and is used from the worker as well as from send().
struct HttpClient::Impl {
    PostQueue& queue;
    std::shared_ptr<Shared> shared = std::make_shared<Shared>();
    CURLM* multi = nullptr;

    std::mutex mutex;
    std::vector<std::unique_ptr<Transfer>> incoming;  // guarded by mutex
    // Set by shutdown() to end the worker, and by run() when the worker ends for any handled
    // reason.
    bool stopping = false;                            // guarded by mutex
    // Transfers cut off by shutdown; handed back so their callbacks die on the main thread.
    std::vector<std::unique_ptr<Transfer>> dropped;  // guarded by mutex
    // Started in the constructor's body, once the other members exist. It must be joined before
    // destruction, as destroying a joinable thread terminates the program.
    std::thread worker;

    explicit Impl(PostQueue& q) : queue(q) {
        initCurlOnce();
        multi = curl_multi_init();
        if (multi)
            worker = std::thread([this] { run(); });
        else
            log().error("HttpClient: cannot create the transfer set");
    }

    ~Impl() {
        // Runs after shutdown() has joined the worker, and run() has by then removed the active
        // handles from the set, as libcurl expects before this call.
        if (multi) curl_multi_cleanup(multi);
    }

    void wake() {
        if (multi) curl_multi_wakeup(multi);
    }

    void fail(std::unique_ptr<Transfer> transfer, std::string error) {
        HttpResponse response;
        response.error = std::move(error);
        complete(std::move(transfer), std::move(response));
    }

    // Makes the response consistent before posting it: status 0 always comes with an empty body
    // and a non-empty error. The transfer itself is freed here, on the calling thread; only its
    // callback travels on.
    void complete(std::unique_ptr<Transfer> transfer, HttpResponse response) {
        if (response.status == 0) {
            response.body.clear();
            if (response.error.empty()) response.error = "no response";
        }
        queue.post([shared = shared, onDone = std::move(transfer->onDone),
                    response = std::move(response)]() mutable {
            if (!shared->alive.load()) return;
            // Lowered before the callback, so inFlight() called from inside it no longer counts
            // this request.
            shared->inFlight.fetch_sub(1);
            if (onDone) onDone(std::move(response));
        });
    }

    void finish(std::unique_ptr<Transfer> transfer, CURLcode code) {
        HttpResponse response;
        // A status such as 404 also arrives as CURLE_OK and counts as an answer. On other codes
        // the status stays 0 and a partly received body is left behind.
        if (code == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status);
            response.status = static_cast<int>(status);
            response.body = std::move(transfer->body);
            if (status == 0) response.error = "no HTTP status received";
        } else {
            response.error = transfer->describe(code);
        }
        complete(std::move(transfer), std::move(response));
    }

    void run() {
        std::unordered_map<CURL*, std::unique_ptr<Transfer>> active;
        // An exception that left the thread's function would terminate the program.
        try {
            loop(active);
        } catch (const std::exception& e) {
            log().error("HttpClient: worker stopped: {}", e.what());
        }
        std::lock_guard lock(mutex);
        stopping = true;  // later sends are refused rather than left waiting forever
        for (auto& [easy, transfer] : active) {
            // Detached from the set here, because the Transfer's destructor will later clean up
            // the easy handle on another thread.
            curl_multi_remove_handle(multi, easy);
            dropped.push_back(std::move(transfer));
        }
    }

    // Each round takes the new requests, starts them, advances all transfers, finishes the
    // completed ones and then waits. Returns only when stopping is set; requests not yet taken
    // stay in incoming for shutdown() to release.
    void loop(std::unordered_map<CURL*, std::unique_ptr<Transfer>>& active) {
        for (;;) {
            std::vector<std::unique_ptr<Transfer>> batch;
            {
                std::lock_guard lock(mutex);
                if (stopping) return;
                // Swapped out so that setup runs without the lock and send() is not held up.
                batch.swap(incoming);
            }
            for (auto& transfer : batch) {
                std::string error;
                if (transfer->setup(error) &&
                    curl_multi_add_handle(multi, transfer->easy) != CURLM_OK)
                    error = "cannot start the transfer";
                if (!error.empty()) {
                    fail(std::move(transfer), std::move(error));
                    continue;
                }
                // The easy handle is the key because completion messages identify their transfer
                // by it.
                CURL* easy = transfer->easy;
                active.emplace(easy, std::move(transfer));
            }
            int running = 0;
            curl_multi_perform(multi, &running);
            int queued = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
                if (message->msg != CURLMSG_DONE) continue;
                CURL* easy = message->easy_handle;
                // Copied out before the handle is removed, since removal invalidates the message.
                const CURLcode code = message->data.result;
                curl_multi_remove_handle(multi, easy);
                auto it = active.find(easy);
                if (it == active.end()) continue;
                std::unique_ptr<Transfer> transfer = std::move(it->second);
                active.erase(it);
                finish(std::move(transfer), code);
            }
            // A wake-up sent before this call is remembered and makes it return at once, so a
            // request added since the swap above does not wait for the time-out.
            curl_multi_poll(multi, nullptr, 0, kPollTimeoutMs, nullptr);
        }
    }
};

HttpClient::HttpClient(PostQueue& queue) : impl_(std::make_unique<Impl>(queue)) {}

HttpClient::~HttpClient() {
    shutdown();
}

void HttpClient::send(HttpRequest request, std::function<void(HttpResponse)> onDone) {
    {
        std::lock_guard lock(impl_->mutex);
        if (impl_->stopping) {
            log().warn("HttpClient: request after shutdown ignored");
            return;
        }
        // Counted before the transfer can complete; a decrement that came first would wrap the
        // unsigned counter.
        impl_->shared->inFlight.fetch_add(1);
        auto transfer = std::make_unique<Transfer>(std::move(request), std::move(onDone));
        if (!impl_->multi) {
            impl_->fail(std::move(transfer), "HTTP client unavailable");
            return;
        }
        impl_->incoming.push_back(std::move(transfer));
    }
    impl_->wake();
}

size_t HttpClient::inFlight() const {
    return impl_->shared->inFlight.load();
}

// The order matters: the worker is joined first, so nothing more is posted when alive is cleared.
// Completions already queued then return before their decrement, which leaves the counter at 0. A
// second call finds no joinable thread and empty lists.
void HttpClient::shutdown() {
    {
        std::lock_guard lock(impl_->mutex);
        impl_->stopping = true;
    }
    impl_->wake();
    if (impl_->worker.joinable()) impl_->worker.join();
    impl_->shared->alive.store(false);
    impl_->shared->inFlight.store(0);
    // Declared outside the locked block, so the transfers and their callbacks are destroyed on
    // this thread after the mutex is released.
    std::vector<std::unique_ptr<Transfer>> incoming, dropped;
    {
        std::lock_guard lock(impl_->mutex);
        incoming.swap(impl_->incoming);
        dropped.swap(impl_->dropped);
    }
}

}  // namespace engine
