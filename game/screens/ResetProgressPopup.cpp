#include "game/screens/ResetProgressPopup.h"

#include "engine/core/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/storage/PrefsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/flow/PlayerStats.h"
#include "game/screens/FrontPage.h"
#include "game/screens/LevelPackController.h"
#include "game/screens/ScreenWidgets.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/SaveManager.h"
#include "game/ui/Widgets.h"

namespace lumo {
namespace {

// The sound switches carried from a progress reset into the scene it loads.
std::optional<SoundSettings>& KeptSoundSettings() {
    static std::optional<SoundSettings> kept;
    return kept;
}

}  // namespace

std::optional<SoundSettings> ResetProgressPopup::TakeKeptSoundSettings() {
    std::optional<SoundSettings> kept = KeptSoundSettings();
    KeptSoundSettings().reset();
    return kept;
}

void ResetProgressPopup::Confirm() {
    engine::Engine* e = engine::Engine::current();
    if (GameManager* flow = GameManager::instance) {
        flow->DeleteGameArchive();
        // The packs opened by videos and finished packs shut again.
        if (e) LevelPackController::ForgetFlags(e->prefs(), flow->bundleInfos);
    }
    if (e) {
        // Continue starts again from the first pack, and the statistics forget the levels with
        // the progress.
        e->prefs().deleteKey(FrontPage::kLastPackKey);
        PlayerStats(e->prefs()).ForgetLevelRecords();
    }
    // The progress goes, the sound switches stay.
    if (SoundManager* sounds = SoundManager::instance) KeptSoundSettings() = sounds->Settings();
    if (SaveManager* saves = SaveManager::instance) saves->DeleteGameArchive();
    Close();
    // The scene starts afresh without a save, so what is played from now on is saved again.
    if (engine::Scene* scene = e ? e->scenes().activeScene() : nullptr)
        e->scenes().loadScene(scene->buildIndex());
}

ResetProgressPopup* ResetProgressPopup::Build(engine::GameObject& popups) {
    namespace colors = ui::colors;
    constexpr engine::Vec2 kButtonSize{340, 130};
    constexpr float kButtonX = 190.0f;
    constexpr float kButtonY = -190.0f;
    engine::GameObject& panel = AddPopupFrame(popups, kPopupId, {880, 620});
    Localize(1041,
             ui::AddLabel(panel, "Title", "", 64.0f, colors::kAccent, {780, 110}, {0, 200}, true));
    Localize(1042, ui::AddLabel(panel, "Message", "", ui::fonts::kBody, colors::kText, {760, 140},
                                {0, 40}))
        ->wrap = true;
    auto* popup = panel.parent()->addComponent<ResetProgressPopup>();
    popup->panel = &panel;
    ui::OnClick(*Localize(1008, ui::AddButton(panel, "ConfirmButton", "", kButtonSize,
                                              {-kButtonX, kButtonY}, engine::Color::hex(0xD64550))),
                *popup, &ResetProgressPopup::Confirm);
    ui::OnClick(*Localize(1043, ui::AddButton(panel, "CancelButton", "", kButtonSize,
                                              {kButtonX, kButtonY})),
                *popup, &Popup::Close);
    return popup;
}

}  // namespace lumo
