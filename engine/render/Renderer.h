#pragma once
// The drawing interface the user interface paints through. Coordinates are pixels of the output
// (origin top-left, y down); the canvas maps its logical units onto them before calling here.
// Backends: SdlRenderer (window or offscreen surface) and NullRenderer (draws nothing).

#include <string>

#include "engine/core/Math.h"

namespace engine {

enum class TextAlign { Left, Center, Right };

struct TextStyle {
    float sizePx = 32.0f;          ///< font size in output pixels
    Color color = Color::white();  ///< colour, alpha included
    TextAlign align = TextAlign::Center;
    bool bold = false;
    float wrapWidthPx = 0.0f;  ///< wrap lines to this width; 0 keeps one line per '\n'
    /// Font family (fontconfig name) for Latin text; empty, or a family that is not installed,
    /// keeps the script's own font. Chinese and Devanagari always use theirs.
    std::string font;
};

/// Built-in shapes drawn without artwork.
enum class Shape {
    Rect,         ///< filled rectangle
    RoundedRect,  ///< filled rectangle with round corners (radius in pixels)
    Circle,       ///< filled circle inscribed in the rectangle
    Ring,         ///< circle outline inscribed in the rectangle (thickness in pixels)
};

class Renderer {
  public:
    virtual ~Renderer() = default;

    /// Output size in pixels.
    virtual int width() const = 0;
    virtual int height() const = 0;

    /// Starts a frame, clearing to `clear`.
    virtual void beginFrame(Color clear) = 0;
    /// Draws a shape filling `r`. `param` is the corner radius (RoundedRect) or the line
    /// thickness (Ring); ignored otherwise.
    virtual void drawShape(Shape shape, const Rect& r, Color color, float param = 0.0f) = 0;
    /// Draws the picture `assets/sprites/<name>.png` stretched over `r`, tinted by `tint`.
    /// Returns false when there is no such picture (nothing is drawn).
    virtual bool drawSprite(const std::string& name, const Rect& r, Color tint) = 0;
    /// Draws UTF-8 text laid out inside `box` (aligned horizontally by style, centred
    /// vertically). Latin, Chinese and Devanagari are shaped and rendered.
    virtual void drawText(const std::string& utf8, const Rect& box, const TextStyle& style) = 0;
    /// Size in pixels the text would take.
    virtual Vec2 measureText(const std::string& utf8, const TextStyle& style) = 0;
    /// Restricts drawing to `r` intersected with the current clip, until the matching popClip.
    virtual void pushClip(const Rect& r) = 0;
    virtual void popClip() = 0;
    /// Ends the frame (presents it on a window backend). A renderer may keep the last picture
    /// where the frame draws exactly what the last one drew.
    virtual void endFrame() = 0;
    /// The picture shown was lost (a window exposed): the next frame is drawn whole.
    virtual void invalidate() {}
    /// Whether beginLayer/endLayer keep pictures; the canvas draws layers only then.
    virtual bool supportsLayers() const { return false; }
    /// Starts the layer `id`: the shapes drawn into it until endLayer (see drawIntoLayer) make
    /// one picture, faded by `alpha` and placed where beginLayer was called, below what else is
    /// drawn meanwhile; the renderer keeps it and reuses it while the same shapes are drawn
    /// (moved by whole pixels at most). Layers do not nest.
    virtual void beginLayer(const void* /*id*/, float /*alpha*/) {}
    /// While on, drawing goes into the open layer instead of the frame.
    virtual void drawIntoLayer(bool /*on*/) {}
    virtual void endLayer() {}
    /// Starts the scaled layer `id`: what is drawn until endScaledLayer, drawn at full size,
    /// makes one picture that is shown scaled by `scale` about `pivot` (output pixels), moved by
    /// `offset` pixels and faded by `alpha`; the renderer keeps the picture while the same
    /// things are drawn into it, so an object that scales in or slides is not drawn anew at
    /// every size and place. Returns false when the renderer does not take one now (then nothing
    /// changes and the caller draws as usual). Scaled layers do not nest, and no other layer
    /// opens inside one.
    virtual bool beginScaledLayer(const void* /*id*/, float /*scale*/, Vec2 /*pivot*/,
                                  float /*alpha*/, Vec2 /*offset*/ = {}) {
        return false;
    }
    virtual void endScaledLayer() {}
    /// Writes the last finished frame as PNG. On failure returns false and sets `error`.
    virtual bool saveScreenshot(const std::string& path, std::string& error) = 0;
    /// False for a renderer that keeps no picture; the loop then skips drawing altogether.
    virtual bool drawsPixels() const { return true; }
};

/// A renderer that draws nothing; used by the headless loop when no picture is needed.
class NullRenderer final : public Renderer {
  public:
    NullRenderer(int w, int h) : w_(w), h_(h) {}
    int width() const override { return w_; }
    int height() const override { return h_; }
    void beginFrame(Color) override {}
    void drawShape(Shape, const Rect&, Color, float) override {}
    bool drawSprite(const std::string&, const Rect&, Color) override { return true; }
    void drawText(const std::string&, const Rect&, const TextStyle&) override {}
    Vec2 measureText(const std::string& utf8, const TextStyle& style) override {
        return {static_cast<float>(utf8.size()) * style.sizePx * 0.5f, style.sizePx * 1.2f};
    }
    void pushClip(const Rect&) override {}
    void popClip() override {}
    void endFrame() override {}
    bool saveScreenshot(const std::string&, std::string& error) override {
        error = "the headless renderer keeps no picture";
        return false;
    }
    bool drawsPixels() const override { return false; }

  private:
    int w_;
    int h_;
};

}  // namespace engine
