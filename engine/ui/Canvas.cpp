#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScaledLayer.h"

namespace engine {
namespace {

struct Mapping {
    float scale;
    float offsetX;
    float offsetY;
    float canvasHeight;
};

// Uniform scale, so circles stay round on any window shape: the full width on a tall output
// (whose canvas is as tall as the output), the full height with bands at the sides otherwise.
Mapping mapping(int width, int height) {
    const float canvasHeight = Canvas::SizeFor(width, height).y;
    const float scale = std::min(width / Canvas::kWidth, height / canvasHeight);
    return {scale, (width - Canvas::kWidth * scale) * 0.5f, (height - canvasHeight * scale) * 0.5f,
            canvasHeight};
}

}  // namespace

Rect DrawContext::toPixels(const Rect& world) const {
    return canvas.toPixels(world, renderer.width(), renderer.height());
}

float DrawContext::lengthToPixels(float length) const {
    return length * mapping(renderer.width(), renderer.height()).scale;
}

Vec2 Canvas::SizeFor(int width, int height) {
    if (width <= 0 || height <= 0) return {kWidth, kHeight};
    // Taller than 9:16 when height / width > 1920 / 1080.
    const float tall = kWidth * static_cast<float>(height) / static_cast<float>(width);
    return {kWidth, std::max(kHeight, tall)};
}

bool Canvas::fitTo(int width, int height) {
    const Vec2 size = SizeFor(width, height);
    if (size == size_) return false;
    size_ = size;
    return true;
}

Vec2 Canvas::pixelToCanvas(Vec2 pixel, int width, int height) const {
    const Mapping m = mapping(width, height);
    return {(pixel.x - m.offsetX) / m.scale - kWidth * 0.5f,
            m.canvasHeight * 0.5f - (pixel.y - m.offsetY) / m.scale};
}

Vec2 Canvas::canvasToPixel(Vec2 world, int width, int height) const {
    const Mapping m = mapping(width, height);
    return {m.offsetX + (world.x + kWidth * 0.5f) * m.scale,
            m.offsetY + (m.canvasHeight * 0.5f - world.y) * m.scale};
}

Rect Canvas::toPixels(const Rect& world, int width, int height) const {
    const Mapping m = mapping(width, height);
    return {m.offsetX + (world.x + kWidth * 0.5f) * m.scale,
            m.offsetY + (m.canvasHeight * 0.5f - (world.y + world.h)) * m.scale, world.w * m.scale,
            world.h * m.scale};
}

float Canvas::pixelsPerUnit(int width, int height) const {
    return mapping(width, height).scale;
}

void Canvas::render(Renderer& renderer, GameObject* scene, GameObject* overlay) {
    lastWidth = renderer.width();
    lastHeight = renderer.height();
    renderer.beginFrame(clearColor);
    const Vec2 canvasSize = SizeFor(lastWidth, lastHeight);
    const Vec2 centre{0.5f, 0.5f};
    if (scene) drawNode(renderer, *scene, {0, 0}, {1, 1}, canvasSize, centre, 1.0f, 0.0f);
    if (overlay) drawNode(renderer, *overlay, {0, 0}, {1, 1}, canvasSize, centre, 1.0f, 0.0f);
    renderer.endFrame();
}

void Canvas::drawNode(Renderer& renderer, GameObject& node, Vec2 parentPivotWorld, Vec2 parentScale,
                      Vec2 parentSize, Vec2 parentPivot, float alpha, float layerAlpha) {
    if (!node.activeSelf() || node.destroyPending()) return;
    const RectTransform& rt = node.rect();
    const Vec2 size = rt.sizeIn(parentSize);
    const Vec2 ref{
        (lerp(rt.anchorMin.x, rt.anchorMax.x, rt.pivot.x) - parentPivot.x) * parentSize.x,
        (lerp(rt.anchorMin.y, rt.anchorMax.y, rt.pivot.y) - parentPivot.y) * parentSize.y};
    Vec2 pivotWorld = parentPivotWorld + (ref + rt.position) * parentScale;

    bool clip = false;
    bool layer = false;
    ScaledLayer* scaledLayer = nullptr;
    for (const auto& c : node.components()) {
        if (!c->enabled()) continue;
        alpha *= c->subtreeAlpha();
        clip = clip || c->clipsChildren();
        layer = layer || c->cachesLayer();
        if (c->scalesAsLayer() && !scaledLayer) scaledLayer = dynamic_cast<ScaledLayer*>(c.get());
    }
    if (alpha <= 0.0005f) return;

    // A scaled layer: the subtree is drawn at the object's full size, at full strength, and
    // the renderer shows the picture scaled and faded. While the object moves its subtree is
    // drawn where the move began and the picture is shown moved, so it stays one picture.
    Vec2 ownScale = rt.scale;
    bool opensScaled = false;
    if (scaledLayer) {
        ScaledLayer::Motion& motion = scaledLayer->motion;
        bool moved = motion.drawn && !(motion.last == pivotWorld);
        motion.last = pivotWorld;
        motion.drawn = true;
        if (moved && !motion.moving) {
            // The picture is drawn where the move began, on a whole pixel: every slide from
            // wherever it starts draws the same picture, so the next one finds it drawn.
            const Vec2 px = canvasToPixel(pivotWorld, renderer.width(), renderer.height());
            motion.origin = pixelToCanvas({std::round(px.x), std::round(px.y)}, renderer.width(),
                                          renderer.height());
        }
        motion.moving = moved;
        const bool scaling = std::abs(rt.scale.x - 1.0f) > 1e-4f;
        // Only a subtree at full strength moves as a picture: one that also fades keeps fading
        // part by part, as it looks at rest.
        moved = moved && alpha >= 0.999f;
        if (!inScaledLayer_ && layerAlpha <= 0.0f && rt.scale.x == rt.scale.y &&
            rt.scale.x > 0.0f && (scaling || moved)) {
            const Vec2 origin = moved ? motion.origin : pivotWorld;
            const Vec2 originPx = canvasToPixel(origin, renderer.width(), renderer.height());
            const Vec2 nowPx = canvasToPixel(pivotWorld, renderer.width(), renderer.height());
            opensScaled =
                renderer.beginScaledLayer(&node, rt.scale.x, originPx, alpha, nowPx - originPx);
            if (opensScaled) {
                ownScale = {1.0f, 1.0f};
                alpha = 1.0f;
                inScaledLayer_ = true;
                pivotWorld = origin;
            }
        }
    }
    const Vec2 scale = parentScale * ownScale;
    const Vec2 scaled = size * scale;
    const Rect world{pivotWorld.x - rt.pivot.x * scaled.x, pivotWorld.y - rt.pivot.y * scaled.y,
                     scaled.x, scaled.y};

    // A cached layer: its parts are drawn at the strength they have within the layer, which is
    // faded as a whole; everything else of the subtree as usual, above the layer.
    const bool opensLayer =
        layer && layerAlpha <= 0.0f && !inScaledLayer_ && renderer.supportsLayers();
    if (opensLayer) {
        layerAlpha = alpha;
        renderer.beginLayer(&node, alpha);
    }
    DrawContext context{renderer, *this, world, scale, alpha};
    for (const auto& c : node.components()) {
        if (!c->enabled()) continue;
        if (layerAlpha > 0.0f && c->drawsInLayer()) {
            DrawContext inLayer{renderer, *this, world, scale, alpha / layerAlpha};
            renderer.drawIntoLayer(true);
            c->draw(inLayer);
            renderer.drawIntoLayer(false);
        } else {
            c->draw(context);
        }
    }

    if (clip) renderer.pushClip(toPixels(world, renderer.width(), renderer.height()));
    for (const auto& child : node.children())
        if (child->activeSelf() && !child->destroyPending())
            drawNode(renderer, *child, pivotWorld, scale, size, rt.pivot, alpha, layerAlpha);
    if (clip) renderer.popClip();
    if (opensLayer) renderer.endLayer();
    if (opensScaled) {
        renderer.endScaledLayer();
        inScaledLayer_ = false;
    }
}

GameObject* Canvas::raycast(Vec2 world, GameObject* scene, GameObject* overlay) const {
    if (overlay)
        if (GameObject* hit = raycastNode(*overlay, world)) return hit;
    if (scene) return raycastNode(*scene, world);
    return nullptr;
}

namespace {

// The chain of objects from the root down to `object`.
std::vector<const GameObject*> Chain(const GameObject& object) {
    std::vector<const GameObject*> chain;
    for (const GameObject* o = &object; o; o = o->parent()) chain.push_back(o);
    std::reverse(chain.begin(), chain.end());
    return chain;
}

}  // namespace

bool Canvas::DrawnAbove(const GameObject& a, const GameObject& b, const GameObject& overlay) {
    const auto ca = Chain(a);
    const auto cb = Chain(b);
    if (ca.front() != cb.front()) return ca.front() == &overlay;
    size_t i = 0;
    while (i < ca.size() && i < cb.size() && ca[i] == cb[i]) ++i;
    if (i == ca.size()) return false;  // a holds b
    if (i == cb.size()) return true;   // b holds a
    return ca[i]->siblingIndex() > cb[i]->siblingIndex();
}

bool Canvas::coveredByModal(const GameObject& target, Vec2 world, GameObject* scene,
                            GameObject* overlay) const {
    bool passed = false;
    if (scene && modalAfter(*scene, target, world, passed, true)) return true;
    return overlay && modalAfter(*overlay, target, world, passed, true);
}

bool Canvas::modalAfter(const GameObject& node, const GameObject& target, Vec2 world, bool& passed,
                        bool takesPointer) const {
    if (!node.activeSelf() || node.destroyPending()) return false;
    // The target's own subtree (its window's parts) never covers it.
    if (&node == &target) {
        passed = true;
        return false;
    }
    for (const auto& c : node.components()) {
        if (!c->enabled()) continue;
        // As in raycastNode: a subtree that lets the pointer through, or is clipped away at
        // `world`, covers nothing (but may still hold the target).
        if (auto* fade = dynamic_cast<FadeGroup*>(c.get()); fade && !fade->blocksRaycasts)
            takesPointer = false;
        if (dynamic_cast<ClipRect*>(c.get()) && !node.worldRect().contains(world))
            takesPointer = false;
        if (auto* image = dynamic_cast<const Image*>(c.get());
            takesPointer && passed && image && image->fillsOutput && image->raycastTarget())
            return true;
    }
    for (const auto& child : node.children())
        if (modalAfter(*child, target, world, passed, takesPointer)) return true;
    return false;
}

GameObject* Canvas::raycastNode(GameObject& node, Vec2 world) const {
    if (!node.activeSelf() || node.destroyPending()) return nullptr;
    bool target = false;
    bool everywhere = false;
    for (const auto& c : node.components()) {
        if (!c->enabled()) continue;
        // Drops the whole subtree, even if an earlier component already made this object a target.
        // Opacity plays no part, so a subtree faded to 0 can still catch the pointer.
        if (auto* fade = dynamic_cast<FadeGroup*>(c.get()); fade && !fade->blocksRaycasts)
            return nullptr;
        if (dynamic_cast<ClipRect*>(c.get()) && !node.worldRect().contains(world)) return nullptr;
        if (c->raycastTarget()) {
            target = true;
            if (auto* image = dynamic_cast<const Image*>(c.get()); image && image->fillsOutput)
                everywhere = true;
        }
    }
    const auto& children = node.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if (GameObject* hit = raycastNode(**it, world)) return hit;
    if (target && (everywhere || node.worldRect().contains(world))) return &node;
    return nullptr;
}

}  // namespace engine
