#pragma once
// The small popup that opens a shut pack after a rewarded video.

#include "engine/scene/GameObject.h"
#include "engine/scene/SoleInstance.h"
#include "game/flow/FlowHooks.h"

namespace engine {
class Text;
}

namespace lumo {

class LevelPackController;

class UnlockBundleController : public engine::SoleInstance<UnlockBundleController> {
  public:
    /// Builds the popup ("UnlockPopup") into `root`: the title, what the video opens, the video
    /// button and the close button.
    static UnlockBundleController* Build(engine::GameObject& root);

    /// The row whose unlock button was pressed.
    engine::Ref<LevelPackController> lc;
    /// What the video opens, and what the pack still waits for.
    engine::Ref<engine::Text> messageText;

    /// Hides the popup until it is shown. It is a framework popup (the component Popup on the
    /// same object, made by Build) that closes whenever the screen changes under it.
    void awake() override;

    /// Shows the popup for row `l`.
    void Show(LevelPackController& l);
    /// Asks for the unlock video; its success opens the row's pack at once and hides the popup.
    void OnUnlockBtnClick();
    void OnCloseBtnClick();
    /// Hides the popup (the same as its close button).
    void Hide();
    bool IsShown() const;

  private:
    void onDisable() override;

    PendingVideo unlockVideo_;  // withdrawn when the popup hides
};

}  // namespace lumo
