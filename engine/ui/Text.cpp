/*
 * Converts the element's canvas-unit settings into a pixel-based style and hands the string to the
 * renderer, skipping it when empty, nearly transparent or under one pixel in size.
 */
#include "engine/ui/Text.h"

#include "engine/ui/Canvas.h"

namespace engine {

void Text::draw(DrawContext& context) {
    if (text.empty()) return;
    Color c = color;
    c.a *= context.alpha;
    if (c.a <= 0.0005f) return;
    const Rect px = context.toPixels(context.worldRect);
    TextStyle style;
    style.sizePx = context.lengthToPixels(fontSize * context.worldScale.y);
    if (style.sizePx < 1.0f) return;
    style.color = c;
    style.align = align;
    style.bold = bold;
    style.wrapWidthPx = wrap ? px.w : 0.0f;
    style.font = font;
    context.renderer.drawText(text, px, style);
}

}  // namespace engine
