// The game executable: parses the command line, creates the engine and runs the frame loop.

#include <cstdio>

#include "app/lumo/CommandLine.h"
#include "app/lumo/TitleScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/DataDir.h"

int main(int argc, char** argv) {
    lumo::app::CommandLine args;
    if (auto code = lumo::app::parseCommandLine(argc, argv, args)) return *code;

    engine::EngineOptions options;
    options.headless = args.headless;
    options.needPicture = !args.screenshot.empty();
    options.windowWidth = args.windowWidth;
    options.windowHeight = args.windowHeight;
    options.vsync = args.vsync;
    options.assetsDir = args.assetsDir;
    options.seed = args.seed;
    if (!args.now.empty()) {
        auto start = engine::Clock::parseIso8601(args.now);
        if (!start) {
            std::fprintf(stderr, "error: --now is not an ISO-8601 date or time: %s\n", args.now.c_str());
            return 2;
        }
        options.startTime = *start;
    }
    std::string error;
    auto dataDir = engine::resolveDataDir(args.dataDir, error);
    if (!dataDir) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 1;
    }
    options.dataDir = dataDir->string();

    auto engine = engine::Engine::create(options, error);
    if (!engine) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 1;
    }

    engine->scenes().registerScene(0, "Title", lumo::app::buildTitleScene);
    engine->scenes().loadSceneNow(0);

    const uint64_t frames = engine->run(args.frames);
    engine::log().info("ran {} frames", frames);

    if (!args.screenshot.empty()) {
        if (!engine->saveScreenshot(args.screenshot, error)) {
            std::fprintf(stderr, "error: cannot write screenshot %s: %s\n", args.screenshot.c_str(), error.c_str());
            return 1;
        }
        engine::log().info("screenshot written to {}", args.screenshot);
    }
    return 0;
}
