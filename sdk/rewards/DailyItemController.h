#pragma once
// One day's cell of the check-in calendar: its amount (or the day-7 prize), its day, and how it
// looks not reached (0), pending (1) or collected (2).

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "sdk/base/RewardVideoRequest.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace lumo {

class DailyItemController : public engine::Component {
  public:
    /// 1 to 7.
    int dayNumber = 1;

    engine::Ref<engine::Text> cashNum;
    engine::Ref<engine::Text> dayNum;
    /// The collected mark.
    engine::ObjectRef gotSymbol;
    /// Dims a collected cell (overseas look).
    engine::ObjectRef maskBlack;
    /// The cell's picture, and its two looks: another day, and the day reached now.
    engine::Ref<engine::Image> dayNumberBg;
    engine::Color dayBgOther;
    engine::Color dayBgCurrnet;

    int ItemStatus() const { return itemStatus_; }
    /// Sets the status and redraws.
    void SetItemStatus(int status);

    /// Recomputes the status from the stored cycle and redraws.
    void SetStatus();
    /// Draws the amount, the marks and the look of the cell.
    void SetContent();
    /// A tap on the cell: a toast that says what the day is (collected, pending, not yet).
    void OnClick();
    /// Collects this day: at once when `obtain`, else after a watched video (a missed day).
    void GetReward(bool obtain);
    /// Marks the day collected (once only), redraws the calendar and pays the day through the
    /// reward popup.
    void RealObtain();

  private:
    void onDisable() override;

    int itemStatus_ = 0;
    RewardVideoRequest video_;  // the make-up video, withdrawn when the calendar closes
};

}  // namespace lumo
