#pragma once
// A picture kept between frames for the parts of a subtree that rarely change.

#include "engine/scene/Component.h"

namespace engine {

/// Draws the images of its object's subtree that are marked `cached` (Image::cached) as one
/// layer below everything else of the subtree. A renderer that keeps layers draws the layer into
/// a picture of its own once and reuses it while those images stay as they are (moved by whole
/// pixels at most); the rest of the subtree is drawn above it as usual.
class CachedLayer final : public Component {
  public:
    bool cachesLayer() const override { return true; }
    bool takesUpdates() const override { return false; }
};

}  // namespace engine
