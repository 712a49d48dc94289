// The game executable: parses the command line, creates the engine, chooses the run mode and
// runs the frame loop from the start-up scene.

#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>

#include "app/lumo/CommandLine.h"
#include "app/lumo/Gallery.h"
#include "app/lumo/GameScene.h"
#include "app/lumo/GameWiring.h"
#include "app/lumo/LevelPlayScene.h"
#include "app/lumo/LumoRewardStartup.h"
#include "app/lumo/RewardWindows.h"
#include "app/lumo/StartupScene.h"
#include "engine/automation/ScriptDriver.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/QuitSignals.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataDir.h"
#include "game/levels/solver/LevelChecker.h"
#include "game/screens/PuzzleAutomation.h"
#include "game/screens/PuzzleAutomationPlayer.h"
#include "game/ui/DisplayInfo.h"
#include "game/ui/GameAutomation.h"
#include "sdk/api/DeploymentSettings.h"
#include "sdk/base/LoadingController.h"
#include "sdk/base/LumoAppConstant.h"
#include "sdk/base/LumoAppInteraction.h"
#include "sdk/base/StdioHostTransport.h"
#include "sdk/base/Toast.h"
#include "sdk/newbwithdraw/NewbWithdrawAutomation.h"

namespace {

// A host on the command line wins over the platform name: with both a host and "ios" the result is
// Android. An empty or unknown name gives Editor.
lumo::HostPlatform platformOf(const lumo::app::CommandLine& args) {
    if (!args.host.empty() || args.platform == "android") return lumo::HostPlatform::Android;
    if (args.platform == "ios") return lumo::HostPlatform::Ios;
    if (args.platform == "other") return lumo::HostPlatform::Other;
    return lumo::HostPlatform::Editor;
}

// The switch has no default, so a compiler can warn when a new platform is not handled; the return
// after it serves values outside the enumeration.
lumo::RunMode runModeOf(lumo::HostPlatform platform) {
    switch (platform) {
        case lumo::HostPlatform::Android:
            return lumo::RunMode::Hosted;
        case lumo::HostPlatform::Editor:
            return lumo::RunMode::Development;
        case lumo::HostPlatform::Ios:
        case lumo::HostPlatform::Other:
            return lumo::RunMode::OtherPlatform;
    }
    return lumo::RunMode::Development;
}

// A failed load is only logged, so the game still starts without its reward server.
void loadDeployment(const std::string& path) {
    std::string error;
    if (auto settings = lumo::DeploymentSettings::Load(path, error)) {
        lumo::LoadDeployment(*settings);
        engine::log().info("deployment settings loaded from {}",
                           lumo::DeploymentSettings::ResolvePath(path));
    } else {
        engine::log().warn("{}; the reward server cannot be reached", error);
    }
}

}  // namespace

