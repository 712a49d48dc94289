/*
 * Scrolls a content object inside a clipped viewport and, for long lists, shows the rows in view
 * with a pool of reused objects. The offset lives in the content's position; drags and coasting
 * change it through setOffset(), which clamps it. On update the list compares the offset with that
 * of its last layout and lays out again when they differ. Call setup() before setCount(), since
 * layout does nothing without both callbacks.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/FadeGroup.h"

namespace engine {

void ScrollView::awake() {
    if (!gameObject().getComponent<ClipRect>()) gameObject().addComponent<ClipRect>();
    if (!content) {
        content = gameObject().addChild("Content");
        // Vertical content hangs from the viewport's top edge, so a position.y of 300 lifts it and
        // shows what lies 300 further down. Horizontal content is pinned to the left edge, so
        // scrolling on needs a negative x.
        if (axis == Axis::Vertical) {
            content->rect().anchorMin = {0, 1};
            content->rect().anchorMax = {1, 1};
            content->rect().pivot = {0.5f, 1};
            content->rect().sizeDelta = {0, 0};
        } else {
            content->rect().anchorMin = {0, 0};
            content->rect().anchorMax = {0, 1};
            content->rect().pivot = {0, 0.5f};
            content->rect().sizeDelta = {0, 0};
        }
    }
}

float ScrollView::viewportLength() const {
    const Vec2 size = gameObject().size();
    return axis == Axis::Vertical ? size.y : size.x;
}

float ScrollView::contentLength() const {
    if (!content) return 0.0f;
    const Vec2 size = content->size();
    return axis == Axis::Vertical ? size.y : size.x;
}

void ScrollView::setContentLength(float length) {
    if (!content) return;
    if (axis == Axis::Vertical)
        content->rect().sizeDelta.y = length;
    else
        content->rect().sizeDelta.x = length;
    // Setting the offset again clamps it to the new length: at 1200 of 2000 in a viewport of 800,
    // shrinking to 1000 leaves 200.
    setOffset(offset());
}

float ScrollView::maxOffset() const {
    return std::max(0.0f, contentLength() - viewportLength());
}

float ScrollView::offset() const {
    if (!content) return 0.0f;
    return axis == Axis::Vertical ? content->rect().position.y : -content->rect().position.x;
}

void ScrollView::setOffset(float value) {
    if (!content) return;
    value = std::clamp(value, 0.0f, maxOffset());
    if (axis == Axis::Vertical)
        content->rect().position.y = value;
    else
        content->rect().position.x = -value;
}

void ScrollView::onPointerDown(const PointerEvent&) {
    dragging_ = true;
    velocity_ = 0.0f;
}

void ScrollView::onPointerMove(const PointerEvent& e) {
    if (!dragging_) return;
    const float d = axis == Axis::Vertical ? e.delta.y : -e.delta.x;
    setOffset(offset() + d);
    velocity_ = d * 60.0f;  // per-second estimate from the last event
}

void ScrollView::onPointerUp(const PointerEvent&) {
    dragging_ = false;
}

void ScrollView::update(float) {
    if (dragging_ || velocity_ == 0.0f) return;
    // Real time, so a paused game still scrolls its menus.
    const float dt = 1.0f / 60.0f;
    setOffset(offset() + velocity_ * dt);
    // The deceleration is the share of speed left after 60 of these steps: at 0.1, 600 units per
    // second drops to 60.
    velocity_ *= std::pow(deceleration, dt);
    if (std::abs(velocity_) < 5.0f || offset() <= 0.0f || offset() >= maxOffset()) velocity_ = 0.0f;
}

void RecycleList::setup(CreateRow create, BindRow bind) {
    create_ = std::move(create);
    bind_ = std::move(bind);
}

void RecycleList::setCount(int count) {
    count_ = std::max(0, count);
    // Spacing lies between rows only: 3 rows of 100 with spacing 10 and padding 20 give 40 + 300 +
    // 20 = 360.
    setContentLength(padding * 2 + count_ * rowHeight + std::max(0, count_ - 1) * spacing);
    layout(true);
}

void RecycleList::scrollToIndex(int index) {
    setOffset(padding + std::clamp(index, 0, std::max(0, count_ - 1)) * (rowHeight + spacing));
    layout(false);
}

void RecycleList::refresh() {
    layout(true);
}

GameObject* RecycleList::rowFor(int index) const {
    for (const auto& row : rows_)
        if (row.index == index && row.object->activeSelf()) return row.object;
    return nullptr;
}

void RecycleList::update(float dt) {
    ScrollView::update(dt);
    if (offset() != lastOffset_) layout(false);
}

void RecycleList::layout(bool rebindAll) {
    if (!content || !create_ || !bind_) return;
    lastOffset_ = offset();
    const float pitch = rowHeight + spacing;
    const float view = viewportLength();
    // Finds the range of rows that meet the viewport. With padding 20, pitch 110, a view of 300
    // and offset 130, first is floor(110 / 110) = 1 and last is floor(410 / 110) = 3, so three
    // rows are needed. An empty list makes last -1, which frees every row.
    int first = static_cast<int>(std::floor((offset() - padding) / pitch));
    int last = static_cast<int>(std::floor((offset() + view - padding) / pitch));
    first = std::max(0, first);
    last = std::min(count_ - 1, last);
    const int needed = std::max(0, last - first + 1);

    // Free rows that scrolled out, then fill the gaps from the pool.
    for (auto& row : rows_)
        if (row.index < first || row.index > last) row.index = -1;
    while (static_cast<int>(rows_.size()) < needed) {
        GameObject* object = content->addChild("Row");
        object->rect().anchorMin = {0, 1};
        object->rect().anchorMax = {1, 1};
        object->rect().pivot = {0.5f, 1};
        object->rect().sizeDelta = {0, rowHeight};
        create_(*object);
        rows_.push_back({object, -1});
    }
    for (int index = first; index <= last; ++index) {
        auto existing = std::find_if(rows_.begin(), rows_.end(),
                                     [index](const Row& r) { return r.index == index; });
        Row* row = existing != rows_.end() ? &*existing : nullptr;
        bool fresh = false;
        if (!row) {
            // A free row must exist here: the pool holds at least `needed` rows, and those in use
            // each cover a different index of the range.
            row = &*std::find_if(rows_.begin(), rows_.end(),
                                 [](const Row& r) { return r.index < 0; });
            row->index = index;
            fresh = true;
        }
        row->object->rect().position = {0, -(padding + index * pitch)};
        row->object->setActive(true);
        // A row that kept its index still shows the right item, so it is bound again only on
        // request.
        if (fresh || rebindAll) bind_(*row->object, index);
    }
    // Hidden last, so a row reused in this pass is not switched off and on again.
    for (auto& row : rows_)
        if (row.index < 0) row.object->setActive(false);
}

}  // namespace engine
