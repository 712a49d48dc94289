#pragma once
// A viewport that scrolls its `content` child by dragging, with clamping and a short glide.
// The viewport clips its children.

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Input.h"

namespace engine {

class ScrollView : public Component, public PointerHandler {
  public:
    enum class Axis { Vertical, Horizontal };

    explicit ScrollView(Axis axis = Axis::Vertical) : axis(axis) {}

    Axis axis;
    /// The scrolled child; created in awake when not set, anchored at the viewport's top
    /// (vertical) or left (horizontal).
    GameObject* content = nullptr;
    float deceleration = 0.135f;  ///< remaining velocity after one second of gliding

    /// Distance scrolled from the start (top or left), in canvas units.
    float offset() const;
    void setOffset(float offset);
    /// Largest offset: content length minus viewport length (0 when it fits).
    float maxOffset() const;
    /// Length of the content along the axis; the caller sets it.
    void setContentLength(float length);
    float contentLength() const;
    float viewportLength() const;

    void awake() override;
    void update(float dt) override;
    void onPointerDown(const PointerEvent& e) override;
    void onPointerMove(const PointerEvent& e) override;
    void onPointerUp(const PointerEvent& e) override;
    bool takesDrag() const override { return true; }
    bool raycastTarget() const override { return true; }

  private:
    float velocity_ = 0.0f;
    bool dragging_ = false;
};

/// A vertical list that keeps only the visible rows alive, rebinding them as it scrolls.
class RecycleList : public ScrollView {
  public:
    using CreateRow = std::function<void(GameObject& row)>;
    using BindRow = std::function<void(GameObject& row, int index)>;

    RecycleList() : ScrollView(Axis::Vertical) {}

    float rowHeight = 200.0f;
    float spacing = 0.0f;
    float padding = 0.0f;  ///< space before the first and after the last row

    /// How rows are built (once per pooled row) and filled with item `index`.
    void setup(CreateRow create, BindRow bind);
    /// Sets the number of items and rebinds the visible rows.
    void setCount(int count);
    int count() const { return count_; }
    /// Scrolls so that item `index` is at the top (clamped).
    void scrollToIndex(int index);
    /// Rebinds every visible row (data changed).
    void refresh();
    /// The live row showing item `index`, or null when it is not visible.
    GameObject* rowFor(int index) const;
    /// Rows created so far (the pool).
    size_t poolSize() const { return rows_.size(); }

    void update(float dt) override;

  private:
    void layout(bool rebindAll);
    struct Row {
        GameObject* object;
        int index;
    };
    CreateRow create_;
    BindRow bind_;
    std::vector<Row> rows_;
    int count_ = 0;
    float lastOffset_ = -1.0f;
};

}  // namespace engine
