#pragma once
// A subtree that scales as one picture: a popup's panel scaling in.

#include "engine/scene/Component.h"

namespace engine {

/// While its object is scaled (evenly, and not 1), its subtree is drawn at full size into one
/// picture that the renderer keeps and shows scaled, faded by the subtree's opacity: an opening
/// popup costs one drawing of its panel, not one per size, and its texts are not rendered again
/// at every size. At scale 1, or on a renderer without layers, the subtree is drawn as usual.
class ScaledLayer final : public Component {
  public:
    bool scalesAsLayer() const override { return true; }
    bool takesUpdates() const override { return false; }
};

}  // namespace engine
