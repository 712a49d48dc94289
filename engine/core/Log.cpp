/*
 * Provides the shared logger, an in-memory copy of its messages for reading back, and the escaping
 * that makes outside text fit for a log line. One logger feeds two sinks, standard error and the
 * capture sink; the capture functions reach the latter directly and take its mutex, the same one
 * the logging threads use. Escaping is not automatic: callers pass outside text through logText()
 * before logging it.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <algorithm>
#include <mutex>

namespace engine {
namespace {

class CaptureSink final : public spdlog::sinks::base_sink<std::mutex> {
  public:
    bool enabled = false;
    std::vector<std::string> lines;
    // The mutex that base_sink holds while it writes a message. It is not recursive, so logging
    // while holding it would deadlock.
    std::mutex& lock() { return mutex_; }

  protected:
    // Runs with the mutex held. The payload is the bare message without time or level, and it is
    // copied because the view ends with the call.
    void sink_it_(const spdlog::details::log_msg& msg) override {
        if (enabled) lines.emplace_back(msg.payload.data(), msg.payload.size());
    }
    void flush_() override {}
};

std::shared_ptr<CaptureSink>& captureSink() {
    static auto sink = std::make_shared<CaptureSink>();
    return sink;
}

// Length of the UTF-8 sequence at `at` (1 to 4), or 0 when the bytes there are not one.
std::size_t utf8Length(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[at + i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead < 0x80) return 1;
    // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII characters.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong form
        if (lead == 0xED) high = 0x9F;  // no surrogate
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
    } else {
        return 0;
    }
    // Checked before any further byte is read, so a sequence cut off by the end of the text counts
    // as invalid.
    if (at + length > text.size()) return 0;
    if (byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
    return length;
}

}  // namespace

std::string logText(std::string_view text, std::size_t maxBytes) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(std::min(text.size(), maxBytes) + 16);
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t length = utf8Length(text, at);
        // The limit counts bytes of the input, not of the longer escaped output. With a limit of
        // 200, a two-byte character at offset 199 would end at 201, so the cut falls before it.
        if (at + std::max<std::size_t>(length, 1) > maxBytes) break;
        const auto c = static_cast<unsigned char>(text[at]);
        // An invalid byte is escaped alone and the scan resumes at the next one, so valid text
        // after it survives. Byte 0x1b gives the digits 1 and b.
        if (length == 0 || c < 0x20 || c == 0x7f) {
            switch (c) {
                case '\n':
                    out += "\\n";
                    break;
                case '\r':
                    out += "\\r";
                    break;
                case '\t':
                    out += "\\t";
                    break;
                default:
                    out += "\\x";
                    out += kHex[c >> 4];
                    out += kHex[c & 0xf];
            }
            ++at;
            continue;
        }
        const std::string_view sequence = text.substr(at, length);
        // C1 controls (terminal escapes) and the line and paragraph separators.
        const bool control =
            length == 2 && c == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0;
        const bool separator = sequence == "\xE2\x80\xA8" || sequence == "\xE2\x80\xA9";
        if (control || separator) {
            const unsigned code = control ? static_cast<unsigned char>(text[at + 1])
                                          : (sequence == "\xE2\x80\xA8" ? 0x2028u : 0x2029u);
            out += "\\u";
            for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(code >> shift) & 0xf];
        } else {
            out += sequence;
        }
        at += length;
    }
    // Bytes remain only if the loop stopped at the limit; the size told is that of the whole
    // input.
    if (at < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

// The static is initialised once, even when several threads log first at the same time. Messages
// below info reach neither sink, so capture does not see them either.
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

// Switching capture off keeps the lines already collected; clearCapturedLog() drops them.
void setLogCapture(bool on) {
    log();
    std::lock_guard guard(captureSink()->lock());
    captureSink()->enabled = on;
}

// Returns a copy made under the lock, so the caller can walk it while other threads go on logging.
std::vector<std::string> capturedLog() {
    std::lock_guard guard(captureSink()->lock());
    return captureSink()->lines;
}

void clearCapturedLog() {
    std::lock_guard guard(captureSink()->lock());
    captureSink()->lines.clear();
}

// Searches message text only, so a needle with a level or time from the printed prefix does not
// match through that prefix.
bool logContains(const std::string& needle) {
    for (const auto& line : capturedLog())
        if (line.find(needle) != std::string::npos) return true;
    return false;
}

}  // namespace engine
