#pragma once
// One day tab of the newbie withdraw window. The tab is its own button; the selected tab is
// drawn at full scale, the others at their designed (smaller) scale.

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace lumo {

class DayElement : public engine::Component {
  public:
    /// Label colours: a day reached, and a day still to come.
    static constexpr engine::Color kReachedColor{254 / 255.0f, 246 / 255.0f, 193 / 255.0f, 1};
    static constexpr engine::Color kFutureColor{200 / 255.0f, 196 / 255.0f, 170 / 255.0f, 1};

    engine::Text* dayText = nullptr;
    engine::GameObject* RedPoint = nullptr;
    /// The tab's scale as designed; full scale (1, 1) marks the selected tab.
    engine::Vec2 OriginScale{1, 1};

    int Tags() const { return tags_; }
    void Tags(int day) { tags_ = day; }

    /// Binds the tab's button and finds its label ("Text") and red dot ("Text/Point").
    void Init(int tags);
    /// Label, scale and colour for the selected day `SelectDay`, then the red dot.
    void SetContent(int SelectDay);
    /// The tab's click: selects this day unless it is selected already or still to come.
    void SetSelectDayTask();
    /// Shows the red dot when a task of this day is done and not yet claimed.
    void CheckRedPointStatus();

  private:
    int tags_ = 0;
};

}  // namespace lumo
