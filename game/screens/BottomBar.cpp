#include "game/screens/BottomBar.h"

#include "engine/scene/GameObject.h"
#include "game/ui/DisplayInfo.h"
#include "game/ui/ScreenManager.h"

namespace lumo {

void BottomBar::start() {
    if (ScreenManager* screens = ScreenManager::instance)
        screens->AddSwitchListener(&gameObject(),
                                   [this](const std::string& from, const std::string& to) {
                                       OnSwitchingScreens(from, to);
                                   });
    AdjustScreen();
    onStarted();
}

void BottomBar::OnSwitchingScreens(const std::string& /*fromScreenId*/,
                                   const std::string& toScreenId) {
    engine::GameObject* bar = bottomBar.get();
    if (!bar) return;
    if (toScreenId == "bundles" || toScreenId == "pack_levels")
        bar->setActive(true);
    else if (toScreenId == "game")
        bar->setActive(false);
}

void BottomBar::AdjustScreen() {
    // The safe area is the whole display, so its top edge is the display's height.
    const float displayHeight = static_cast<float>(DisplayInfo::height);
    const float safeAreaTop = displayHeight;
    gameObject().rect().position.y = displayHeight - (safeAreaTop - kSafeAreaOffset);
}

}  // namespace lumo
