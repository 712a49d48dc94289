#pragma once
// The window-system side of a backend: events in, frames out. SdlPlatform opens a real window
// (or draws offscreen for screenshots); HeadlessPlatform has no window and runs at fixed steps.

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

enum class Key { Unknown, Escape, Back, Enter, Space };

struct PlatformEvent {
    enum class Type { Quit, PointerDown, PointerMove, PointerUp, KeyDown, Background, Foreground };
    Type type = Type::Quit;
    int pointerId = 0;  ///< mouse: 0; touch: the finger index + 1
    Vec2 position;      ///< output pixels, origin top-left
    Key key = Key::Unknown;
};

class Platform {
  public:
    virtual ~Platform() = default;
    /// Takes the next pending event; false when there is none.
    virtual bool pollEvent(PlatformEvent& event) = 0;
    /// The renderer frames are drawn with.
    virtual Renderer& renderer() = 0;
    /// True when frames are paced by a real display (vsync) and time is wall time; false for
    /// fixed steps.
    virtual bool realtime() const = 0;
    /// Short name for logs ("sdl-window", "sdl-offscreen", "headless").
    virtual std::string name() const = 0;
};

struct PlatformOptions {
    bool headless = false;     ///< no window
    bool needPicture = false;  ///< headless but draw frames (for a screenshot)
    int width = 540;           ///< window size in pixels
    int height = 960;
    bool vsync = true;
    std::string title = "Lumo";
    std::string spritesDir;  ///< folder with sprite PNGs (may be empty)
    std::string artDir;      ///< folder with vector pictures (SVG), looked up before PNGs
};

/// Creates the platform for `options`. On failure returns null and sets `error` (one line).
std::unique_ptr<Platform> createPlatform(const PlatformOptions& options, std::string& error);

}  // namespace engine
