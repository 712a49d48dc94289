#include "engine/ui/Image.h"

#include "engine/ui/Canvas.h"

namespace engine {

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
    const Rect px = context.toPixels(context.worldRect);
    if (!sprite.empty() && context.renderer.drawSprite(sprite, px, c)) return;
    context.renderer.drawShape(shape, px, c,
                               context.lengthToPixels(shapeParam * context.worldScale.y));
}

}  // namespace engine
