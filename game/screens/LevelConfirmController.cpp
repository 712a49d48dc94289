/*
 * Asks before a level is played, and starts it plainly or after a rewarded video. Show() sets the
 * title, remembers pack and level as plain pointers and opens the Popup on the same object. Play()
 * hides the popup and starts that level at once, while GetTip() keeps it open until the video's
 * answer comes.
 */
#include "game/screens/LevelConfirmController.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/screens/ScreenWidgets.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/Popup.h"
#include "game/ui/Widgets.h"

namespace lumo {

void LevelConfirmController::awake() {
    gameObject().setActive(false);
}

// `level` counts from 0 and SetLevel() takes the number as read by the player, so 3 is shown as 4.
void LevelConfirmController::Show(int level, PackInfo& pack, LevelData& levelData) {
    SetLevel(level + 1);
    _packInfo = &pack;
    _levelData = &levelData;
    if (Popup* popup = gameObject().getComponent<Popup>()) popup->Open();
    // Cleared at each showing, so the hints of an earlier video do not pass to this level; Play()
    // relies on this and does not touch the flag.
    hintDouble = false;
}

void LevelConfirmController::SetLevel(int level) {
    LocalizedText::Bind(levelSelected.get(), [level] { return FormatString(1020, level); });
}

void LevelConfirmController::Hide() {
    // Through the popup layer, so its stack stays right; at once.
    if (Popup* popup = gameObject().getComponent<Popup>())
        popup->Close();
    else
        gameObject().setActive(false);
}

// Withdraws a video still being waited for when the popup closes, by the close button or
// otherwise.
void LevelConfirmController::onDisable() {
    tipVideo_.Cancel();
}

bool LevelConfirmController::IsShown() const {
    return gameObject().activeSelf();
}

void LevelConfirmController::Play() {
    if (!IsShown()) return;
    Hide();
    if (GameManager* flow = GameManager::instance; flow && _packInfo && _levelData)
        flow->StartLevel(*_packInfo, *_levelData);
}

void LevelConfirmController::GetTip() {
    if (!IsShown()) return;
    if (tipVideo_.IsOpen()) return;  // the video asked for still plays
    engine::Ref<LevelConfirmController> self(this);
    // The answer may come after the popup has closed or gone, so the callback goes through the Ref
    // and tests both before it acts.
    tipVideo_ = GameManager::Hooks().rewardedVideo(VideoFor::FreeTips, [self](bool watched) {
        LevelConfirmController* popup = self.get();
        if (!watched || !popup || !popup->IsShown()) return;
        popup->Hide();
        // Must come before StartLevel(), so the flag is up when the level starts.
        popup->hintDouble = true;
        if (GameManager* flow = GameManager::instance;
            flow && popup->_packInfo && popup->_levelData)
            flow->StartLevel(*popup->_packInfo, *popup->_levelData);
    });
}

LevelConfirmController* LevelConfirmController::Build(engine::GameObject& root) {
    namespace colors = ui::colors;
    namespace fonts = ui::fonts;
    engine::GameObject& panel = AddPopupFrame(root, "LevelConfirm", {880, 760});
    MakeScreenPopup(panel);
    // Goes on the panel's parent, beside the Popup that Show() and Hide() look for on their own
    // object.
    auto* controller = panel.parent()->addComponent<LevelConfirmController>();
    controller->levelSelected = ui::AddLabel(panel, "Title", "", fonts::kTitle, colors::kAccent,
                                             {780, 110}, {0, 270}, true);
    Localize(1021,
             ui::AddLabel(panel, "Message", "", fonts::kBody, colors::kText, {760, 130}, {0, 140}))
        ->wrap = true;
    ui::OnClick(*Localize(1022, ui::AddButton(panel, "PlayButton", "", kPopupButtonSize, {0, -30},
                                              colors::kGreen)),
                *controller, &LevelConfirmController::Play);
    ui::OnClick(*Localize(1023, ui::AddButton(panel, "TipsButton", "", kPopupButtonSize, {0, -200},
                                              colors::kBlue, 48.0f)),
                *controller, &LevelConfirmController::GetTip);
    engine::Button* close = ui::AddButton(panel, "CloseButton", "\u00D7", kPopupCloseSize,
                                          {370, 320}, colors::kButton, 48.0f);
    controller->closeBtn = close;
    ui::OnClick(*close, *controller, &LevelConfirmController::Hide);
    return controller;
}

}  // namespace lumo
