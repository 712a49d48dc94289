#pragma once
// The newbie withdraw window: a strip of seven day tabs, the task rows of the selected day,
// the withdraw progress out of 100 and the withdraw button. Made from the template
// "<folder>/NewbWithdrawUIWindow" on first use and then kept, hidden, for reuse.

#include <string>
#include <vector>

#include "engine/scene/ObjectRef.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SoleInstance.h"
#include "game/ui/RewardWindow.h"

namespace engine {
class Button;
class GameObject;
class Image;
class ScrollView;
class Text;
}  // namespace engine

namespace lumo {

class DayElement;
class TaskElement;

class NewbWithdrawUIWindow : public engine::SoleInstance<NewbWithdrawUIWindow, RewardWindow> {
  public:
    explicit NewbWithdrawUIWindow(std::string resourceName)
        : SoleInstance(std::move(resourceName)) {}

    /// Template name after the language folder, and the name of the window's root object.
    static inline const std::string kTemplateName = "NewbWithdrawUIWindow";
    /// The resource of the current language: "en/NewbWithdrawUIWindow" or "cn/...".
    static std::string ResourceName();
    /// How far the panel slides in and out, and how long it takes.
    static constexpr float kSlideDistance = 3000.0f;
    static constexpr float kSlideSeconds = 0.35f;

    /// The live window, or null.
    /// The live window, or null (the name the rest of the programme uses).
    static inline NewbWithdrawUIWindow*& Instance = instance;

    /// Fixed captions in slot order (title, rules, progress label, withdraw caption).
    std::vector<engine::Text*> textList;
    /// The sliding panel (the window's `main`).
    engine::GameObject* Root = nullptr;
    engine::ScrollView* HScrollRectView = nullptr;
    /// Day-tab and task-row templates (hidden; copies are made from them).
    engine::GameObject* HElement = nullptr;
    engine::GameObject* VElement = nullptr;
    engine::Text* ProgressRateText = nullptr;
    /// The filled part of the progress bar.
    engine::Image* SliderBar = nullptr;
    engine::Button* CloseButton = nullptr;
    engine::Button* WithDrawButton = nullptr;
    std::vector<DayElement*> DayElementList;
    std::vector<TaskElement*> TaskElementList;

    int CurrentSelectDay() const { return currentSelectDay_; }
    void CurrentSelectDay(int day) { currentSelectDay_ = day; }

    /// The creation step: binds the buttons, loads the tables, sets the captions and the
    /// regional images, installs the withdrawal callback and hides the window.
    void Create();
    /// Shows the window on the current programme day, sliding the panel in.
    void OnShow();
    /// Fills progress, day tabs and task rows for `SelectDay`.
    void SetContent(int SelectDay);
    /// Slides the panel out, then hides the window.
    void Close();
    void OnBackKey() override { Close(); }
    /// The withdraw button: acts only with 100 points or more.
    void WithDrawClickButton();
    /// Fill of the progress bar, 0..1 (a progress above 100 shows full).
    float SliderFill() const;

    /// The programme day: from the countdown, or from the stored start when none runs.
    static int CurrentDay();

    /// Registers "en/NewbWithdrawUIWindow" and "cn/NewbWithdrawUIWindow".
    static void RegisterTemplates(engine::TemplateRegistry& templates);

  private:
    DayElement* MakeDayElement(int index);
    TaskElement* MakeTaskElement(int index);
    void LayoutDayStrip();
    int currentSelectDay_ = 0;
};

}  // namespace lumo
