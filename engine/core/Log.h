#pragma once
// The engine's log. Every line goes to standard error, so that standard output stays free for
// the host protocol.

#include <spdlog/spdlog.h>

namespace engine {

/// The process-wide logger (created on first use, writes to stderr).
spdlog::logger& log();

/// Lines logged so far are also kept in memory when capture is on; tests read them back.
void setLogCapture(bool on);
/// The captured lines (message text only), oldest first.
std::vector<std::string> capturedLog();
void clearCapturedLog();
/// True when some captured line contains `needle`.
bool logContains(const std::string& needle);

}  // namespace engine
