/*
 * Stacks rows by rewriting each visible child's vertical anchors, pivot and position every frame,
 * then passes on the total height.
 */
#include "game/ui/VerticalLayout.h"

#include "engine/scene/GameObject.h"

namespace lumo {

float VerticalLayout::Layout() {
    engine::GameObject& object = gameObject();
    float y = padding;
    bool any = false;
    for (const auto& child : object.children()) {
        if (!child->activeSelf() || child->destroyPending()) continue;
        engine::RectTransform& r = child->rect();
        r.anchorMin.y = 1.0f;
        r.anchorMax.y = 1.0f;
        r.pivot.y = 1.0f;
        // With anchor and pivot at the top edge, the row hangs y units below it.
        r.position.y = -y;
        y += r.sizeDelta.y * r.scale.y + spacing;
        any = true;
    }
    // The last row's spacing is swapped for the bottom padding: two rows of 100 with the defaults
    // bring y to 272, giving 272 - 24 + 24 = 272.
    const float height = any ? y - spacing + padding : 0.0f;
    if (engine::ScrollView* view = scrollView.get())
        view->setContentLength(height);
    else
        object.rect().sizeDelta.y = height;
    return height;
}

void VerticalLayout::update(float) {
    Layout();
}

}  // namespace lumo
