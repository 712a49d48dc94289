#pragma once
// The platform with no window and no picture: no events, a renderer that draws nothing, fixed
// time steps. Needs no video system at all.

#include "engine/platform/Platform.h"

namespace engine {

class HeadlessPlatform final : public Platform {
  public:
    /// A platform whose renderer reports `width` x `height` pixels.
    HeadlessPlatform(int width, int height);

    bool pollEvent(PlatformEvent&) override;
    Renderer& renderer() override { return renderer_; }
    bool realtime() const override { return false; }
    std::string name() const override;

  private:
    NullRenderer renderer_;
};

}  // namespace engine
