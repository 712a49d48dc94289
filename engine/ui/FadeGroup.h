#pragma once
// Opacity for a whole subtree, and whether it takes pointer input.

#include "engine/scene/Component.h"

namespace engine {

class FadeGroup final : public Component {
  public:
    FadeGroup() = default;
    explicit FadeGroup(float alpha) : alpha(alpha) {}

    float alpha = 1.0f;          ///< 0..1, multiplies everything below
    bool blocksRaycasts = true;  ///< false: pointer input passes through the subtree
    bool interactable = true;    ///< false: buttons below ignore clicks

    bool takesUpdates() const override { return false; }
    float subtreeAlpha() const override {
        return alpha < 0.0f ? 0.0f : alpha > 1.0f ? 1.0f : alpha;
    }
};

/// Clips the drawing of the object's children to its rectangle (scroll view viewports).
class ClipRect final : public Component {
  public:
    bool clipsChildren() const override { return true; }
    bool takesUpdates() const override { return false; }
};

}  // namespace engine
