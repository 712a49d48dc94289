#pragma once
// The driver's `clock` command, which moves the engine's injectable clock so that daily
// features can be tried on any date:
//
//   clock               answers the current local time
//   clock +1d           moves the clock by a signed amount of d(ays), h(ours), m(inutes) or
//   clock -3h           s(econds); several parts may follow one another ("+1d12h")
//   clock 2026-05-01    sets it to an ISO-8601 date or time (local unless it carries a zone)
//
// Every form answers {"now":"yyyy-MM-ddTHH:mm:ss"} (local time after the change).

#include <chrono>
#include <optional>
#include <string>

namespace engine {

class ScriptDriver;

/// Parses a signed offset such as "+1d", "-3h", "+1d12h", "+90s"; nullopt when malformed or
/// beyond 100 years.
std::optional<std::chrono::seconds> ParseClockOffset(const std::string& text);

/// Registers `clock` on `driver`.
void RegisterClockCommand(ScriptDriver& driver);

}  // namespace engine
