/*
 * Implements a platform without input: polling reports no event, and the given size only goes to
 * the renderer.
 */
#include "engine/platform/HeadlessPlatform.h"

namespace engine {

HeadlessPlatform::HeadlessPlatform(int width, int height) : renderer_(width, height) {}

bool HeadlessPlatform::pollEvent(PlatformEvent&) {
    return false;
}

std::string HeadlessPlatform::name() const {
    return "headless";
}

}  // namespace engine
