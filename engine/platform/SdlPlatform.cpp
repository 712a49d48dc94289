/*
 * Opens an SDL window with its renderer and turns the SDL event queue into platform events, or
 * sets up a windowless renderer that reports no events. pollEvent drains SDL events through
 * translate until one of them matters; translate keeps the button, finger, background and quit
 * state that filters out repeats and hover moves. Positions leave here in output pixels, so both
 * the mouse and the touch path ask the renderer for its size. The renderer draws into the window,
 * so it is created after the window and destroyed before it.
 */
#include "engine/platform/SdlPlatform.h"

#include <SDL2/SDL.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

std::unique_ptr<SdlWindowPlatform> SdlWindowPlatform::create(const PlatformOptions& options,
                                                             std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return nullptr;
    }
    // The object exists before the window does, so each failure below returns through the
    // destructor, which undoes the SDL start above.
    std::unique_ptr<SdlWindowPlatform> p(new SdlWindowPlatform());
    // With high-DPI allowed, the output can have more pixels than the size asked for here;
    // windowToOutput makes up the difference.
    p->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                  SDL_WINDOWPOS_CENTERED, options.width, options.height,
                                  SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!p->window_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    // On failure createForWindow has already filled `error`.
    p->renderer_ =
        SdlRenderer::createForWindow(p->window_, options.vsync, options.spritesDir, error);
    if (!p->renderer_) return nullptr;
    p->renderer_->setArtDir(options.artDir);
    return p;
}

// Also runs on a half-built object when create fails, hence the window check. The renderer belongs
// to the window and has to go first.
SdlWindowPlatform::~SdlWindowPlatform() {
    renderer_.reset();
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Events that mean nothing to the game are swallowed here, so false means the SDL queue is empty.
// `event` may have been reset even then.
bool SdlWindowPlatform::pollEvent(PlatformEvent& event) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        if (translate(e, event)) return true;
    return false;
}

// Scales each axis by output size over window size: with a window 540 wide and an output of 1080,
// x = 100 becomes 200. A zero window size falls back to a scale of 1 rather than dividing by zero.
Vec2 SdlWindowPlatform::windowToOutput(float x, float y) const {
    // On high-DPI displays the renderer has more pixels than the window has points.
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    float sx = ww > 0 ? static_cast<float>(renderer_->width()) / static_cast<float>(ww) : 1.0f;
    float sy = wh > 0 ? static_cast<float>(renderer_->height()) / static_cast<float>(wh) : 1.0f;
    return {x * sx, y * sy};
}

// Gives a finger a small stable number while it is down. With slots 0 and 1 taken, lifting the
// first finger frees 0 and the next finger gets it. Without `allocate` an unknown finger yields
// -1.
int SdlWindowPlatform::fingerSlot(SDL_FingerID id, bool allocate) {
    if (auto it = fingers_.find(id); it != fingers_.end()) return it->second;
    if (!allocate) return -1;
    int slot = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(),
                       [&](const auto& f) { return f.second == slot; }))
        ++slot;
    fingers_[id] = slot;
    return slot;
}

bool SdlWindowPlatform::translate(const SDL_Event& e, PlatformEvent& out) {
    using T = PlatformEvent::Type;
    // The default type is Quit, so `out` may be read only when this method returns true.
    out = PlatformEvent{};
    // Minimising a window can bring both a minimise and a focus event; background_ lets through
    // just the first of them.
    auto lifecycle = [&](bool toBackground) {
        if (background_ == toBackground) return false;
        background_ = toBackground;
        out.type = toBackground ? T::Background : T::Foreground;
        return true;
    };
    auto quit = [&] {
        // Closing the last window also queues SDL_QUIT; the game hears about it once.
        if (quitSent_) return false;
        quitSent_ = true;
        out.type = T::Quit;
        return true;
    };
    switch (e.type) {
        case SDL_QUIT:
            return quit();
        case SDL_APP_WILLENTERBACKGROUND:
            return lifecycle(true);
        case SDL_APP_DIDENTERFOREGROUND:
            return lifecycle(false);
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    return quit();
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                    return lifecycle(true);
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    return lifecycle(false);
                case SDL_WINDOWEVENT_RESTORED:
                    // Done before lifecycle, which may return false if focus came back first; the
                    // redraw is needed either way.
                    renderer_->invalidate();
                    return lifecycle(false);
                case SDL_WINDOWEVENT_EXPOSED:
                    // The window system lost the picture: the next frame draws it again.
                    renderer_->invalidate();
                    return false;
                default:
                    return false;
            }
        // Touches also arrive as synthesized mouse events; those are skipped so a finger counts
        // once.
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                return false;
            mouseDown_ = true;
            out.type = T::PointerDown;
            out.position =
                windowToOutput(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            return true;
        case SDL_MOUSEMOTION:
            // Moves without a held left button are dropped, so the game sees no hovering.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) return false;
            out.type = T::PointerMove;
            out.position =
                windowToOutput(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            return true;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT ||
                !mouseDown_)
                return false;
            mouseDown_ = false;
            out.type = T::PointerUp;
            out.position =
                windowToOutput(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Only a finger going down may claim a slot. Motion or release of a finger that has
            // none is ignored.
            int slot = fingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (slot < 0) return false;
            // The slot was read first, so the release still carries the finger's number while the
            // slot is free for the next touch.
            if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
            out.type = e.type == SDL_FINGERDOWN ? T::PointerDown
                       : e.type == SDL_FINGERUP ? T::PointerUp
                                                : T::PointerMove;
            // Slot 0 becomes pointer 1, because 0 stands for the mouse.
            out.pointerId = slot + 1;
            // Finger positions are fractions of the window.
            out.position = {e.tfinger.x * static_cast<float>(renderer_->width()),
                            e.tfinger.y * static_cast<float>(renderer_->height())};
            return true;
        }
        case SDL_KEYDOWN:
            // A held key counts once; the system's auto-repeat is dropped.
            if (e.key.repeat) return false;
            switch (e.key.keysym.sym) {
                case SDLK_ESCAPE:
                    out.key = Key::Escape;
                    break;
                case SDLK_AC_BACK:
                    out.key = Key::Back;
                    break;
                case SDLK_RETURN:
                case SDLK_KP_ENTER:
                    out.key = Key::Enter;
                    break;
                case SDLK_SPACE:
                    out.key = Key::Space;
                    break;
                default:
                    return false;
            }
            out.type = T::KeyDown;
            return true;
        default:
            return false;
    }
}

// Needs no window and starts no SDL video: the renderer paints into a surface in memory. The
// platform is built last, once nothing can fail any more.
std::unique_ptr<SdlOffscreenPlatform> SdlOffscreenPlatform::create(const PlatformOptions& options,
                                                                   std::string& error) {
    auto renderer =
        SdlRenderer::createOffscreen(options.width, options.height, options.spritesDir, error);
    if (!renderer) return nullptr;
    renderer->setArtDir(options.artDir);
    std::unique_ptr<SdlOffscreenPlatform> p(new SdlOffscreenPlatform());
    p->renderer_ = std::move(renderer);
    return p;
}

}  // namespace engine
