#pragma once
// Small pieces that several of the puzzle's screens and popups are built from: a left-aligned
// text, an icon on a button, a padlock, a bar anchored to an edge, a progress bar and the frame
// of a popup. Each component builds its own elements (its Build function) from these and from
// the framework's widgets (game/ui/Widgets.h).

#include <string>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace lumo {

class Popup;

/// The edge of the canvas that a row of in-level controls (the undo, reset and hint buttons, the
/// guide's instruction, the solution's bar) sits on: their centre's height on the game screen.
inline constexpr float kInLevelRowY = -745.0f;
/// The side of a popup's round close button ("×").
inline constexpr engine::Vec2 kPopupCloseSize{100, 100};
/// The size of a popup's wide button and of a quieter one below it.
inline constexpr engine::Vec2 kPopupButtonSize{640, 140};

/// A one-line tip on the game screen (the fill tip, the guide's instruction): its rounded back,
/// and the size of its text.
inline constexpr engine::Vec2 kTipTextSize{840, 80};
void AddTipBack(engine::GameObject& tip);

/// Aligns `text` to the left of its box; returns it.
engine::Text* AlignLeft(engine::Text* text);

/// A vector icon ("Icon") on `button` at `x`, its caption moved to `labelX` and, when
/// `labelSize` is positive, set to that size (a caption-less button shows the icon alone).
engine::Image* AddIcon(engine::Button& button, const std::string& sprite, float size, float x,
                       float labelX = 0.0f, float labelSize = 0.0f);

/// A padlock: the body is the object's picture, the shackle a ring above it.
engine::Image* AddLock(engine::GameObject& parent, const std::string& name, float size,
                       engine::Vec2 position, engine::Color color);

/// Anchors `object` at the top (or bottom) edge of its parent, spanning its width.
void AnchorEdge(engine::GameObject& object, bool top, float height);

/// Anchors `object` at the top centre of its parent, hanging down from there (a stacked row).
void HangFromTop(engine::GameObject& object);

/// A progress bar "Bar" of `size` at `position`, its fill ("Fill", growing from the left edge,
/// width 0 to start with) returned.
engine::GameObject* AddProgressBar(engine::GameObject& parent, engine::Vec2 size,
                                   engine::Vec2 position);

/// A plain popup `name` under `parent`: a dimmed backdrop over the whole window that takes every
/// tap, and a centred panel ("Panel") of `panelSize`, which is returned.
engine::GameObject& AddPopupFrame(engine::GameObject& parent, const std::string& name,
                                  engine::Vec2 panelSize);

/// Makes the popup built by AddPopupFrame (the parent of `panel`) a framework popup addressed by
/// its object's name that belongs to the screen it opens over: it pops in from 0.85 in 0.18 s,
/// goes at once, and closes when the screen changes.
Popup& MakeScreenPopup(engine::GameObject& panel);

}  // namespace lumo
