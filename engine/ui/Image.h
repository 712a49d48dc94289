#pragma once
// A coloured picture filling its object's rectangle: a named sprite, or a drawn shape.

#include <string>

#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"

namespace engine {

class Image final : public Component {
  public:
    Image() = default;
    explicit Image(Color color, Shape shape = Shape::Rect, float shapeParam = 0.0f)
        : color(color), shape(shape), shapeParam(shapeParam) {}

    Color color = Color::white();
    /// Sprite name: the vector picture assets/art/<name>.svg, else assets/sprites/<name>.png,
    /// tinted by `color` (white shows it as drawn); empty draws `shape` instead. A missing sprite
    /// falls back to the shape too.
    std::string sprite;
    Shape shape = Shape::Rect;
    /// Corner radius (RoundedRect) or line thickness (Ring), in canvas units.
    float shapeParam = 0.0f;
    /// Whether pointer input stops at this image.
    bool blocksPointer = true;
    /// Covers the whole output (the letterbox bars around the canvas too) instead of the
    /// object's rectangle, and with blocksPointer takes pointer input anywhere: the dim layer
    /// behind a modal window.
    bool fillsOutput = false;
    /// Drawn into the cached layer of the nearest CachedLayer above (see CachedLayer.h): for
    /// the static look of something big, like a board's cells.
    bool cached = false;
    /// Reaches on to the output's edge on every side where the rectangle meets the canvas's
    /// edge: a bar spans a window of another shape, while content stays inside the canvas.
    bool bleeds = false;

    void draw(DrawContext& context) override;
    bool raycastTarget() const override { return blocksPointer; }
    bool takesUpdates() const override { return false; }
    bool drawsInLayer() const override { return cached; }
};

}  // namespace engine
