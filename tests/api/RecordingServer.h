#pragma once
// A cpp-httplib server on 127.0.0.1 (ephemeral port) that records every request it gets and
// answers with a status and body the test chooses. It stops when destroyed.

#include <httplib.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace lumo::test {

struct SeenRequest {
    std::string method;
    std::string path;   // still percent-encoded, without the query
    std::string query;  // raw, "" when none
    std::string body;
    std::string contentType;
    std::vector<std::string> authorization;  // every Authorization header that came
};

class RecordingServer {
  public:
    RecordingServer() {
        auto handler = [this](const httplib::Request& request, httplib::Response& response) {
            SeenRequest seen;
            seen.method = request.method;
            const size_t mark = request.target.find('?');
            seen.path = request.target.substr(0, mark);
            if (mark != std::string::npos) seen.query = request.target.substr(mark + 1);
            seen.body = request.body;
            seen.contentType = request.get_header_value("Content-Type");
            for (size_t i = 0; i < request.get_header_value_count("Authorization"); ++i)
                seen.authorization.push_back(request.get_header_value("Authorization", i));
            std::lock_guard lock(mutex_);
            seen_.push_back(std::move(seen));
            response.status = status_;
            response.set_content(body_, contentType_);
        };
        server_.Get(".*", handler);
        server_.Post(".*", handler);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() before the accept loop runs would be lost and the join would hang.
        for (int i = 0; i < 5000 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~RecordingServer() {
        server_.stop();
        if (thread_.joinable()) thread_.join();
    }
    RecordingServer(const RecordingServer&) = delete;
    RecordingServer& operator=(const RecordingServer&) = delete;

    int port() const { return port_; }
    std::string baseUrl(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    void answer(int status, std::string body, std::string contentType = "application/json") {
        std::lock_guard lock(mutex_);
        status_ = status;
        body_ = std::move(body);
        contentType_ = std::move(contentType);
    }
    std::vector<SeenRequest> seen() const {
        std::lock_guard lock(mutex_);
        return seen_;
    }

  private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = -1;
    mutable std::mutex mutex_;
    std::vector<SeenRequest> seen_;
    int status_ = 200;
    std::string body_ = "{}";
    std::string contentType_ = "application/json";
};

}  // namespace lumo::test
