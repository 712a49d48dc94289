/*
 * Offers to open a locked pack in return for a rewarded video. Build lays out the widgets and
 * wires both buttons, Show ties the popup to one row and opens it, and the unlock button asks the
 * game's hooks for a video whose answer arrives later through a callback. That answer closes the
 * popup first and then unlocks the row. Popup and row are both reached through Refs and checked
 * before use, since either may be gone by then.
 */
#include "game/screens/UnlockBundleController.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/screens/LevelPackController.h"
#include "game/screens/ScreenWidgets.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/Popup.h"
#include "game/ui/Widgets.h"

namespace lumo {

void UnlockBundleController::awake() {
    // Closed until shown; it goes with the screen it was opened over (see MakeScreenPopup).
    gameObject().setActive(false);
}

void UnlockBundleController::Show(LevelPackController& l) {
    lc = engine::Ref<LevelPackController>(&l);
    // The maker runs again at each language change, so it captures the pack pointer instead of the
    // row, and the pack's info has to outlive the binding.
    if (engine::Text* message = messageText.get(); message && l.packInfo && GameManager::instance)
        LocalizedText::Bind(message, [pack = l.packInfo] {
            // Looked up at each remake; without a manager the message becomes empty.
            const GameManager* flow = GameManager::instance;
            return flow ? LevelPackController::UnlockMessage(flow->progress, *pack) : std::string();
        });
    if (Popup* popup = gameObject().getComponent<Popup>()) popup->Open();
}

void UnlockBundleController::Hide() {
    OnCloseBtnClick();
}

void UnlockBundleController::OnCloseBtnClick() {
    // Through the popup layer, so its stack stays right; at once.
    if (Popup* popup = gameObject().getComponent<Popup>())
        popup->Close();
    else
        gameObject().setActive(false);
}

void UnlockBundleController::onDisable() {
    unlockVideo_.Cancel();
}

bool UnlockBundleController::IsShown() const {
    return gameObject().activeSelf();
}

void UnlockBundleController::OnUnlockBtnClick() {
    if (!IsShown()) return;
    if (unlockVideo_.IsOpen()) return;  // the video asked for still plays
    engine::Ref<UnlockBundleController> self(this);
    unlockVideo_ = GameManager::Hooks().rewardedVideo(VideoFor::Unlock, [self](bool watched) {
        UnlockBundleController* popup = self.get();
        // An unwatched video leaves the popup open, so the button can be pressed again.
        if (!watched || !popup) return;
        popup->OnCloseBtnClick();
        if (LevelPackController* row = popup->lc.get()) {
            row->Unlock();
            row->CheckLock();
        }
    });
}

UnlockBundleController* UnlockBundleController::Build(engine::GameObject& root) {
    namespace colors = ui::colors;
    namespace fonts = ui::fonts;
    // Room for the longest message (a pack the stars hold shut as well) above the buttons.
    engine::GameObject& panel = AddPopupFrame(root, "UnlockPopup", {880, 760});
    MakeScreenPopup(panel);
    // Sits on the panel's parent, the object on which Show and OnCloseBtnClick look for the Popup.
    auto* controller = panel.parent()->addComponent<UnlockBundleController>();
    Localize(1029, ui::AddLabel(panel, "Title", "", fonts::kTitle, colors::kAccent, {780, 110},
                                {0, 254}, true));
    controller->messageText = Localize(
        1030, ui::AddLabel(panel, "Message", "", fonts::kBody, colors::kText, {760, 200}, {0, 83}));
    controller->messageText->wrap = true;
    ui::OnClick(*Localize(1031, ui::AddButton(panel, "WatchButton", "", kPopupButtonSize, {0, -103},
                                              colors::kGreen)),
                *controller, &UnlockBundleController::OnUnlockBtnClick);
    ui::OnClick(*Localize(1032, ui::AddButton(panel, "CloseButton", "", {640, 120}, {0, -249})),
                *controller, &UnlockBundleController::OnCloseBtnClick);
    return controller;
}

}  // namespace lumo
