#pragma once
// Stacks the active children of its object from the top down, with spacing, and makes the
// object as tall as its content (telling a scroll view when one is set). Lays out every frame;
// call Layout() to place rows at once after changing them.

#include "engine/scene/Component.h"
#include "engine/ui/ScrollView.h"

namespace lumo {

class VerticalLayout : public engine::Component {
  public:
    float spacing = 24.0f;  ///< between rows, canvas units
    float padding = 24.0f;  ///< above the first and below the last row
    /// The scroll view whose content this object is (optional).
    engine::Ref<engine::ScrollView> scrollView;

    /// Places the rows now; returns the content height.
    float Layout();

    void update(float dt) override;
};

}  // namespace lumo
