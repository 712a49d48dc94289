#pragma once
// The engine's log. Every line goes to standard error, so that standard output stays free for
// the host protocol.

#include <spdlog/spdlog.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The most bytes of one outside text that a log line shows.
inline constexpr std::size_t kLogTextBytes = 200;

/// `text` made fit for one log line, for whatever comes from outside (host texts, server bodies,
/// user info, names read from files): control characters, line separators and bytes that are
/// not UTF-8 are written as escapes ("\n", "\x1b", "\u2028"), so the text can neither end the
/// line nor forge another, and a text longer than `maxBytes` is cut there (never inside a
/// character) with its whole length told: "abc... (2097152 bytes)". Secrets are not its
/// business: redact them first.
std::string logText(std::string_view text, std::size_t maxBytes = kLogTextBytes);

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
