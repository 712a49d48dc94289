/*
 * Draws a UI object as a sprite or a shape. The tint's alpha is first multiplied by the inherited
 * opacity, and an almost invisible result draws nothing. After that either the whole output is
 * filled, or the object's canvas rectangle is mapped to pixels, stretched to the output's edges if
 * asked, and drawn.
 */
#include "engine/ui/Image.h"

#include "engine/ui/Canvas.h"

namespace engine {
namespace {

// Sides of `world` that lie on the canvas's edge are moved to the output's edge.
Rect bleedToOutput(const Rect& world, Rect px, const Renderer& renderer) {
    // Tolerance for rounding in the layout: on a canvas 1080 units wide, left is -540, so a
    // rectangle starting at -539.6 still reaches pixel column 0.
    constexpr float kSlack = 0.5f;  // canvas units
    const Vec2 canvas = Canvas::SizeFor(renderer.width(), renderer.height());
    const float left = -canvas.x * 0.5f, bottom = -canvas.y * 0.5f;
    const float right = -left, top = -bottom;
    const float outW = static_cast<float>(renderer.width());
    const float outH = static_cast<float>(renderer.height());
    float x0 = px.x, y0 = px.y, x1 = px.x + px.w, y1 = px.y + px.h;
    if (world.x <= left + kSlack) x0 = 0.0f;
    if (world.x + world.w >= right - kSlack) x1 = outW;
    if (world.y + world.h >= top - kSlack) y0 = 0.0f;  // pixel rows grow downwards
    if (world.y <= bottom + kSlack) y1 = outH;
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

void Image::draw(DrawContext& context) {
    Color c = color;
    c.a *= context.alpha;
    if (c.a <= 0.0005f) return;
    if (fillsOutput) {
        const Rect all{0.0f, 0.0f, static_cast<float>(context.renderer.width()),
                       static_cast<float>(context.renderer.height())};
        context.renderer.drawShape(Shape::Rect, all, c);
        return;
    }
    Rect px = context.toPixels(context.worldRect);
    if (bleeds) px = bleedToOutput(context.worldRect, px, context.renderer);
    if (!sprite.empty() && context.renderer.drawSprite(sprite, px, c)) return;
    context.renderer.drawShape(shape, px, c,
                               context.lengthToPixels(shapeParam * context.worldScale.y));
}

}  // namespace engine
