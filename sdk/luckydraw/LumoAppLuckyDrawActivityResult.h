#pragma once
// The announced results: two rows, filled once when the window is made, from the pair the
// day of the month gives.

#include <vector>

#include "engine/scene/SoleInstance.h"
#include "game/ui/RewardWindow.h"

namespace lumo {

class LumoAppLuckyDrawActivityResultItem;

class LumoAppLuckyDrawActivityResult
    : public engine::SoleInstance<LumoAppLuckyDrawActivityResult, RewardWindow> {
  public:
    static constexpr const char* kResourceName = "LumoAppLuckyDrawActivityResult";
    LumoAppLuckyDrawActivityResult() : SoleInstance(kResourceName) {}

    /// Where the rows live.
    engine::ObjectRef items;
    /// The two rows.
    std::vector<engine::Ref<LumoAppLuckyDrawActivityResultItem>> listItem;

    void OnShow();
    void OnClose();
    void OnBackKey() override { OnClose(); }

    static void RegisterTemplate(engine::TemplateRegistry& templates);
};

}  // namespace lumo
