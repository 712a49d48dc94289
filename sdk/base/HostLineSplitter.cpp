/*
 * Collects stream bytes until a newline and hands each line to a callback. feed passes pieces to
 * take, which keeps or merely counts them, and endLine reports the outcome and resets the state.
 */
#include "sdk/base/HostLineSplitter.h"

namespace lumo {

void HostLineSplitter::take(std::string_view part) {
    // With a limit of 10, 8 kept bytes and a part of 5, the line is dropped and its count becomes
    // 8 + 5 = 13. Exactly 10 bytes still fit.
    if (!dropping_ && line_.size() + part.size() > maxLineBytes_) {
        dropping_ = true;
        droppedBytes_ = line_.size();
        line_.clear();
        line_.shrink_to_fit();
    }
    if (dropping_)
        droppedBytes_ += part.size();
    else
        line_.append(part);
}

void HostLineSplitter::endLine(const LineHandler& onLine, const DropHandler& onDrop) {
    if (dropping_) {
        const std::size_t bytes = droppedBytes_;
        dropping_ = false;
        droppedBytes_ = 0;
        if (onDrop) onDrop(bytes);
        return;
    }
    std::string line = std::move(line_);
    // A moved-from string has unspecified content, so it is cleared before the next line.
    line_.clear();
    if (onLine) onLine(std::move(line));
}

void HostLineSplitter::feed(std::string_view bytes, const LineHandler& onLine,
                            const DropHandler& onDrop) {
    // Only the new bytes are searched: the kept part of the line has no newline.
    while (!bytes.empty()) {
        const std::size_t newline = bytes.find('\n');
        if (newline == std::string_view::npos) {
            take(bytes);
            return;
        }
        take(bytes.substr(0, newline));
        endLine(onLine, onDrop);
        bytes.remove_prefix(newline + 1);
    }
}

void HostLineSplitter::finish(const LineHandler& onLine, const DropHandler& onDrop) {
    // Input that ended with a newline gives no extra empty line.
    if (dropping_ || !line_.empty()) endLine(onLine, onDrop);
}

}  // namespace lumo
