#pragma once
// Splits the bytes the host writes into lines. Each byte is looked at once, however the input is
// cut into reads. A line longer than the limit is dropped whole: its bytes are skipped up to the
// next newline (never kept, never shown), only its size is reported, and reading resumes with
// the line after it.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace lumo {

class HostLineSplitter {
  public:
    /// The longest line taken: 1 MiB, newline not counted.
    static constexpr std::size_t kMaxLineBytes = std::size_t{1} << 20;

    /// A complete line, without its newline.
    using LineHandler = std::function<void(std::string line)>;
    /// The size in bytes of a line over the limit, once its end is reached.
    using DropHandler = std::function<void(std::size_t bytes)>;

    explicit HostLineSplitter(std::size_t maxLineBytes = kMaxLineBytes)
        : maxLineBytes_(maxLineBytes) {}

    /// Takes the next bytes of the stream.
    void feed(std::string_view bytes, const LineHandler& onLine, const DropHandler& onDrop);
    /// The end of the stream: a last line without its newline still counts.
    void finish(const LineHandler& onLine, const DropHandler& onDrop);

    /// Bytes of the current, unfinished line that are kept (never above the limit).
    std::size_t pendingBytes() const { return line_.size(); }

  private:
    // Adds `part` to the current line, or to the count of a line being dropped.
    void take(std::string_view part);
    void endLine(const LineHandler& onLine, const DropHandler& onDrop);

    std::size_t maxLineBytes_;
    std::string line_;
    bool dropping_ = false;
    std::size_t droppedBytes_ = 0;
};

}  // namespace lumo
