#pragma once
// The command line of the game executable.

#include <cstdint>
#include <optional>
#include <string>

namespace lumo::app {

struct CommandLine {
    bool headless = false;
    int64_t frames = -1;  ///< stop after this many frames; -1 runs until the window closes
    std::string screenshot;
    std::string dataDir;
    std::string now;
    std::string assetsDir;
    std::optional<uint64_t> seed;
    int windowWidth = 540;
    int windowHeight = 960;
    bool vsync = true;
};

/// Parses argv. Returns the exit code to stop with (0 for --help) when the program should not
/// run, nullopt to go on.
std::optional<int> parseCommandLine(int argc, char** argv, CommandLine& out);

}  // namespace lumo::app
