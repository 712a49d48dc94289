/*
 * Builds the bar with the music, sound and reset buttons and keeps two of their captions in step
 * with the sound manager. Build creates the objects and stores the click handlers and the
 * onStarted callback; start later registers for screen switches, places the bar and runs that
 * callback, which paints the saved switch states. The on/off state itself lives in SoundManager: a
 * tap toggles it there, then reads it back to repaint the button.
 */
#include "game/screens/BottomBar.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/screens/ResetProgressPopup.h"
#include "game/screens/ScreenWidgets.h"
#include "game/ui/DisplayInfo.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/PopupManager.h"
#include "game/ui/ScreenManager.h"
#include "game/ui/SoundManager.h"
#include "game/ui/Texts.h"
#include "game/ui/Widgets.h"

namespace lumo {
namespace {

// The caption and the icon of a sound switch follow its state ("Music: Off" and a struck note).
void SetToggleLabel(engine::Button& button, const std::string& what, bool on) {
    // Any `what` other than "Music" takes the sound captions. The same word names the sprite, so
    // music that is off shows caption 1017 and the sprite "MusicOff".
    const bool music = what == "Music";
    const int number = music ? (on ? TextNumber(1016) : TextNumber(1017))
                             : (on ? TextNumber(1018) : TextNumber(1019));
    // The callback holds the number and not the text, so the string is looked up again each time
    // the binding runs it.
    LocalizedText::Bind(ui::ButtonLabel(button), [number] { return Texts::GetString(number); });
    if (engine::GameObject* icon = button.gameObject().findChild("Icon"))
        if (auto* image = icon->getComponent<engine::Image>())
            image->sprite = what + (on ? "" : "Off");
}

}  // namespace

void BottomBar::start() {
    // The callback holds a bare `this`, so it must not run once the bar is gone; the bar's object
    // is passed along with it.
    if (ScreenManager* screens = ScreenManager::instance)
        screens->AddSwitchListener(&gameObject(),
                                   [this](const std::string& from, const std::string& to) {
                                       OnSwitchingScreens(from, to);
                                   });
    AdjustScreen();
    // Comes last, so the callback finds the bar already placed. It is called without a check: a
    // replacement must be a real callable, since calling an empty std::function throws.
    onStarted();
}

void BottomBar::OnSwitchingScreens(const std::string& /*fromScreenId*/,
                                   const std::string& toScreenId) {
    engine::GameObject* bar = bottomBar.get();
    if (!bar) return;
    // Screen ids not named here leave the bar as it was, shown or hidden.
    if (toScreenId == "bundles" || toScreenId == "pack_levels")
        bar->setActive(true);
    else if (toScreenId == "game")
        bar->setActive(false);
}

void BottomBar::AdjustScreen() {
    // The safe area is the whole display, so its top edge is the display's height.
    const float displayHeight = static_cast<float>(DisplayInfo::height);
    const float safeAreaTop = displayHeight;
    // The height cancels out: at 1920 this is 1920 - (1920 - 120) = 120, and 120 at any other
    // height too. A different safe area would have to come in through safeAreaTop.
    gameObject().rect().position.y = displayHeight - (safeAreaTop - kSafeAreaOffset);
}

void BottomBar::ShowSoundSwitches() {
    const SoundManager* sounds = SoundManager::instance;
    if (!sounds) return;
    if (engine::Button* music = musicButton.get())
        SetToggleLabel(*music, "Music", sounds->IsMusicOn());
    if (engine::Button* sound = soundButton.get())
        SetToggleLabel(*sound, "Sound", sounds->IsSoundEffectsOn());
}

BottomBar* BottomBar::Build(engine::GameObject& root) {
    constexpr engine::Vec2 kButtonSize{300, 120};
    // Centre to centre: buttons 300 wide at -335, 0 and 335 leave gaps of 35 between them.
    constexpr float kPitch = 335.0f;
    engine::GameObject* object = root.addChild("BottomBar");
    AnchorEdge(*object, false, 190.0f);
    object->rect().sizeDelta.x = -40.0f;
    auto* bar = object->addComponent<BottomBar>();
    bar->bottomBar = object;
    object->addComponent<engine::Image>(ui::colors::kBar, engine::Shape::RoundedRect, 50.0f)
        ->blocksPointer = true;
    // Both switches start with their "on" captions, 1016 and 1018; ShowSoundSwitches binds the
    // right ones once the bar has started.
    engine::Button* music =
        Localize(1016, ui::AddButton(*object, "MusicButton", "", kButtonSize, {-kPitch, 0}));
    engine::Button* sound =
        Localize(1018, ui::AddButton(*object, "SoundButton", "", kButtonSize, {0, 0}));
    engine::Button* reset =
        Localize(1008, ui::AddButton(*object, "ResetProgressButton", "", kButtonSize, {kPitch, 0}));
    AddIcon(*music, "Music", 50.0f, -112.0f, 30.0f, 40.0f);
    AddIcon(*sound, "Sound", 50.0f, -112.0f, 30.0f, 40.0f);
    AddIcon(*reset, "Reset", 50.0f, -78.0f, 24.0f, 40.0f);
    bar->musicButton = music;
    bar->soundButton = sound;
    engine::Ref<engine::Button> musicRef(music), soundRef(sound);
    // The handler keeps a Ref and tests it on each tap, so it does nothing when the button or the
    // sound manager is gone.
    ui::SetOnClick(*music, [musicRef] {
        SoundManager* sounds = SoundManager::instance;
        if (!sounds || !musicRef) return;
        sounds->ToggleMusic();
        SetToggleLabel(*musicRef.get(), "Music", sounds->IsMusicOn());
    });
    ui::SetOnClick(*sound, [soundRef] {
        SoundManager* sounds = SoundManager::instance;
        if (!sounds || !soundRef) return;
        sounds->ToggleSoundEffects();
        SetToggleLabel(*soundRef.get(), "Sound", sounds->IsSoundEffectsOn());
    });
    ui::SetOnClick(*reset, [] {
        if (PopupManager* popups = PopupManager::instance)
            popups->Show(ResetProgressPopup::kPopupId);
    });
    // The labels follow the saved switches, which the sound manager has read by then.
    engine::Ref<BottomBar> self(bar);
    bar->onStarted = [self] {
        if (BottomBar* b = self.get()) b->ShowSoundSwitches();
    };
    return bar;
}

}  // namespace lumo
