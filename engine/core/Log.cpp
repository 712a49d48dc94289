/*
 * Builds one process-wide logger that feeds two sinks: coloured standard error and an in-memory
 * list that fills only while capture is switched on. Logger and capture sink are function-local
 * statics, so each comes into being on first use. The capture functions reach the list under the
 * sink's own mutex, the same one that logging threads take.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <mutex>

namespace engine {
namespace {

class CaptureSink final : public spdlog::sinks::base_sink<std::mutex> {
  public:
    bool enabled = false;
    std::vector<std::string> lines;
    std::mutex& lock() { return mutex_; }

  protected:
    // The base sink already holds mutex_ when it calls this, so locking again here would deadlock.
    // Only the bare message is stored, without the pattern's time and level.
    void sink_it_(const spdlog::details::log_msg& msg) override {
        if (enabled) lines.emplace_back(msg.payload.data(), msg.payload.size());
    }
    void flush_() override {}
};

std::shared_ptr<CaptureSink>& captureSink() {
    static auto sink = std::make_shared<CaptureSink>();
    return sink;
}

}  // namespace

spdlog::logger& log() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto err = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        auto l =
            std::make_shared<spdlog::logger>("lumo", spdlog::sinks_init_list{err, captureSink()});
        l->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        l->set_level(spdlog::level::info);
        return l;
    }();
    return *logger;
}

void setLogCapture(bool on) {
    log();
    std::lock_guard guard(captureSink()->lock());
    captureSink()->enabled = on;
}

std::vector<std::string> capturedLog() {
    std::lock_guard guard(captureSink()->lock());
    return captureSink()->lines;
}

void clearCapturedLog() {
    std::lock_guard guard(captureSink()->lock());
    captureSink()->lines.clear();
}

bool logContains(const std::string& needle) {
    // Searches a copy, so the mutex is not held during the scan.
    for (const auto& line : capturedLog())
        if (line.find(needle) != std::string::npos) return true;
    return false;
}

}  // namespace engine
