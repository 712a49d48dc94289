#include "sdk/newbwithdraw/DayElement.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/Widgets.h"
#include "sdk/base/ToastController.h"
#include "sdk/newbwithdraw/NewbWithdrawLocalization.h"
#include "sdk/newbwithdraw/NewbWithdrawStyle.h"
#include "sdk/newbwithdraw/NewbWithdrawTaskRules.h"
#include "sdk/newbwithdraw/NewbWithdrawUIWindow.h"

namespace lumo {
namespace {

// Exact comparison works because SetContent assigns the literal 1.0f.
bool fullScale(engine::Vec2 scale) {
    return scale.x == 1.0f && scale.y == 1.0f;
}

}  // namespace

void DayElement::Init(int tags) {
    tags_ = tags;
    engine::GameObject& tab = gameObject();
    if (auto* button = tab.getComponent<engine::Button>())
        ui::OnClick(*button, *this, &DayElement::SetSelectDayTask);
    if (engine::GameObject* label = tab.findChild("Text")) {
        dayText = label->getComponent<engine::Text>();
        RedPoint = label->findChild("Point");
    }
    OriginScale = tab.rect().scale;
}

void DayElement::SetContent(int SelectDay) {
    using Tables = NewbWithdrawLocalization;
    const bool selected = tags_ == SelectDay;
    gameObject().rect().scale = selected ? engine::Vec2{1.0f, 1.0f} : OriginScale;
    if (auto* background = gameObject().getComponent<engine::Image>())
        background->color = selected ? newbwithdraw_style::kTabSelected : newbwithdraw_style::kTab;
    if (dayText) {
        dayText->text = Tables::Entry(Tables::DaysInfoList, tags_);
        // A day equal to the current one counts as reached, the same limit the click uses.
        dayText->color = NewbWithdrawUIWindow::CurrentDay() < tags_ ? kFutureColor : kReachedColor;
    }
    CheckRedPointStatus();
}

void DayElement::SetSelectDayTask() {
    // Depends on the designed scale differing from (1, 1); otherwise an unselected tab would
    // ignore clicks.
    if (fullScale(gameObject().rect().scale)) return;  // the selected tab
    if (NewbWithdrawUIWindow::CurrentDay() >= tags_) {
        if (NewbWithdrawUIWindow* window = NewbWithdrawUIWindow::Instance)
            window->SetContent(tags_);
    } else {
        // A future day leaves the selection as it is and only shows the first tip.
        ToastController::OnShow(
            NewbWithdrawLocalization::Entry(NewbWithdrawLocalization::NewbWithdrawToastTipList, 0));
    }
}

void DayElement::CheckRedPointStatus() {
    if (!RedPoint) return;
    RedPoint->setActive(NewbWithdrawTaskRules::HasRedPoint(
        tags_, NewbWithdrawUIWindow::CurrentDay(), NewbWithdrawLocalization::TaskCount()));
}

}  // namespace lumo
