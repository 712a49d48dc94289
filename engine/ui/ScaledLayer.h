#pragma once
// A subtree that scales or moves as one picture: a popup's panel scaling in, a page sliding in.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

/// While its object is scaled (evenly, and not 1) or moves from one frame to the next, its
/// subtree is drawn at full size into one picture that the renderer keeps and shows scaled and
/// moved, faded by the subtree's opacity: an opening popup costs one drawing of its panel, not
/// one per size, a sliding page is not drawn anew at every place, and their texts are not
/// rendered again. What changes inside meanwhile (a ticker) is drawn again in the picture alone.
/// At rest at scale 1, or on a renderer without layers, the subtree is drawn as usual.
class ScaledLayer final : public Component {
  public:
    bool scalesAsLayer() const override { return true; }
    bool takesUpdates() const override { return false; }

    /// Kept by the canvas: where the object's pivot was last drawn (world units), and, while it
    /// moves, where its picture is drawn (where the move began), so the picture stays the same.
    struct Motion {
        Vec2 last;
        Vec2 origin;
        bool drawn = false;
        bool moving = false;
    };
    Motion motion;
};

}  // namespace engine
