#pragma once
// The calendar button of the header: hidden in fake mode, a red dot while some day waits to be
// collected, and a click that opens the calendar.

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace lumo {

class DailyEntryController : public engine::Component {
  public:
    /// The dot shown while a day is pending.
    engine::ObjectRef redPoint;

    void start() override;
    void update(float dt) override;
    /// Opens the calendar and reports "custom_daily_check_in_entry_click".
    void OnClick();
};

}  // namespace lumo
