/*
 * Finds layout faults in the windows on screen and reports them as lines of text. AllFaults lists
 * the windows, adds those nested in others, and runs Faults on each. Faults has Collect walk the
 * window's tree for visible buttons and texts, then compares the buttons pairwise, each text with
 * its own box, and each text with the buttons. Rectangles are compared in canvas units; only
 * DrawnBox goes through pixels, because the renderer measures there.
 */
#include "game/ui/LayoutCheck.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Text.h"
#include "game/ui/RewardWindow.h"

namespace lumo {
namespace {

using engine::GameObject;
using engine::Rect;

// Rectangles that merely touch share nothing: spans 0..10 and 10..20 give x0 = x1 = 10, so the
// result is empty. A returned rectangle therefore has a positive width and height.
std::optional<Rect> Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

// Overlap by more than the slack on both axes.
bool Overlap(const Rect& a, const Rect& b) {
    // A shared strip 1 unit wide is let through however tall it is, while one of 1.5 x 20 counts.
    const auto common = Intersect(a, b);
    return common && common->w > LayoutCheck::kSlack && common->h > LayoutCheck::kSlack;
}

// Climbs from the object to the root. An object holds itself, and a null object is held by
// nothing.
bool Holds(const GameObject& ancestor, const GameObject* object) {
    for (; object; object = object->parent())
        if (object == &ancestor) return true;
    return false;
}

std::string PathBelow(const GameObject& window, const GameObject& object) {
    std::string path = object.name();
    for (const GameObject* p = object.parent(); p && p != &window; p = p->parent())
        path = p->name() + "/" + path;
    return path;
}

struct Element {
    const GameObject* object;
    Rect rect;  // as seen: cut by the clipping parents
};

struct Collected {
    std::vector<Element> buttons;
    std::vector<std::pair<const engine::Text*, Rect>> texts;  // with their clip
};

// An enabled fade group at or below 0.01 alpha hides its whole subtree, so Collect stops there; a
// disabled one has no say.
bool Faded(const GameObject& object) {
    for (const auto& c : object.components())
        if (auto* fade = dynamic_cast<const engine::FadeGroup*>(c.get());
            fade && c->enabled() && fade->alpha <= 0.01f)
            return true;
    return false;
}

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - LayoutCheck::kSlack && inner.y >= outer.y - LayoutCheck::kSlack &&
           inner.x + inner.w <= outer.x + outer.w + LayoutCheck::kSlack &&
           inner.y + inner.h <= outer.y + outer.h + LayoutCheck::kSlack;
}

// Walks depth first, passing down the clip that the ancestors leave. A node outside the clip is
// still descended unless it clips its children, because a child may lie outside its parent's
// rectangle and be visible.
void Collect(const GameObject& node, const Rect& clip, Collected& out, bool top) {
    if (!node.activeSelf() || node.destroyPending() || Faded(node)) return;
    // A window opened inside another is a window of its own.
    if (!top && node.getComponent<RewardWindow>()) return;
    const Rect world = node.worldRect();
    Rect inner = clip;
    bool clips = false;
    // The node's own clipping narrows only what its children get; its own button and text are
    // tested against the clip from above.
    for (const auto& c : node.components()) clips = clips || (c->enabled() && c->clipsChildren());
    if (clips) {
        const auto cut = Intersect(clip, world);
        // Nothing of a clipping node's area is visible, so its children can't be seen either.
        if (!cut) return;
        inner = *cut;
    }
    if (auto* button = node.getComponent<engine::Button>(); button && button->enabled())
        if (const auto seen = Intersect(world, clip)) out.buttons.push_back({&node, *seen});
    // The clip is stored instead of a cut rectangle because the drawn text may be larger than its
    // box; Faults cuts it after measuring.
    if (auto* text = node.getComponent<engine::Text>();
        text && text->enabled() && !text->text.empty() && text->color.a > 0.01f &&
        Intersect(world, clip))
        out.texts.push_back({text, clip});
    for (const auto& child : node.children()) Collect(*child, inner, out, false);
}

// The box the text takes when drawn in `world`: its measured size, aligned as it is drawn
// (horizontally by its alignment, vertically centred), in canvas units.
Rect DrawnBox(engine::Engine& engine, const engine::Text& text, const Rect& world) {
    // Scales the font to pixels, measures, and divides back by pixels per unit. At 0.5 pixels per
    // unit a 40-unit font is measured at 20 px, and a result 100 px wide becomes 200 units.
    engine::Renderer& renderer = engine.renderer();
    const float ppu = engine.canvas().pixelsPerUnit(renderer.width(), renderer.height());
    engine::TextStyle style;
    style.sizePx = text.fontSize * text.gameObject().worldScale().y * ppu;
    style.align = text.align;
    style.bold = text.bold;
    style.font = text.font;
    style.wrapWidthPx = text.wrap ? world.w * ppu : 0.0f;
    const engine::Vec2 px = renderer.measureText(text.text, style);
    const float w = px.x / ppu, h = px.y / ppu;
    // For a box at x 100, 300 wide, and a text 200 wide, x is 150 centred, 100 left and 200 right.
    // A text wider than its box sticks out on both sides when centred.
    float x = world.x + (world.w - w) * 0.5f;
    if (text.align == engine::TextAlign::Left) x = world.x;
    if (text.align == engine::TextAlign::Right) x = world.x + world.w - w;
    return {x, world.y + (world.h - h) * 0.5f, w, h};
}

}  // namespace

