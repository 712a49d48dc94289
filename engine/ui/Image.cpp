#include "engine/ui/Image.h"

#include "engine/ui/Canvas.h"

namespace engine {

void Image::draw(DrawContext& context) {
    Color c = color;
    c.a *= context.alpha;
    if (c.a <= 0.0005f) return;
    const Rect px = context.toPixels(context.worldRect);
    if (!sprite.empty() && context.renderer.drawSprite(sprite, px, c)) return;
    context.renderer.drawShape(shape, px, c,
                               context.lengthToPixels(shapeParam * context.worldScale.y));
}

}  // namespace engine
