#pragma once
// The lucky draw's full-screen window: a panel sliding in from the right with the ticker, the
// day's two prizes and the buttons to the rules and the results. Its side windows (retain
// dialog, results, winners list, rules) and its two items are made once, with it.

#include <string>
#include <vector>

#include "engine/scene/SoleInstance.h"
#include "engine/ui/Text.h"
#include "game/ui/RewardWindow.h"

namespace lumo {

class LumoAppLuckyDrawActivityItem;

class LumoAppLuckyDrawActivity
    : public engine::SoleInstance<LumoAppLuckyDrawActivity, RewardWindow> {
  public:
    /// Seconds of one pass of the ticker.
    static constexpr float kNoticeSeconds = 8.0f;
    /// World x the ticker moves to in one pass.
    static constexpr float kNoticeEndX = -400.0f;
    /// Seconds of the slide-in.
    static constexpr float kSlideSeconds = 0.35f;

    explicit LumoAppLuckyDrawActivity(std::string resourceName)
        : SoleInstance(std::move(resourceName)) {}

    /// The window's resource for `language`: "<language>/LumoAppLuckyDrawActivity".
    static std::string ResourceName(const std::string& language);

    /// Side window templates.
    std::string templateDialogExit = "LumoAppLuckyDrawActivityDialogExit";
    std::string templateResult = "LumoAppLuckyDrawActivityResult";
    std::string templateList = "LumoAppLuckyDrawActivityList";
    std::string templateRule = "LumoAppLuckyDrawActivityRule";
    /// Where the two items live.
    engine::ObjectRef items;
    /// The ticker line.
    engine::Ref<engine::Text> textNotice;
    /// The two prize items, slots 1 and 2.
    std::vector<engine::Ref<LumoAppLuckyDrawActivityItem>> listItem;

    /// Shows the window: toast, event, slide-in from the right.
    void OnShow();
    /// Gives the items the day's pair.
    void Initialize();
    /// Starts the ticker.
    void StartNotice();
    /// Writes a fresh ticker line.
    void SetTextNotice();
    /// The close button: saves, then closes, or keeps the player with the retain dialog when no
    /// slot holds a ticket today.
    void OnShowDialogExit();
    void OnBackKey() override { OnShowDialogExit(); }
    /// The results button.
    void OnShowResult();
    /// The rules button.
    void OnShowRule();

    /// The item of slot 1 or 2, or null.
    LumoAppLuckyDrawActivityItem* ItemOfSlot(int slot) const;

    /// Makes the side windows and the two items, gives them the day's pair and starts the
    /// ticker. Runs once, when the window is made from its template.
    void Create();

    /// Registers the window for both languages and its side windows, and how a consolation
    /// whose credit never landed is given back (PendingCredit).
    static void RegisterTemplates(engine::TemplateRegistry& templates);

  private:
    void NoticePass();
    float noticeStartX_ = 0.0f;
};

}  // namespace lumo
