#pragma once
// The small popup that opens a shut pack after a rewarded video.

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace lumo {

class LevelPackController;

class UnlockBundleController : public engine::Component {
  public:
    /// The live popup, or null.
    static inline UnlockBundleController* instance = nullptr;

    /// The row whose unlock button was pressed.
    engine::Ref<LevelPackController> lc;

    ~UnlockBundleController() override;
    /// Registers the instance and hides the popup; it hides again whenever the screen changes
    /// under it (build it after the screens).
    void awake() override;
    void onDestroy() override;

    /// Shows the popup for row `l`.
    void Show(LevelPackController& l);
    /// Asks for the unlock video; its success opens the row's pack at once and hides the popup.
    void OnUnlockBtnClick();
    void OnCloseBtnClick();
    bool IsShown() const;
};

}  // namespace lumo
