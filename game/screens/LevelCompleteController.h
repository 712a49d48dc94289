#pragma once
// The popup shown after a level is completed: the next level (played with one hint, or with
// three after a rewarded video), or, after the last level of the bundle, the last-level view.

#include <string>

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
    /// Texts of the last-level view.
    static constexpr const char* kBundleCompleteTitle = "Bundle complete!";
    static constexpr const char* kBundleCompleteMessage =
        "You have finished every pack of this bundle. Well done!";
    static constexpr const char* kPackCompleteTitle = "Pack complete!";

    /// The view shown after the last level of a bundle.
    engine::ObjectRef LastOne;
    /// The view with a next level.
    engine::ObjectRef Normal;
    /// The last-level view's title and message.
    engine::Ref<engine::Text> lastOneTitle;
    engine::Ref<engine::Text> lastOneMessage;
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
    /// Shows the last-level view: the bundle is complete.
    void Show();
    /// Shows the last-level view with another title and message (no next level is offered).
    void Show(const std::string& title, const std::string& message);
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
