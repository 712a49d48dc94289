#pragma once
// The settings sheet, a framework popup ("settings") opened from the top bar on the home screen
// and on the board: switches for music, sound effects and the colour-blind letters on the dots,
// "How to play" (the guide again as practice, progress untouched) and "Reset progress" (behind
// its confirmation). Its "Rows" container takes further rows; "Statistics" below them is the
// place for figures about the player's games.

#include <functional>

#include "engine/scene/GameObject.h"
#include "engine/scene/SoleInstance.h"

namespace engine {
class Button;
class Image;
class PrefsStore;
}  // namespace engine

namespace lumo {

class SettingsSheet : public engine::SoleInstance<SettingsSheet> {
  public:
    /// Builds the sheet (the framework popup "settings") into `popups`: the switches for music,
    /// sound and the colour-blind letters, how to play, the progress reset and the statistics.
    static SettingsSheet* Build(engine::GameObject& popups);

    static constexpr const char* kPopupId = "settings";
    /// PrefsStore key of the colour-blind mode (1 on, 0 off).
    static constexpr const char* kColourBlindKey = "lumo_colour_blind";

    /// A switch: its button, the track that takes the "on" colour and the knob that slides.
    struct Switch {
        engine::Ref<engine::Button> button;
        engine::Ref<engine::Image> track;
        engine::ObjectRef knob;
    };
    Switch music;
    Switch sound;
    Switch colourBlind;
    /// After a switch changed (the bottom bar's labels follow).
    std::function<void()> onChanged = [] {};

    static bool ColourBlindOn(engine::PrefsStore& prefs);

    void start() override;
    /// The switches show the settings as they are now.
    void Refresh();
    void ToggleMusic();
    void ToggleSound();
    void ToggleColourBlind();
    /// Closes the sheet and replays the guide.
    void HowToPlay();
    /// Opens the reset confirmation over the sheet.
    void ResetProgress();
    /// Opens / closes the sheet.
    static void Open();
    void Close();
    bool IsOpen() const;

  private:
    static void ShowSwitch(Switch& s, bool on);
};

}  // namespace lumo
