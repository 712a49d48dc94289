#pragma once
// The bar at the bottom of the two selection screens (sound switches and the progress reset).

#include <functional>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {
class Button;
}

namespace lumo {

class BottomBar : public engine::Component {
  public:
    /// Builds the bar into `root`, across the canvas's bottom: the music and sound switches and
    /// the progress reset, which asks first (ResetProgressPopup).
    static BottomBar* Build(engine::GameObject& root);

    /// Distance of the bar above the safe area's bottom, canvas units.
    static constexpr float kSafeAreaOffset = 120.0f;

    /// Shown on the two selection screens.
    engine::ObjectRef bottomBar;
    /// The music and sound switches, whose captions and icons follow the sound manager.
    engine::Ref<engine::Button> musicButton;
    engine::Ref<engine::Button> soundButton;

    /// Runs once the bar has started (the scene fills its buttons in); starts as a do-nothing
    /// callback.
    std::function<void()> onStarted = [] {};

    /// Listens to screen switches, places the bar, then runs onStarted.
    void start() override;
    void OnSwitchingScreens(const std::string& fromScreenId, const std::string& toScreenId);
    /// Shows the music and sound switches as the sound manager has them.
    void ShowSoundSwitches();
    /// Vertical position: display height - safe-area top + 120.
    void AdjustScreen();
};

}  // namespace lumo
