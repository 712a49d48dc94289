#pragma once
// Wall-clock time for daily features. Injectable: tests and `--now` start it at a chosen
// instant, and the headless loop advances it with game frames so a run is repeatable.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

/// A local calendar date and time of day.
struct LocalDateTime {
    int year = 1970;
    int month = 1;  ///< 1..12
    int day = 1;    ///< 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;

    /// ISO "yyyy-MM-dd".
    std::string dateText() const;
    /// ISO "yyyy-MM-ddTHH:mm:ss".
    std::string text() const;
    bool operator==(const LocalDateTime&) const = default;
};

class Clock {
  public:
    using TimePoint = std::chrono::system_clock::time_point;

    Clock();

    /// The current instant.
    TimePoint utcNow() const;
    /// Whole seconds since 1970-01-01 00:00:00 UTC.
    int64_t unixSeconds() const;
    /// The current local date and time (the process's time zone).
    LocalDateTime localNow() const;
    /// Local "yyyy-MM-dd" of now.
    std::string localDateText() const { return localNow().dateText(); }

    /// From now on the clock reads `instant` and runs on from there.
    void setNow(TimePoint instant);
    /// Manual clocks move only through `advance` (headless, tests); others follow real time.
    void setManual(bool manual);
    bool manual() const { return manual_; }
    /// Moves a manual clock forward (ignored by a real-time clock).
    void advance(std::chrono::duration<double> seconds);
    /// Moves the clock by `offset` (either way) whatever its kind; it runs on from there as
    /// before. QA and tests move daily features to another day this way.
    void shift(std::chrono::seconds offset) { setNow(utcNow() + offset); }

    /// Parses ISO-8601 "yyyy-MM-dd", "yyyy-MM-ddTHH:mm[:ss]" (local time), optionally with "Z"
    /// or "+HH:MM"/"-HH:MM" (an absolute instant). nullopt when malformed.
    static std::optional<TimePoint> parseIso8601(const std::string& text);
    /// Local date and time of an instant.
    static LocalDateTime toLocal(TimePoint instant);
    /// The instant of a local date and time.
    static TimePoint fromLocal(const LocalDateTime& local);

  private:
    TimePoint base_;
    std::chrono::steady_clock::time_point steadyBase_;
    std::chrono::duration<double> manualOffset_{0};
    bool injected_ = false;
    bool manual_ = false;
};

}  // namespace engine
