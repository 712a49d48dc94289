/*
 * Declares the rules window as a sole-instance RewardWindow whose back key takes the same path as
 * its close button, click sound included.
 */
#pragma once
// The activity's rules.

#include "engine/scene/SoleInstance.h"
#include "game/ui/RewardWindow.h"

namespace lumo {

class LumoAppLuckyDrawActivityRule
    : public engine::SoleInstance<LumoAppLuckyDrawActivityRule, RewardWindow> {
  public:
    static constexpr const char* kResourceName = "LumoAppLuckyDrawActivityRule";
    LumoAppLuckyDrawActivityRule() : SoleInstance(kResourceName) {}

    void OnShow();
    void OnClose();
    void OnBackKey() override { OnClose(); }

    static void RegisterTemplate(engine::TemplateRegistry& templates);
};

}  // namespace lumo
