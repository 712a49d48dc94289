#pragma once
// The logical canvas, 1080 units wide and at least 1920 high: maps canvas units (origin at the
// centre, y up) to output pixels, draws the object trees and finds the topmost pointer receiver.
// On an output taller than 9:16 the canvas grows in height to fill it (1080 x 2400 pixels are
// 1080 x 2400 units), so layouts anchored to the edges reach them; on a wider output it stays
// 1920 high and is centred between bands at the sides.

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"

namespace engine {

class Canvas;

/// What a graphic component needs to draw itself.
struct DrawContext {
    Renderer& renderer;
    const Canvas& canvas;
    Rect worldRect;   ///< the object's rectangle in canvas units
    Vec2 worldScale;  ///< accumulated scale
    float alpha;      ///< accumulated fade-group opacity
    /// Canvas rectangle to output pixels.
    Rect toPixels(const Rect& world) const;
    /// Canvas length to output pixels (vertical scale).
    float lengthToPixels(float length) const;
};

class Canvas {
  public:
    static constexpr float kWidth = 1080.0f;
    /// The height of the canvas on a 9:16 output or a wider one; the least it ever is.
    static constexpr float kHeight = 1920.0f;

    /// The canvas's size, in units, on an output of `width` x `height` pixels.
    static Vec2 SizeFor(int width, int height);
    /// The canvas's size for the output of the last render (or the one set by fitTo).
    Vec2 size() const { return size_; }
    /// Sets the output size that size() follows; true when the canvas's size changed.
    bool fitTo(int width, int height);

    /// Output pixel (origin top-left, y down) to canvas units.
    Vec2 pixelToCanvas(Vec2 pixel, int width, int height) const;
    /// Canvas point to output pixels.
    Vec2 canvasToPixel(Vec2 world, int width, int height) const;
    Rect toPixels(const Rect& world, int width, int height) const;
    /// Output pixels per canvas unit for an output of `width` x `height`.
    float pixelsPerUnit(int width, int height) const;

    /// Clears and draws `scene` then `overlay` (either may be null).
    void render(Renderer& renderer, GameObject* scene, GameObject* overlay);
    /// The topmost object under `world` that is a raycast target (overlay before scene), or null.
    GameObject* raycast(Vec2 world, GameObject* scene, GameObject* overlay) const;
    /// True when `a` is drawn after (above) `b`: the scene first, then `overlay`'s tree; within a
    /// tree, parents before their children, siblings in order. An object holding the other is
    /// not above it.
    static bool DrawnAbove(const GameObject& a, const GameObject& b, const GameObject& overlay);
    /// True when a modal layer (a pointer-blocking image that covers the whole output) that
    /// takes the pointer at `world` is drawn above `target`, outside `target`'s own subtree: a
    /// window opened over it.
    bool coveredByModal(const GameObject& target, Vec2 world, GameObject* scene,
                        GameObject* overlay) const;

    Color clearColor = Color::hex(0x101820);
    /// Output size of the last render (for the pixel mapping of input).
    int lastWidth = 540;
    int lastHeight = 960;

  private:
    // `layerAlpha`: the opacity of the cached layer being drawn, 0 outside any.
    void drawNode(Renderer& renderer, GameObject& node, Vec2 parentPivotWorld, Vec2 parentScale,
                  Vec2 parentSize, Vec2 parentPivot, float alpha, float layerAlpha);
    GameObject* raycastNode(GameObject& node, Vec2 world) const;
    // Walks `node` in drawing order; true once a modal layer is met after `target` was passed.
    bool modalAfter(const GameObject& node, const GameObject& target, Vec2 world, bool& passed,
                    bool takesPointer) const;

    bool inScaledLayer_ = false;  // drawing the subtree of an open scaled layer
    Vec2 size_{kWidth, kHeight};
};

}  // namespace engine
