#pragma once
// The bar at the top: the header text (the screen's title, the bundle's name, the level), the
// game header shown on the game screen, the back button and the star count.

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/SoleInstance.h"
#include "game/flow/GameEventManager.h"

namespace engine {
class Text;
}

namespace lumo {

class BundleInfo;

class TopBar : public engine::SoleInstance<TopBar> {
  public:
    /// Builds the bar into `root`, across the canvas's top: the header, the pack's name of the
    /// game screen, the back button, the stars, the settings button and the game's name.
    static TopBar* Build(engine::GameObject& root);

    /// Displays taller than this ratio (height / width) move the bar down by kTallOffset.
    static constexpr float kTallRatio = 1930.0f / 1080.0f;
    static constexpr float kTallOffset = 120.0f;

    engine::Ref<engine::Text> headerText;
    /// Shown on the game screen, with the name of the pack being played.
    engine::ObjectRef gameHeader;
    engine::Ref<engine::Text> gameHeaderText;
    /// The bundle last announced by "BundleSelected".
    const BundleInfo* selectedBundleInfo = nullptr;
    /// Shown on every screen but the home screen.
    engine::ObjectRef backButton;
    /// The game's name, shown on the home screen in place of the header text.
    engine::ObjectRef logo;
    /// The star count.
    engine::Ref<engine::Text> starText;

    /// Listens to screen switches and events; moves down on tall displays.
    void start() override;
    /// Rewrites the header and the stars when the user's country (and language) changes.
    void update(float dt) override;

    void OnSwitchingScreens(const std::string& fromScreenId, const std::string& toScreenId);
    /// The header text for screen `toScreenId`, by the 0.5 s text swap.
    void UpdateHeaderText(const std::string& toScreenId);
    void OnBundleSelected(const std::string& eventId, const GameEventData& data);
    /// "LEVEL n" of the level that started.
    void OnLevelStarted(const std::string& eventId, const GameEventData& data);
    /// Writes the star count.
    void RefreshStars();
    /// The back button: leaves the level on the game screen, then goes back one screen.
    void OnBackClicked();

  private:
    std::string country_;  // the language the header was written in
};

}  // namespace lumo
