#include "game/screens/SettingsSheet.h"

#include "engine/core/Engine.h"
#include "engine/storage/PrefsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/GameGrid.h"
#include "game/flow/GameManager.h"
#include "game/flow/GameManagerController.h"
#include "game/screens/ResetProgressPopup.h"
#include "game/screens/ScreenWidgets.h"
#include "game/screens/StatisticsView.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/Popup.h"
#include "game/ui/PopupManager.h"
#include "game/ui/SoundManager.h"
#include "game/ui/Texts.h"
#include "game/ui/VerticalLayout.h"
#include "game/ui/Widgets.h"

namespace lumo {
namespace {

// The knob's travel from the track's centre, canvas units.
constexpr float kKnobTravel = 34.0f;
// The sheet's rows, and the place at their right end where a row's switch or button stands.
constexpr engine::Vec2 kRowSize{820, 130};
constexpr engine::Vec2 kRowButtonSize{220, 96};
constexpr engine::Vec2 kRowButtonAt{280, 0};

// A row of the sheet: a card with its label on the left and its icon before the label.
engine::GameObject* AddSheetRow(engine::GameObject& rows, const std::string& name, int labelNumber,
                                const std::string& icon) {
    engine::GameObject* row = ui::AddObject(rows, name, kRowSize);
    HangFromTop(*row);
    row->addComponent<engine::Image>(ui::colors::kCard, engine::Shape::RoundedRect, 36.0f)
        ->blocksPointer = false;
    LocalizedText::Bind(AlignLeft(ui::AddLabel(*row, "Label", "", ui::fonts::kBody,
                                               ui::colors::kText, {500, 80}, {-60, 0}, true)),
                        [labelNumber] { return Texts::GetString(labelNumber); });
    ui::AddBox(*row, "Icon", {60, 60}, {-360, 0}, ui::colors::kMuted)->sprite = icon;
    return row;
}

// An on/off switch at the right end of a row that calls `toggle` of `sheet`.
SettingsSheet::Switch AddSwitch(engine::GameObject& row, const std::string& name,
                                SettingsSheet& sheet, void (SettingsSheet::*toggle)()) {
    SettingsSheet::Switch s;
    engine::GameObject* object = ui::AddObject(row, name, {150, 84}, {305, 0});
    auto* track =
        object->addComponent<engine::Image>(ui::colors::kLocked, engine::Shape::RoundedRect, 42.0f);
    auto* button = object->addComponent<engine::Button>();
    button->pressedScale = 0.95f;
    ui::OnClick(*button, sheet, toggle);
    s.button = button;
    s.track = track;
    s.knob = &ui::AddBox(*object, "Knob", {66, 66}, {-kKnobTravel, 0}, ui::colors::kText,
                         engine::Shape::Circle)
                  ->gameObject();
    return s;
}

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
    if (PopupManager* popups = PopupManager::instance) popups->Show(ResetProgressPopup::kPopupId);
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

SettingsSheet* SettingsSheet::Build(engine::GameObject& popups) {
    namespace colors = ui::colors;
    namespace fonts = ui::fonts;
    engine::GameObject& panel = AddPopupFrame(popups, kPopupId, {920, 1190});
    engine::GameObject* object = panel.parent();
    auto* popup = object->addComponent<Popup>(kPopupId);
    popup->panel = &panel;
    auto* sheet = object->addComponent<SettingsSheet>();
    Localize(1033, ui::AddLabel(panel, "Title", "", fonts::kTitle, colors::kAccent, {700, 110},
                                {0, 505}, true));
    engine::Button* close = ui::AddButton(panel, "CloseButton", "\u00D7", kPopupCloseSize,
                                          {385, 510}, colors::kButton, 56.0f);
    ui::OnClick(*close, *sheet, &SettingsSheet::Close);

    engine::GameObject* rows = ui::AddObject(panel, "Rows", {820, 0}, {0, -170});
    HangFromTop(*rows);
    auto* layout = rows->addComponent<VerticalLayout>();
    layout->spacing = 18.0f;
    layout->padding = 0.0f;
    sheet->music = AddSwitch(*AddSheetRow(*rows, "MusicRow", TextNumber(1034), "Music"),
                             "MusicSwitch", *sheet, &SettingsSheet::ToggleMusic);
    sheet->sound = AddSwitch(*AddSheetRow(*rows, "SoundRow", TextNumber(1035), "Sound"),
                             "SoundSwitch", *sheet, &SettingsSheet::ToggleSound);
    engine::GameObject* blind = AddSheetRow(*rows, "ColourBlindRow", TextNumber(1036), "Letters");
    AlignLeft(Localize(1037, ui::AddLabel(*blind, "Note", "", fonts::kSmall * 0.8f, colors::kMuted,
                                          {500, 40}, {-60, -40})));
    blind->findChild("Label")->rect().position.y = 14.0f;
    sheet->colourBlind =
        AddSwitch(*blind, "ColourBlindSwitch", *sheet, &SettingsSheet::ToggleColourBlind);
    engine::GameObject* howTo = AddSheetRow(*rows, "HowToPlayRow", TextNumber(1038), "Hint");
    ui::OnClick(*Localize(1039, ui::AddButton(*howTo, "HowToPlayButton", "", kRowButtonSize,
                                              kRowButtonAt, colors::kBlue, fonts::kSmall)),
                *sheet, &SettingsSheet::HowToPlay);
    engine::GameObject* reset = AddSheetRow(*rows, "ResetRow", TextNumber(1040), "Reset");
    ui::OnClick(
        *Localize(1008, ui::AddButton(*reset, "ResetProgress", "", kRowButtonSize, kRowButtonAt,
                                      engine::Color::hex(0xD64550), fonts::kSmall)),
        *sheet, &SettingsSheet::ResetProgress);
    // The player's figures go into this place, below the rows.
    engine::GameObject* stats = ui::AddObject(panel, "Statistics", {820, 0}, {0, -925});
    HangFromTop(*stats);
    auto* statsLayout = stats->addComponent<VerticalLayout>();
    statsLayout->spacing = 12.0f;
    statsLayout->padding = 0.0f;
    StatisticsView::Build(*stats);
    return sheet;
}

}  // namespace lumo
