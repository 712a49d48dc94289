#pragma once
// The SDL2 platforms: a real window ("sdl-window") or, for pictures without a display, an
// offscreen software surface ("sdl-offscreen").

#include <SDL2/SDL_events.h>

#include <map>
#include <memory>
#include <string>

#include "engine/platform/Platform.h"
#include "engine/render/SdlRenderer.h"

struct SDL_Window;

namespace engine {

/// A window with its renderer; events come from SDL.
class SdlWindowPlatform final : public Platform {
  public:
    /// Opens the window described by `options`. Null and a one-line `error` on failure.
    static std::unique_ptr<SdlWindowPlatform> create(const PlatformOptions& options,
                                                     std::string& error);
    ~SdlWindowPlatform() override;

    bool pollEvent(PlatformEvent& event) override;
    Renderer& renderer() override { return *renderer_; }
    bool realtime() const override { return true; }
    std::string name() const override { return "sdl-window"; }

  private:
    SdlWindowPlatform() = default;
    // Turns one SDL event into a platform event; false when it means nothing to the game.
    bool translate(const SDL_Event& e, PlatformEvent& out);
    Vec2 windowToOutput(float x, float y) const;
    int fingerSlot(SDL_FingerID id, bool allocate);

    SDL_Window* window_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    bool mouseDown_ = false;
    bool quitSent_ = false;
    bool background_ = false;
    std::map<SDL_FingerID, int> fingers_;  // finger id -> slot, lowest free slot first
};

/// No window: draws into an offscreen surface, has no events, runs at fixed steps.
class SdlOffscreenPlatform final : public Platform {
  public:
    /// A software renderer over a surface of `options.width` x `options.height`.
    static std::unique_ptr<SdlOffscreenPlatform> create(const PlatformOptions& options,
                                                        std::string& error);

    bool pollEvent(PlatformEvent&) override { return false; }
    Renderer& renderer() override { return *renderer_; }
    bool realtime() const override { return false; }
    std::string name() const override { return "sdl-offscreen"; }

  private:
    std::unique_ptr<SdlRenderer> renderer_;
};

}  // namespace engine
