#pragma once
// The check-in calendar window: seven day cells, the collect button (or its grey look when
// nothing is pending) and the next day's reward. Two resources share it: "DailyCanvasOversea"
// (overseas look) and "DailyCanvas" (domestic look).

#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SoleInstance.h"
#include "game/ui/RewardWindow.h"

namespace engine {
class Text;
}

namespace lumo {

class DailyItemController;

class DailyPageController : public engine::SoleInstance<DailyPageController, RewardWindow> {
  public:
    explicit DailyPageController(std::string resourceName)
        : SoleInstance(std::move(resourceName)) {}

    /// The collect button, and its disabled look.
    engine::ObjectRef btnNormal;
    engine::ObjectRef btnGray;
    engine::Ref<engine::Text> textNormalBtn;
    /// The video mark on the collect button, shown when the oldest pending day is a missed one.
    engine::ObjectRef videoIcon;
    engine::Ref<engine::Text> cashTomorrow;
    /// The seven cells, in day order.
    std::vector<engine::Ref<DailyItemController>> dailyItems;
    /// The cell being collected.
    engine::Ref<DailyItemController> itemSelected;

    /// Computes every cell's status.
    void start() override;

    /// Fills the calendar and shows it.
    void Show();
    void Hide();
    void OnBackKey() override { Hide(); }
    /// Redraws the cells, the button and the next day's reward from the stored cycle.
    void SetContent();
    /// The collect button: collects the oldest pending day (by video when several are pending).
    void OnNormalClick();

    /// Registers both templates and their gallery samples.
    static void Register(engine::TemplateRegistry& templates);
};

}  // namespace lumo
