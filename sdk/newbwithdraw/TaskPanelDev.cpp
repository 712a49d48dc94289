/*
 * Offers a small panel of buttons that move the task counters and the countdown by hand, so that
 * the programme can be tried without playing or waiting. RegisterTemplate builds the panel and
 * ties each button to one method through a table. The methods pass the work on to NewbWithdraw and
 * Timing and keep no state here.
 */
#include "sdk/newbwithdraw/TaskPanelDev.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/ui/Widgets.h"
#include "sdk/newbwithdraw/NewbWithdraw.h"
#include "sdk/newbwithdraw/NewbWithdrawStyle.h"
#include "sdk/newbwithdraw/Timing.h"

namespace lumo {

void TaskPanelDev::AddTaskTypeOne() {
    // Task ids start at 0, so the methods One to Four raise tasks 0 to 3.
    NewbWithdraw::IncrTaskProgress(0, 1, true);
}
void TaskPanelDev::AddTaskTypeTwo() {
    NewbWithdraw::IncrTaskProgress(1, 1, true);
}
void TaskPanelDev::AddTaskTypeThree() {
    NewbWithdraw::IncrTaskProgress(2, 1, true);
}
void TaskPanelDev::AddTaskTypeFour() {
    NewbWithdraw::IncrTaskProgress(3, 1, true);
}

void TaskPanelDev::ShortenTiming() {
    // A day less on the countdown moves the programme one day on: 4.5 days left is day 2, 3.5 left
    // is day 3. Without a running Timing the press does nothing.
    if (Timing* timing = Timing::Instance) timing->ShortenTheCountdown(Timing::ONE_DAY);
}

void TaskPanelDev::IncreaseTiming() {
    if (Timing* timing = Timing::Instance) {
        timing->IsStopTiming(false);
        timing->IncreaseTheCountdown(Timing::ONE_DAY);
    }
}

void TaskPanelDev::OnShow() {
    ShowWindow(false);
}

void TaskPanelDev::Close() {
    HideWindow();
}

void TaskPanelDev::RegisterTemplate(engine::TemplateRegistry& templates) {
    RewardWindow::RegisterTemplate(
        templates, kTemplateName, {1000, 330},
        [](engine::GameObject& root, engine::GameObject& main) {
            main.rect().position = {0, -700};
            main.addComponent<engine::Image>(engine::Color::hex(0x111111, 0.92f),
                                             engine::Shape::RoundedRect, 24.0f);
            auto* dev = root.addComponent<TaskPanelDev>();
            struct Action {
                const char* name;
                const char* caption;
                void (TaskPanelDev::*run)();
            };
            // A developer tool: its captions are for the team, not the player, so no table.
            const Action actions[] = {
                {"AddTaskTypeOne", "+1 win", &TaskPanelDev::AddTaskTypeOne},
                {"AddTaskTypeTwo", "+1 level", &TaskPanelDev::AddTaskTypeTwo},
                {"AddTaskTypeThree", "+1 video", &TaskPanelDev::AddTaskTypeThree},
                {"AddTaskTypeFour", "+1 hint", &TaskPanelDev::AddTaskTypeFour},
                {"ShortenTiming", "-1 day", &TaskPanelDev::ShortenTiming},
                {"IncreaseTiming", "+1 day", &TaskPanelDev::IncreaseTiming},
                {"Close", "close", &TaskPanelDev::Close}};
            int i = 0;
            for (const Action& action : actions) {
                // Four buttons to a line: entry 3 lands at (375, 75), entry 4 at (-375, -75). The
                // second line has room for one more; a ninth entry would cover the fifth, as y has
                // only two values.
                const float x = -375.0f + static_cast<float>(i % 4) * 250.0f;
                const float y = i < 4 ? 75.0f : -75.0f;
                engine::Button* button =
                    ui::AddButton(main, action.name, action.caption, {230, 120}, {x, y},
                                  newbwithdraw_style::kClose, 40.0f);
                // The method pointer is copied into the handler because the `actions` array is
                // gone once the builder returns.
                ui::SetOnClick(*button, [dev, run = action.run] { (dev->*run)(); });
                ++i;
            }
        });
}

}  // namespace lumo
