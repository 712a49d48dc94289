#pragma once
// The retain dialog, shown when the player closes the activity without a ticket today: the
// first prize of the day, "Leave" (closes both) and "Get my ticket" (a video for slot 1).

#include "engine/scene/SoleInstance.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/RewardWindow.h"

namespace lumo {

class LumoAppLuckyDrawActivityDialogExit
    : public engine::SoleInstance<LumoAppLuckyDrawActivityDialogExit, RewardWindow> {
  public:
    static constexpr const char* kResourceName = "LumoAppLuckyDrawActivityDialogExit";
    LumoAppLuckyDrawActivityDialogExit() : SoleInstance(kResourceName) {}

    engine::Ref<engine::Image> imagePrize;
    engine::Ref<engine::Text> textPrizeName;

    void OnShow();
    /// "Leave": hides the dialog and the activity.
    void OnClose();
    void OnBackKey() override { OnClose(); }
    /// "Get my ticket": hides the dialog and asks for a ticket of slot 1.
    void OnDraw();

    static void RegisterTemplate(engine::TemplateRegistry& templates);
};

}  // namespace lumo
