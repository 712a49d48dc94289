#pragma once
// The winners list of one prize: generated names (the same all day), the contact button and the
// once-a-day cash consolation, paid through the reward popup.

#include <vector>

#include "engine/formats/Json.h"
#include "engine/scene/SoleInstance.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/RewardWindow.h"

namespace lumo {

class LumoAppLuckyDrawActivityList
    : public engine::SoleInstance<LumoAppLuckyDrawActivityList, RewardWindow> {
  public:
    static constexpr const char* kResourceName = "LumoAppLuckyDrawActivityList";
    /// Winner name elements: at least the largest "limit".
    static constexpr int kNameCount = 8;
    LumoAppLuckyDrawActivityList() : SoleInstance(kResourceName) {}

    /// The consolation button.
    engine::Ref<engine::Button> buttonObtain;
    /// The winner name elements, in order.
    std::vector<engine::Ref<engine::Text>> textNames;

    /// Shows the winners of `prize`, and the consolation button when not taken today.
    void OnShow(const engine::Json& prize);
    /// The contact button: a toast.
    void OnClickAddress();
    void OnClose();
    void OnBackKey() override { OnClose(); }
    /// Takes today's consolation: marks the day, hides the button, pays through the popup.
    void OnObtainCash();

    /// The consolation in ZED: "cn" 2..10 times the exchange rate (random), "in" 5 times,
    /// elsewhere once.
    static int CreateObtainRewardZEDAmount();
    /// Lets a consolation whose credit never landed be taken again the same day
    /// (PendingCredit), also after a restart. Called once at start-up.
    static void InstallPendingCredit();

    static void RegisterTemplate(engine::TemplateRegistry& templates);
};

}  // namespace lumo
