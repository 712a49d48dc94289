/*
 * Chooses one of three platforms from the options and logs the name and size of the one created.
 */
#include "engine/platform/Platform.h"

#include "engine/core/Log.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/platform/SdlPlatform.h"

namespace engine {

// needPicture matters only together with headless, where it selects the offscreen platform. The
// result is null when the chosen SDL platform's create gives none.
std::unique_ptr<Platform> createPlatform(const PlatformOptions& options, std::string& error) {
    std::unique_ptr<Platform> platform;
    if (options.headless && !options.needPicture)
        platform = std::make_unique<HeadlessPlatform>(options.width, options.height);
    else if (options.headless)
        platform = SdlOffscreenPlatform::create(options, error);
    else
        platform = SdlWindowPlatform::create(options, error);
    if (platform)
        log().info("platform {} {}x{}", platform->name(), platform->renderer().width(),
                   platform->renderer().height());
    return platform;
}

}  // namespace engine
