#include "app/lumo/CommandLine.h"

#include <CLI/CLI.hpp>

namespace lumo::app {

std::optional<int> parseCommandLine(int argc, char** argv, CommandLine& out) {
    CLI::App cli{"Lumo: join the dots"};
    cli.add_flag("--headless", out.headless, "no window, silent audio, fixed 1/60 s steps");
    cli.add_option("--frames", out.frames, "stop after N frames");
    cli.add_option("--screenshot", out.screenshot, "write the last frame as PNG to FILE");
    cli.add_option("--data-dir", out.dataDir, "persistent data directory (default: XDG data home)");
    cli.add_option("--now", out.now, "start the clock at this ISO-8601 local time");
    cli.add_option("--assets", out.assetsDir, "content folder (default: found next to the program)");
    cli.add_option("--seed", out.seed, "seed of the random generators");
    cli.add_option("--window-width", out.windowWidth, "window width in pixels")->check(CLI::Range(90, 4000));
    cli.add_option("--window-height", out.windowHeight, "window height in pixels")->check(CLI::Range(160, 4000));
    cli.add_flag("!--no-vsync", out.vsync, "do not wait for the display between frames");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    return std::nullopt;
}

}  // namespace lumo::app
