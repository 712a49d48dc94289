#pragma once
// The popup shown before a level is played from the level list: play it with one hint, or after
// a rewarded video with three.

#include "engine/scene/GameObject.h"
#include "engine/scene/SoleInstance.h"
#include "game/flow/FlowHooks.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace lumo {

class LevelData;
class PackInfo;

class LevelConfirmController : public engine::SoleInstance<LevelConfirmController> {
  public:
    /// Builds the popup ("LevelConfirm") into `root`: the level's title, the message, Play, the
    /// video for three hints and the close button.
    static LevelConfirmController* Build(engine::GameObject& root);

    engine::Ref<engine::Button> closeBtn;
    /// The title.
    engine::Ref<engine::Text> levelSelected;
    /// Set by a successful video: the level starts with three hints.
    bool hintDouble = false;
    PackInfo* _packInfo = nullptr;
    LevelData* _levelData = nullptr;

    /// Hides the popup until it is shown. It is a framework popup (the component Popup on the
    /// same object, made by Build) that closes whenever the screen changes under it.
    void awake() override;

    /// Shows the popup titled "Level " + (level + 1) for `levelData` of `pack`.
    void Show(int level, PackInfo& pack, LevelData& levelData);
    /// Hides the popup and starts the level.
    void Play();
    /// Asks for a video; its success starts the level with three hints.
    void GetTip();
    /// Sets the title to "Level " + level.
    void SetLevel(int level);
    /// Hides the popup.
    void Hide();
    bool IsShown() const;

  private:
    void onDisable() override;

    PendingVideo tipVideo_;  // withdrawn when the popup hides
};

}  // namespace lumo
