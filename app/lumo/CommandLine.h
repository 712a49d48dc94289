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
    std::string host;        ///< "stdio": hosted mode over standard input and output
    std::string platform;    ///< "android", "ios", "editor", "other"; empty: the editor
    int screenWidth = 1080;  ///< display size the layout rules read, in pixels
    int screenHeight = 1920;
    std::string deployment;     ///< deployment settings file; empty: LUMO_DEPLOYMENT or the default
    std::string script;         ///< automation commands (file or FIFO)
    std::string scriptOut;      ///< automation answers; empty: stdout
    std::string level;          ///< play this level file alone instead of the game
    bool gallery = false;       ///< open every window with sample data and take a picture of each
    std::string screenshotDir;  ///< where --gallery writes its pictures
    std::string country;        ///< development mode's made-up country ("us", "in", "cn")
    bool unlockAll = false;     ///< developer switch: every pack and level open ("debug" only)
};

/// Reads "WxH" (sizes 1 to 16384); false, leaving the outputs alone, otherwise.
bool parseScreenSize(const std::string& text, int& width, int& height);

/// Parses argv. Returns the exit code to stop with (0 for --help) when the program should not
/// run, nullopt to go on.
std::optional<int> parseCommandLine(int argc, char** argv, CommandLine& out);

}  // namespace lumo::app
