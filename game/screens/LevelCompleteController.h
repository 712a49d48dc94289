#pragma once
// The popup shown after a level is completed: the next level (played with one hint, or with
// three after a rewarded video), or, after the last level of the bundle, the last-level view.

#include "engine/scene/GameObject.h"
#include "engine/scene/SoleInstance.h"

namespace engine {
class Text;
}

namespace lumo {

class LevelData;
class PackInfo;

class LevelCompleteController : public engine::SoleInstance<LevelCompleteController> {
  public:
    /// The view shown after the last level of a bundle.
    engine::ObjectRef LastOne;
    /// The view with a next level.
    engine::ObjectRef Normal;
    /// The line under the title: how the level went.
    engine::Ref<engine::Text> resultText;
    /// Set by a successful video: the next level starts with three hints.
    bool hintDouble = false;
    PackInfo* _packInfo = nullptr;
    /// The level the popup will start.
    LevelData* _levelData = nullptr;

    /// Hides the popup; it hides again whenever the screen changes
    /// under it (build it after the screens).
    void awake() override;

    /// Shows the normal view offering `levelData` of `pack`.
    void Show(PackInfo& pack, LevelData& levelData);
    /// Shows the last-level view.
    void Show();
    /// Hides the popup, starts the remembered level and asks for an interstitial.
    void Play();
    /// Asks for a video; its success starts the remembered level with three hints.
    void GetTip();
    /// Back to the level list.
    void Back();
    /// Hides the popup.
    void Hide();
    bool IsShown() const;

  private:
    void Open();
};

}  // namespace lumo