int main(int argc, char** argv) {
    lumo::app::CommandLine args;
    // A returned value is the exit code and ends the program here; no value means the arguments
    // were filled in and the run goes on.
    if (auto code = lumo::app::parseCommandLine(argc, argv, args)) return *code;
    std::optional<engine::Clock::TimePoint> startTime;
    // Parsed ahead of the gallery branch because the gallery and the engine both take the start
    // time. A bad date exits with 2, while the failures further down exit with 1.
    if (!args.now.empty()) {
        startTime = engine::Clock::parseIso8601(args.now);
        if (!startTime) {
            std::fprintf(stderr, "error: --now is not an ISO-8601 date or time: %s\n",
                         args.now.c_str());
            return 2;
        }
    }
    // The gallery run ends main here, so the level, data directory and run mode steps below do not
    // apply to it.
    if (args.gallery) return lumo::app::runGallery(args, startTime);
    lumo::app::unlockAllForDevelopers = args.unlockAll;
    if (!args.country.empty()) lumo::LoadingController::developmentCountry = args.country;

    engine::EngineOptions options;
    options.headless = args.headless;
    // The automation driver takes screenshots on request, so it needs frames drawn.
    options.needPicture = !args.screenshot.empty() || !args.script.empty();
    // A host talks in real time: a headless hosted run keeps to 60 frames a second.
    options.paceHeadless = !args.host.empty();
    options.windowWidth = args.windowWidth;
    options.windowHeight = args.windowHeight;
    options.vsync = args.vsync;
    options.assetsDir = args.assetsDir;
    options.seed = args.seed;
    options.startTime = startTime;
    std::string error;
    std::string levelText;
    if (!args.level.empty()) {
        auto text = engine::readFile(args.level, error);
        if (!text) {
            std::fprintf(stderr, "error: cannot read level %s: %s\n", args.level.c_str(),
                         error.c_str());
            return 1;
        }
        // Checked before the engine is created, so a bad level ends with a message and an exit
        // code instead of opening a window.
        const auto check = lumo::levels::LevelChecker::CheckText(*text);
        if (!check.Ok()) {
            std::fprintf(stderr, "error: level %s: %s\n", args.level.c_str(), check.reason.c_str());
            return 1;
        }
        // From here on a non-empty levelText is what selects the lone level over the full game.
        levelText = std::move(*text);
    }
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

    lumo::app::UseLanguageTables();
    lumo::DisplayInfo::width = args.screenWidth;
    lumo::DisplayInfo::height = args.screenHeight;
    loadDeployment(args.deployment);

    const lumo::HostPlatform platform = platformOf(args);
    // The platform decides the mode, and the mode decides whether there is a transport: a host
    // argument gives Android, then Hosted, then a transport, whereas "ios" gives OtherPlatform and
    // the pointer stays null.
    const lumo::RunMode mode = runModeOf(platform);
    std::shared_ptr<lumo::StdioHostTransport> transport;
    if (mode == lumo::RunMode::Hosted) {
        // A host that has gone away must end in "save and quit", not in a signal.
        std::signal(SIGPIPE, SIG_IGN);
        transport = lumo::StdioHostTransport::ForEngine(*engine);
    }
    // Has to come before the first scene loads, since the objects of that scene may already talk
    // to the host.
    lumo::LumoAppInteraction::Configure(mode, platform, transport);
    engine::log().info("run mode: {}", mode == lumo::RunMode::Hosted        ? "hosted (stdio)"
                                       : mode == lumo::RunMode::Development ? "development"
                                                                            : "other platform");

    lumo::Toast::RegisterTemplate(engine->templates());
    lumo::RegisterRewardWindows(engine->templates());
    if (!levelText.empty()) {
        // The text is captured by reference. That holds because levelText is declared before the
        // engine and so outlives it, and the scene can be built again from the same text.
        engine->scenes().registerScene(0, "Level", [&levelText](engine::Scene& scene) {
            lumo::app::buildLevelPlayScene(scene, levelText);
        });
    } else {
        // Wired before scene 0 loads below, and only for the full game; a lone level runs without
        // these callbacks.
        lumo::LumoRewardStartup::Install();
        engine->scenes().registerScene(0, "Startup", lumo::app::buildStartupScene);
        engine->scenes().registerScene(1, "Game", lumo::app::buildGameScene);
    }
    // Both branches register their first scene as number 0, so this call serves either.
    engine->scenes().loadSceneNow(0);
    // Started after the scene is loaded, so that host messages find the start-up objects in place.
    if (transport) transport->start();
    if (!args.script.empty()) {
        engine::ScriptDriver* driver =
            lumo::AttachAutomation(*engine, args.script, args.scriptOut, error,
                                   {lumo::WindowsState, lumo::BalanceState, lumo::LevelFlowState},
                                   {lumo::RegisterBoardCommands, lumo::RegisterNewbWithdrawCommands,
                                    lumo::RegisterPlayerFeatureCommands});
        // A null driver means the script could not be attached, for instance because its output
        // file cannot be opened, and `error` holds the reason.
        if (!driver) {
            std::fprintf(stderr, "error: %s\n", error.c_str());
            return 1;
        }
        // Headless and not paced to a host: the script's time is the game's time.
        driver->holdTimeBetweenCommands = args.headless && !options.paceHeadless;
    }

    // A stop by signal (service manager, terminal, closed session) saves as a quit does.
    engine::installQuitSignals();
    // Returns after the requested frames or a quit; the shutdown steps below rely on the loop
    // having ended.
    const uint64_t frames = engine->run(args.frames);
    engine::log().info("ran {} frames", frames);

    // The reader thread posts to the engine: it ends before the engine does.
    if (transport) transport->stop();
    // Configured again without a transport, so nothing that still runs during shutdown sends
    // through the stopped one.
    lumo::LumoAppInteraction::Configure(mode, platform, nullptr);

    // Saved while the engine still exists, so the picture shows the state after the last frame.
    if (!args.screenshot.empty()) {
        if (!engine->saveScreenshot(args.screenshot, error)) {
            std::fprintf(stderr, "error: cannot write screenshot %s: %s\n", args.screenshot.c_str(),
                         error.c_str());
            return 1;
        }
        engine::log().info("screenshot written to {}", args.screenshot);
    }
    return 0;
}
