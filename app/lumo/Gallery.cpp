/*
 * Takes a picture of each gallery window for each country, in a headless engine over one game
 * scene. For every pair the loop sets the country, opens the window, lets it settle, saves the
 * PNG, checks glyphs and layout, and then closes the window and drops the layer it stood on. The
 * country travels through LumoAppEnvironment's static fields, so it must be set before a window
 * opens. A failed save or a missing glyph ends the run at once; layout faults are counted, so one
 * run lists them all before it fails.
 */
#include "app/lumo/Gallery.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/lumo/GameScene.h"
#include "app/lumo/GameWiring.h"
#include "app/lumo/RewardWindows.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/text/TextLayout.h"
#include "game/ui/LayoutCheck.h"
#include "game/ui/RewardWindow.h"
#include "game/ui/WindowGallery.h"
#include "sdk/base/LumoAppEnvironment.h"
#include "sdk/base/LumoAppInteraction.h"
#include "sdk/base/Toast.h"

namespace lumo::app {
namespace {

namespace fs = std::filesystem;

// The gallery plays on a data folder of its own, so it never touches a player's progress.
struct ScratchDir {
    // Empty when the folder could not be made; the destructor and runGallery both test for that.
    fs::path path;
    ScratchDir() {
        // mkdtemp overwrites the six X in place and creates the folder, so it needs a writable
        // string and not a constant.
        std::string pattern = (fs::temp_directory_path() / "lumo-gallery-XXXXXX").string();
        if (char* made = ::mkdtemp(pattern.data())) path = made;
    }
    ~ScratchDir() {
        // The error_code overload reports a failed removal without throwing, which a destructor
        // must not do.
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
};

// "cn" is the one home country: it gets isOversea false and the language "cn". "us" and "in" both
// give isOversea true and "en".
void applyCountry(const std::string& country) {
    LumoAppEnvironment::isFake = false;
    LumoAppEnvironment::country = country;
    LumoAppEnvironment::isOversea = country != "cn";
    LumoAppEnvironment::language = country == "cn" ? "cn" : "en";
}

// Lets `seconds` of frames pass; only the last is drawn, since only it is photographed.
void runSeconds(engine::Engine& engine, float seconds) {
    // Adding 0.5 rounds to the nearest frame at 60 per second: 0.5 s gives 30 frames, 29 undrawn
    // and one drawn. Even a length of zero runs the one drawn frame.
    const auto frames = static_cast<int64_t>(seconds * 60.0f + 0.5f);
    engine.suspendDrawing(true);
    if (frames > 1) engine.run(frames - 1);
    engine.suspendDrawing(false);
    engine.run(1);
}

}  // namespace

int runGallery(const CommandLine& args, std::optional<engine::Clock::TimePoint> startTime) {
    std::error_code ec;
    // The error code is not read: the directory test below decides, and it also accepts a folder
    // that was there before.
    fs::create_directories(args.screenshotDir, ec);
    if (!fs::is_directory(args.screenshotDir)) {
        std::fprintf(stderr, "error: cannot make the folder %s\n", args.screenshotDir.c_str());
        return 1;
    }
    // Declared before the engine, so it is destroyed after it: the folder goes away only once the
    // engine that uses it is gone.
    ScratchDir scratch;
    if (scratch.path.empty()) {
        std::fprintf(stderr, "error: cannot make a scratch data folder\n");
        return 1;
    }

    engine::EngineOptions options;
    options.headless = true;
    options.needPicture = true;
    options.windowWidth = args.windowWidth;
    options.windowHeight = args.windowHeight;
    options.assetsDir = args.assetsDir;
    // Without --seed each run starts the random generators from the same value, which helps to
    // keep pictures comparable between runs.
    options.seed = args.seed.value_or(7);
    options.startTime = startTime;
    options.dataDir = scratch.path.string();
    std::string error;
    auto engine = engine::Engine::create(options, error);
    if (!engine) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 1;
    }
    // No host and no server: the windows show their sample data and nothing is sent.
    LumoAppInteraction::Configure(RunMode::OtherPlatform, HostPlatform::Other, nullptr);
    UseLanguageTables();
    // Has to come before the scene loads: buildGameScene reads isFake to decide whether to leave
    // room for the header strip. "us" only serves until the loop sets its first country.
    applyCountry("us");
    Toast::RegisterTemplate(engine->templates());
    RegisterRewardWindows(engine->templates());
    engine->scenes().registerScene(1, "Game", buildGameScene);
    engine->scenes().loadSceneNow(1);
    runSeconds(*engine, 0.5f);

    int written = 0;
    int layoutFaults = 0;
    for (const GalleryEntry& entry : WindowGallery::Entries()) {
        for (const std::string& country : WindowGallery::Countries()) {
            applyCountry(country);
            // Called after applyCountry, so that whatever it refreshes finds the new country
            // already in place.
            WindowGallery::SwitchCountry();
            engine::Engine::guarded("gallery open", [&] { entry.open(country); });
            runSeconds(*engine, entry.settleSeconds);
            const std::string file =
                (fs::path(args.screenshotDir) / (entry.name + "-" + country + ".png")).string();
            const std::uint64_t missingBefore = engine::TextLayout::missingGlyphs();
            if (!engine->saveScreenshot(file, error)) {
                std::fprintf(stderr, "error: cannot write %s: %s\n", file.c_str(), error.c_str());
                return 1;
            }
            // Every glyph is drawn: a box in a picture fails the gallery.
            if (const std::uint64_t missing = engine::TextLayout::missingGlyphs(); missing > 0) {
                std::fprintf(stderr, "error: %s: %llu character(s) drawn without a glyph%s\n",
                             file.c_str(), static_cast<unsigned long long>(missing),
                             missing > missingBefore ? "" : " (in an earlier picture)");
                return 1;
            }
            std::printf("%s\n", file.c_str());
            ++written;
            // The check walks the live scene tree, so it has to run while the window is still
            // open.
            for (const std::string& fault : LayoutCheck::AllFaults(*engine, engine->sceneRoot())) {
                std::fprintf(stderr, "layout: %s-%s: %s\n", entry.name.c_str(), country.c_str(),
                             fault.c_str());
                ++layoutFaults;
            }
            engine::Engine::guarded("gallery close", [&] { entry.close(); });
            // Windows apply the country when they start: the next picture gets new ones.
            RewardWindow::Layer(*engine).destroy();
            runSeconds(*engine, 0.25f);
        }
    }
    engine::log().info("gallery: {} pictures in {}", written, args.screenshotDir);
    // A window whose buttons overlap or whose texts leave their boxes fails the gallery.
    if (layoutFaults > 0) {
        std::fprintf(stderr, "error: %d layout faults\n", layoutFaults);
        return 1;
    }
    return 0;
}

}  // namespace lumo::app
