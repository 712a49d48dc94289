#pragma once
// The small popup that follows a claim: the points gained and the points still missing. Asks
// for the medium-rectangle ad while open; the claim's row is updated when it has closed.

#include <string>

#include "engine/scene/Scene.h"
#include "engine/scene/SoleInstance.h"
#include "game/ui/RewardWindow.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace lumo {

class NewbWithDrawRewardUIWindow
    : public engine::SoleInstance<NewbWithDrawRewardUIWindow, RewardWindow> {
  public:
    explicit NewbWithDrawRewardUIWindow(std::string resourceName)
        : SoleInstance(std::move(resourceName)) {}

    static inline const std::string kTemplateName = "NewbWithDrawRewardUIWindow";
    /// The resource of the current language: "en/NewbWithDrawRewardUIWindow" or "cn/...".
    static std::string ResourceName();
    static inline const std::string kMrecChannel = "mrec_newbie_withdraw_process_dialog";
    static constexpr float kScaleSeconds = 0.35f;

    /// The live window, or null (the name the rest of the programme uses).
    static inline NewbWithDrawRewardUIWindow*& Instance = instance;

    /// The panel that pops in (the child "root", the window's `main`).
    engine::GameObject* Root = nullptr;
    engine::Text* Title = nullptr;
    engine::Text* ProgressBuff = nullptr;
    /// The line of points still missing to 100.
    engine::Text* Miaoshu = nullptr;
    engine::Text* ObtainText = nullptr;
    engine::Button* CloseButton = nullptr;
    engine::Button* ObtainButton = nullptr;

    /// The creation step: binds the buttons, sets the fixed texts, finds "root", hides.
    void Create();
    /// Shows `rewardProgress` points gained and what is still missing, popping the panel in.
    void OnShow(int rewardProgress);
    /// Same as Close.
    void Obtain();
    /// Hides the ad at once, shrinks the panel, then updates the claim's row and hides. A second
    /// call while it closes does nothing.
    void Close();
    bool Closing() const { return closing_; }

    /// Registers "en/NewbWithDrawRewardUIWindow" and "cn/NewbWithDrawRewardUIWindow".
    static void RegisterTemplates(engine::TemplateRegistry& templates);

  private:
    bool closing_ = false;
};

}  // namespace lumo
