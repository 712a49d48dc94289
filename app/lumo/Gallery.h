#pragma once
// `lumo --gallery --screenshot-dir DIR`: opens every window of the game's gallery in turn, with
// sample data for each country, over the game scene, and writes "<window>-<country>.png".

#include <optional>

#include "app/lumo/CommandLine.h"
#include "engine/core/Clock.h"

namespace lumo::app {

/// Runs the gallery; the exit code of the program.
int runGallery(const CommandLine& args, std::optional<engine::Clock::TimePoint> startTime);

}  // namespace lumo::app
