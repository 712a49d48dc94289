/*
 * Drives the three switches and two actions of a settings popup. The settings live outside this
 * class, in the sound manager and the preference store: a toggle changes them there, Refresh reads
 * them back into the tracks and knobs, and onChanged tells the outside. Opening is static and goes
 * through the popup manager by id, while closing uses the Popup component on the sheet's own
 * object.
 */
#include "game/screens/SettingsSheet.h"

#include "engine/core/Engine.h"
#include "engine/storage/PrefsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/board/GameGrid.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameManagerController.h"
#include "game/ui/Popup.h"
#include "game/ui/PopupManager.h"
#include "game/ui/SoundManager.h"
#include "game/ui/Widgets.h"

namespace lumo {
namespace {

constexpr const char* kResetPopup = "reset_progress";
// The knob's travel from the track's centre, canvas units.
constexpr float kKnobTravel = 34.0f;

}  // namespace

bool SettingsSheet::ColourBlindOn(engine::PrefsStore& prefs) {
    return prefs.getInt(kColourBlindKey, 0) == 1;
}

void SettingsSheet::start() {
    Refresh();
}

void SettingsSheet::ShowSwitch(Switch& s, bool on) {
    if (engine::Image* track = s.track.get())
        track->color = on ? ui::colors::kGreen : ui::colors::kLocked;
    if (engine::GameObject* knob = s.knob.get())
        knob->rect().position = {on ? kKnobTravel : -kKnobTravel, 0.0f};
}

void SettingsSheet::Refresh() {
    const SoundManager* sounds = SoundManager::instance;
    // Without a sound manager both sound switches show off, and toggling them leaves them there.
    ShowSwitch(music, sounds && sounds->IsMusicOn());
    ShowSwitch(sound, sounds && sounds->IsSoundEffectsOn());
    ShowSwitch(colourBlind, ColourBlindOn(engine().prefs()));
}

void SettingsSheet::ToggleMusic() {
    if (SoundManager* sounds = SoundManager::instance) sounds->ToggleMusic();
    Refresh();
    onChanged();
}

void SettingsSheet::ToggleSound() {
    if (SoundManager* sounds = SoundManager::instance) sounds->ToggleSoundEffects();
    Refresh();
    onChanged();
}

void SettingsSheet::ToggleColourBlind() {
    engine::PrefsStore& prefs = engine().prefs();
    // The new value is the opposite of the stored one. A missing key reads as 0, so the first
    // toggle writes 1.
    const bool on = !ColourBlindOn(prefs);
    prefs.setInt(kColourBlindKey, on ? 1 : 0);
    if (GameGrid* grid = GameGrid::instance) grid->SetDotLabels(on);
    Refresh();
    onChanged();
}

void SettingsSheet::HowToPlay() {
    // Closing comes first, so the sheet goes away even when a missing manager or a guide pack
    // without levels ends the method early.
    Close();
    GameManager* flow = GameManager::instance;
    GameManagerController* helpers = GameManagerController::instance;
    if (!flow || !helpers) return;
    auto& levels = helpers->guidePackInfo.LevelDatas();
    if (levels.empty()) return;
    flow->ReplayGuide(helpers->guidePackInfo, levels.front());
}

void SettingsSheet::ResetProgress() {
    if (PopupManager* popups = PopupManager::instance) popups->Show(kResetPopup);
}

void SettingsSheet::Open() {
    // Settings may have changed elsewhere since the last refresh, so they are read again before
    // the sheet appears.
    if (SettingsSheet* sheet = instance) sheet->Refresh();
    if (PopupManager* popups = PopupManager::instance) popups->Show(kPopupId);
}

void SettingsSheet::Close() {
    if (auto* popup = gameObject().getComponent<Popup>()) popup->Close();
}

bool SettingsSheet::IsOpen() const {
    const auto* popup = gameObject().getComponent<Popup>();
    return popup && popup->IsOpen();
}

}  // namespace lumo
