/*
 * Tells the time from one of three sources and converts between instants, local dates and ISO
 * text. Until an instant is set, a reading is the system clock; after setNow it is base_ plus the
 * steady time since; a manual clock reads base_ plus the sum of its advances. Setting, shifting
 * and switching modes all go through setNow, which renews these terms together.
 */
#include "engine/core/Clock.h"

#include <ctime>
#include <regex>

#include <fmt/format.h>

namespace engine {

using namespace std::chrono;

std::string LocalDateTime::dateText() const {
    return fmt::format("{:04}-{:02}-{:02}", year, month, day);
}

std::string LocalDateTime::text() const {
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", year, month, day, hour, minute,
                       second);
}

Clock::Clock() : base_(system_clock::now()), steadyBase_(steady_clock::now()) {}

Clock::TimePoint Clock::utcNow() const {
    if (manual_) return base_ + duration_cast<system_clock::duration>(manualOffset_);
    if (!injected_) return system_clock::now();
    // Elapsed time comes from the steady clock, so a later change of the system time does not move
    // an injected clock.
    return base_ + duration_cast<system_clock::duration>(steady_clock::now() - steadyBase_);
}

int64_t Clock::unixSeconds() const {
    return duration_cast<seconds>(utcNow().time_since_epoch()).count();
}

LocalDateTime Clock::localNow() const {
    return toLocal(utcNow());
}

void Clock::setNow(TimePoint instant) {
    base_ = instant;
    steadyBase_ = steady_clock::now();
    // An offset left over would be added to the new instant: after 30 s of advances the clock
    // would read 30 s ahead.
    manualOffset_ = duration<double>(0);
    injected_ = true;
}

void Clock::setManual(bool manual) {
    if (manual == manual_) return;
    // Read before the flag flips, because manual_ picks the source of the reading. setNow then
    // marks the clock as injected, so leaving manual mode runs on from here instead of going back
    // to the system time.
    const TimePoint now = utcNow();
    manual_ = manual;
    setNow(now);
}

void Clock::advance(duration<double> s) {
    if (manual_) manualOffset_ += s;
}

LocalDateTime Clock::toLocal(TimePoint instant) {
    const std::time_t t = system_clock::to_time_t(instant);
    std::tm tm{};
    localtime_r(&t, &tm);
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

Clock::TimePoint Clock::fromLocal(const LocalDateTime& local) {
    std::tm tm{};
    tm.tm_year = local.year - 1900;
    tm.tm_mon = local.month - 1;
    tm.tm_mday = local.day;
    tm.tm_hour = local.hour;
    tm.tm_min = local.minute;
    tm.tm_sec = local.second;
    // -1 makes mktime work out whether daylight saving applies on that date.
    tm.tm_isdst = -1;
    return system_clock::from_time_t(std::mktime(&tm));
}

std::optional<Clock::TimePoint> Clock::parseIso8601(const std::string& text) {
    static const std::regex pattern(
        R"(^(\d{4})-(\d{2})-(\d{2})(?:[T ](\d{2}):(\d{2})(?::(\d{2})(?:\.\d+)?)?)?(Z|[+-]\d{2}:?\d{2})?$)");
    std::smatch m;
    if (!std::regex_match(text, m, pattern)) return std::nullopt;
    LocalDateTime local;
    local.year = std::stoi(m[1]);
    local.month = std::stoi(m[2]);
    local.day = std::stoi(m[3]);
    if (m[4].matched) {
        local.hour = std::stoi(m[4]);
        local.minute = std::stoi(m[5]);
        if (m[6].matched) local.second = std::stoi(m[6]);
    }
    if (local.month < 1 || local.month > 12 || local.day < 1 || local.day > 31 || local.hour > 23 ||
        local.minute > 59 || local.second > 60)
        return std::nullopt;
    if (!m[7].matched) return fromLocal(local);
    // An explicit zone: compute the instant from the civil date directly.
    const auto days =
        sys_days(year_month_day(year(local.year), month(local.month), day(local.day)));
    TimePoint instant = days + hours(local.hour) + minutes(local.minute) + seconds(local.second);
    const std::string zone = m[7];
    if (zone != "Z") {
        const int sign = zone[0] == '-' ? -1 : 1;
        const std::string digits = zone.substr(1);
        const int hh = std::stoi(digits.substr(0, 2));
        // The last two digits are the minutes in both "05:30" and "0530".
        const int mm = std::stoi(digits.substr(digits.size() - 2));
        // 12:00+02:00 is 10:00 UTC, so a positive offset is taken away.
        instant -= (hours(hh) + minutes(mm)) * sign;
    }
    return instant;
}

}  // namespace engine
