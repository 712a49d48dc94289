/*
 * Turns argv into a CommandLine and refuses option combinations that cannot work together. CLI11
 * writes the values straight into the caller's struct, so an option that is not given keeps the
 * struct's default, and the struct may be partly filled when an exit code comes back. The display
 * size is the exception: it is held as text and split once parsing is done. The checks across
 * options then run in order, and the first to fail prints its message to stderr and gives exit
 * code 2.
 */
#include "app/lumo/CommandLine.h"

#include <CLI/CLI.hpp>

#include <cstdio>

namespace lumo::app {

// Splits at the first x or X. "1080x1920" gives 1080 and 1920; "10x20x30" fails because its second
// half, "20x30", is not all digits.
bool parseScreenSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    // The limit of five digits keeps the value at 99999 or less, so std::stoi cannot overflow, and
    // the digit test refuses signs and spaces. "16385" gets past both and fails on the range.
    auto number = [](const std::string& part, int& out) {
        if (part.empty() || part.size() > 5) return false;
        for (char c : part)
            if (c < '0' || c > '9') return false;
        out = std::stoi(part);
        return out >= 1 && out <= 16384;
    };
    // Both halves are read into locals first, so "800x0" does not change the width before the
    // height is refused.
    int w = 0, h = 0;
    if (!number(text.substr(0, x), w) || !number(text.substr(x + 1), h)) return false;
    width = w;
    height = h;
    return true;
}

std::optional<int> parseCommandLine(int argc, char** argv, CommandLine& out) {
    CLI::App cli{"Lumo: join the dots"};
    cli.add_flag("--headless", out.headless, "no window, silent audio, fixed 1/60 s steps");
    cli.add_option("--frames", out.frames, "stop after N frames");
    cli.add_option("--screenshot", out.screenshot, "write the last frame as PNG to FILE");
    cli.add_option("--data-dir", out.dataDir, "persistent data directory (default: XDG data home)");
    cli.add_option("--now", out.now, "start the clock at this ISO-8601 local time");
    cli.add_option("--assets", out.assetsDir,
                   "content folder (default: found next to the program)");
    cli.add_option("--seed", out.seed, "seed of the random generators");
    cli.add_option("--window-width", out.windowWidth, "window width in pixels")
        ->check(CLI::Range(90, 4000));
    cli.add_option("--window-height", out.windowHeight, "window height in pixels")
        ->check(CLI::Range(160, 4000));
    // The leading "!" makes the flag store false when it is given; without it vsync stays true.
    cli.add_flag("!--no-vsync", out.vsync, "do not wait for the display between frames");
    cli.add_option("--host", out.host,
                   "speak the host protocol: stdio (JSON lines on stdin/stdout)")
        ->check(CLI::IsMember({"stdio"}));
    cli.add_option("--platform", out.platform, "platform to act as (default: editor)")
        ->check(CLI::IsMember({"android", "ios", "editor", "other"}));
    std::string screen;
    cli.add_option("--screen", screen,
                   "display size for the layout rules, WxH (default 1080x1920)");
    cli.add_option("--deployment", out.deployment, "deployment settings file (JSON)");
    cli.add_option("--level", out.level,
                   "play this level file on the board (it must pass lumo-levels check)");
    cli.add_option("--script", out.script, "automation: run the commands of FILE (may be a FIFO)");
    cli.add_option("--script-out", out.scriptOut,
                   "automation: write the answers to FILE (default stdout)");
    cli.add_flag("--gallery", out.gallery,
                 "open every window with sample data for us, in and cn; one PNG each");
    cli.add_option("--screenshot-dir", out.screenshotDir, "folder for the pictures of --gallery");
    // TakeLast lets a repeated --country override the earlier one, where CLI11 would otherwise
    // report an error.
    cli.add_option("--country", out.country,
                   "country of the made-up user info in development mode (default: in)")
        ->check(CLI::IsMember({"us", "in", "cn"}))
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    cli.add_flag("--unlock-all", out.unlockAll,
                 "developer switch: every pack and level open (honoured in the debug environment)");
    // CLI11 reports --help through the same exception type; exit() prints the help or the error
    // and returns the matching code, 0 for help.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    if (!screen.empty() && !parseScreenSize(screen, out.screenWidth, out.screenHeight)) {
        std::fprintf(stderr, "--screen: expected WxH with sizes 1 to 16384, got %s\n",
                     screen.c_str());
        return 2;
    }
    // Android means inside the host, which this build reaches only through --host stdio; the
    // host protocol in turn is the Android host's, so it rules out the other platforms.
    if (out.host.empty() && out.platform == "android") {
        std::fprintf(stderr,
                     "--platform android needs --host stdio (the only host transport here)\n");
        return 2;
    }
    // An empty platform is accepted with a host and is left empty here, so later code has to treat
    // the host itself as the sign of android.
    if (!out.host.empty() && !out.platform.empty() && out.platform != "android") {
        std::fprintf(stderr,
                     "--host stdio runs as android; it cannot be combined with --platform %s\n",
                     out.platform.c_str());
        return 2;
    }
    if (!out.script.empty() && !out.host.empty() && out.scriptOut.empty()) {
        std::fprintf(stderr,
                     "--script with --host stdio needs --script-out (stdout is the host's)\n");
        return 2;
    }
    if (out.gallery && out.screenshotDir.empty()) {
        std::fprintf(stderr, "--gallery needs --screenshot-dir DIR\n");
        return 2;
    }
    // Only the options that choose another way of running are refused. Others, such as --frames or
    // --data-dir, are accepted, but runGallery does not read them.
    if (out.gallery && (!out.host.empty() || !out.script.empty() || !out.level.empty())) {
        std::fprintf(stderr, "--gallery runs alone (no --host, --script or --level)\n");
        return 2;
    }
    return std::nullopt;
}

}  // namespace lumo::app
