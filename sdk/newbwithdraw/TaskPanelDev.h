#pragma once
// The developer panel of the newbie withdraw programme ("debug" environment only): feeds the
// four task counters and moves the countdown by a day.

#include <string>

#include "engine/scene/Scene.h"
#include "engine/scene/SoleInstance.h"
#include "game/ui/RewardWindow.h"

namespace lumo {

class TaskPanelDev : public engine::SoleInstance<TaskPanelDev, RewardWindow> {
  public:
    TaskPanelDev() : SoleInstance(kTemplateName) {}

    static inline const std::string kTemplateName = "TaskPanelDev";
    /// The live panel, or null (the name the rest of the programme uses).
    static inline TaskPanelDev*& Instance = instance;

    /// Add 1 to the counters of tasks 0 to 3.
    void AddTaskTypeOne();
    void AddTaskTypeTwo();
    void AddTaskTypeThree();
    void AddTaskTypeFour();
    /// One day less / more on the running countdown (the increase also restarts it).
    void ShortenTiming();
    void IncreaseTiming();
    void OnShow();
    void Close();
    void OnBackKey() override { Close(); }

    static void RegisterTemplate(engine::TemplateRegistry& templates);
};

}  // namespace lumo