std::vector<std::string> LayoutCheck::Faults(engine::Engine& engine, GameObject& window) {
    Collected found;
    // Spans -1e6 to 1e6 on both axes, so the window starts out practically unclipped.
    const Rect everything{-1e6f, -1e6f, 2e6f, 2e6f};
    Collect(window, everything, found, true);
    std::vector<std::string> faults;
    for (size_t i = 0; i < found.buttons.size(); ++i)
        for (size_t j = i + 1; j < found.buttons.size(); ++j) {
            const Element& a = found.buttons[i];
            // Starting j after i compares each pair once and no button with itself.
            const Element& b = found.buttons[j];
            // A button inside another (a close cross on a card) is part of it.
            if (Holds(*a.object, b.object) || Holds(*b.object, a.object)) continue;
            if (Overlap(a.rect, b.rect))
                faults.push_back(fmt::format("button {} overlaps button {}",
                                             PathBelow(window, *a.object),
                                             PathBelow(window, *b.object)));
        }
    for (const auto& [text, clip] : found.texts) {
        const GameObject& object = text->gameObject();
        const Rect world = object.worldRect();
        const Rect drawn = DrawnBox(engine, *text, world);
        const std::string path = PathBelow(window, object);
        // A line's height is its font's line spacing, a little more than the letters: a box
        // fits while no more than half a line stands out.
        const float line = text->fontSize * object.worldScale().y;
        // With a 40-unit line in a box 50 high, up to 70 passes, so two lines measuring 80 are a
        // fault. Width gets only the slack.
        if (drawn.w > world.w + kSlack || drawn.h > world.h + 0.5f * line)
            faults.push_back(
                fmt::format("text {} (\"{}\") takes {:.0f} x {:.0f} in a box of "
                            "{:.0f} x {:.0f}",
                            path, text->text, drawn.w, drawn.h, world.w, world.h));
        // The 0.01 absorbs float rounding of the scale: 23.995 passes, 23.9 doesn't.
        if (line + 0.01f < kMinTextSize)
            faults.push_back(
                fmt::format("text {} (\"{}\") is {:.1f} units high, under the {:.0f} "
                            "of a readable text",
                            path, text->text, line, kMinTextSize));
        // The size checks above also cover the part of a text that is clipped away; from here on
        // only the visible part can collide with a button.
        const auto seen = Intersect(drawn, clip);
        if (!seen) continue;
        for (const Element& button : found.buttons) {
            // The button's own label, or a text holding the button (a card's title).
            if (Holds(*button.object, &object) || Holds(object, button.object)) continue;
            // A text laid wholly on a button labels it.
            if (Overlap(*seen, button.rect) && !Inside(*seen, button.rect))
                faults.push_back(fmt::format("text {} (\"{}\") runs into button {}", path,
                                             text->text, PathBelow(window, *button.object)));
        }
    }
    return faults;
}

// Holder objects are replaced by their active children, one level down; other active children of
// the root stand for themselves.
std::vector<GameObject*> LayoutCheck::ShownWindows(GameObject& root) {
    std::vector<GameObject*> windows;
    for (const auto& child : root.children()) {
        if (!child->activeSelf() || child->destroyPending()) continue;
        const std::string& name = child->name();
        if (name == "Screens" || name == "Popups" || name == RewardWindow::kLayerName) {
            for (const auto& inner : child->children())
                if (inner->activeSelf() && !inner->destroyPending()) windows.push_back(inner.get());
        } else {
            windows.push_back(child.get());
        }
    }
    return windows;
}

std::vector<std::string> LayoutCheck::AllFaults(engine::Engine& engine, GameObject& root) {
    std::vector<std::string> all;
    std::vector<GameObject*> windows = ShownWindows(root);
    // Windows opened inside others.
    for (size_t i = 0; i < windows.size(); ++i) {
        // The outer loop runs by index because the list grows inside it: a nested window is
        // appended and later searched in its own turn, which finds windows nested deeper still.
        std::vector<GameObject*> pending;
        for (const auto& child : windows[i]->children()) pending.push_back(child.get());
        while (!pending.empty()) {
            GameObject* node = pending.back();
            pending.pop_back();
            if (!node->activeSelf() || node->destroyPending()) continue;
            if (node->getComponent<RewardWindow>()) {
                // The search stops at a nested window, the same border at which Collect stops, so
                // its contents are looked at once, under its own name.
                windows.push_back(node);
                continue;
            }
            for (const auto& child : node->children()) pending.push_back(child.get());
        }
    }
    for (GameObject* window : windows)
        for (const std::string& fault : Faults(engine, *window))
            all.push_back(window->name() + ": " + fault);
    return all;
}

}  // namespace lumo
