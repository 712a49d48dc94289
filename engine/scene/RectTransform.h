#pragma once
// The layout rectangle every object has on the canvas. Logical units, y up. The rectangle's
// reference point is placed relative to its parent by anchors, like most UI toolkits:
// size = (anchorMax - anchorMin) * parentSize + sizeDelta; with equal anchors sizeDelta is the
// size. `position` is the offset of the pivot from the anchor reference point.

#include "engine/core/Math.h"

namespace engine {

struct RectTransform {
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 position{0.0f, 0.0f};  ///< offset of the pivot from the anchor reference point
    Vec2 sizeDelta{100.0f, 100.0f};
    Vec2 scale{1.0f, 1.0f};

    /// Point anchors with this size.
    void setSize(Vec2 size) { sizeDelta = size; }
    /// Fills the parent exactly (anchors at the corners, no extra size).
    void stretchToParent() {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        sizeDelta = {0, 0};
        position = {0, 0};
    }
    /// Actual size for a parent of `parentSize`.
    Vec2 sizeIn(Vec2 parentSize) const {
        return {(anchorMax.x - anchorMin.x) * parentSize.x + sizeDelta.x,
                (anchorMax.y - anchorMin.y) * parentSize.y + sizeDelta.y};
    }
};

}  // namespace engine
