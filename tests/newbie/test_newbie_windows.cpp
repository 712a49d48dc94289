// The newbie withdraw window, its day tabs and task rows, the claim popup and the developer
// panel, driven through their buttons on a headless engine.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/storage/PrefsStore.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "sdk/base/RemoteConfigController.h"
#include "sdk/base/Toast.h"
#include "sdk/newbwithdraw/DayElement.h"
#include "sdk/newbwithdraw/NewbWithDrawRewardUIWindow.h"
#include "sdk/newbwithdraw/NewbWithdraw.h"
#include "sdk/newbwithdraw/NewbWithdrawLocalPrefsConstants.h"
#include "sdk/newbwithdraw/NewbWithdrawLocalPrefsManager.h"
#include "sdk/newbwithdraw/NewbWithdrawUIWindow.h"
#include "sdk/newbwithdraw/TaskElement.h"
#include "sdk/newbwithdraw/TaskPanelDev.h"
#include "tests/newbie/NewbieFixture.h"
#include "ui/TempDir.h"

using namespace lumo;
using Tables = NewbWithdrawLocalization;
using Rules = NewbWithdrawTaskRules;
using K = NewbWithdrawLocalPrefsConstants;
using Prefs = NewbWithdrawLocalPrefsManager;

namespace {

// Drives the real windows by clicking their buttons and then compares three things: what the
// widgets show, what the store holds and what was reported to the host. A test sets counters and
// the start time first and opens the window afterwards, because the window reads the store when it
// opens or refreshes and not while it stands. Animations need engine frames, so open() and the
// closing steps run about 30 of them. Windows, callbacks and tables are static and have to be
// reset between tests.
class NewbieWindowsTest : public test::NewbieFixture {
  protected:
    void SetUp() override {
        NewbieFixture::SetUp();
        // Static callbacks outlive a test, and some of those set below capture local variables by
        // reference. Clearing them keeps a later test from calling into a finished one.
        TaskElement::SetUpdateRewardCallback(nullptr);
        NewbWithdraw::SetNewbWithdrawTaskButtonCallback(nullptr);
        NewbWithdraw::SetNewbWithdrawClickGetCashButtonCallback(nullptr);
        Toast::RegisterTemplate(engine().templates());
        NewbWithdraw::RegisterTemplates(engine().templates());
    }

    // Starts the programme `days` days (and a minute) ago, with its countdown running.
    void startProgramme(int days) {
        // The extra minute keeps the elapsed time off the exact day boundary, so `days` is the day
        // the window opens on.
        Prefs::SetIntData(K::FIRST_LOGIN_TIME, Prefs::GetNowTime() - days * 86400 - 60);
        // A bare scene object carries the countdown, so tests can watch it without the game's own
        // entry button.
        engine::GameObject* entry = engine().sceneRoot().addChild("Countdown");
        entry->addComponent<engine::Text>();
        timing = entry->addComponent<Timing>();
    }
    // Returns null when OnShow refused and no window was ever built. After an earlier open the
    // pointer stays set, so there it does not prove that the window is showing.
    NewbWithdrawUIWindow* open() {
        NewbWithdraw::OnShow();
        frames(30);  // the panel has slid in
        return NewbWithdrawUIWindow::Instance;
    }
    // Needs an earlier successful open(), as the pointer is not checked.
    NewbWithdrawUIWindow& window() { return *NewbWithdrawUIWindow::Instance; }
    TaskElement& row(int task) { return *window().TaskElementList.at(task); }
    DayElement& tab(int day) { return *window().DayElementList.at(day); }
    // Gives an empty string when no toast is on screen, so "no toast" can be compared like a text.
    std::string toast() {
        return Toast::instance && Toast::instance->gameObject().activeSelf()
                   ? Toast::instance->textToast->text
                   : "";
    }
    // Takes null as not visible, and asks for the whole chain of parents to be active and not just
    // the object.
    static bool visible(engine::GameObject* object) {
        return object && object->activeInHierarchy();
    }
    // Counts the lines that contain the text, not how often it occurs. The tests that use it call
    // hosted() first.
    int countLines(const std::string& needle) {
        int n = 0;
        for (const auto& line : host_->lines()) n += line.find(needle) != std::string::npos;
        return n;
    }

    // The process ends and a new one starts on `dataDir`: a fresh engine, nothing kept in
    // memory, the same stored values.
    void relaunch(const std::filesystem::path& dataDir) {
        // The old engine has to be gone before the new one opens the same data directory, as it
        // would be after a real quit.
        engine_.reset();
        engine::EngineOptions options;
        options.headless = true;
        options.seed = 1234;
        options.startTime = engine::Clock::parseIso8601("2026-03-01T10:00:00");
        options.dataDir = dataDir.string();
        std::string error;
        engine_ = engine::Engine::create(options, error);
        ASSERT_TRUE(engine_) << error;
        // Resetting the engine does not touch static members, so what a new process would find
        // empty is cleared by hand.
        TaskElement::SetUpdateRewardCallback(nullptr);
        NewbWithdrawLocalization::Clear();
        Toast::RegisterTemplate(engine().templates());
        NewbWithdraw::RegisterTemplates(engine().templates());
    }

    // Not owned here: the component belongs to the scene object made by startProgramme, and after
    // a relaunch it must be set up again before use.
    Timing* timing = nullptr;
};

TEST_F(NewbieWindowsTest, FakeModeOrAWithdrawalOpensNothingAndReportsNothing) {
    auto& host = hosted();
    startProgramme(0);
    LumoAppEnvironment::isFake = true;
    EXPECT_EQ(open(), nullptr);
    // Fake mode goes off again, so the second refusal can only come from the stored withdrawal.
    LumoAppEnvironment::isFake = false;
    Prefs::SetIntData(K::IS_WITHDRAWED, 1);
    EXPECT_EQ(open(), nullptr);
    EXPECT_EQ(countLines("custom_click_newbwithdraw_button"), 0);
    EXPECT_TRUE(host.calls().empty());
}

TEST_F(NewbieWindowsTest, OpensOnTheCurrentDayAndReportsTheClick) {
    hosted();
    startProgramme(0);
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(countLines("custom_click_newbwithdraw_button"), 1);
    EXPECT_EQ(window().gameObject().name(), "NewbWithdrawUIWindow");
    EXPECT_TRUE(window().gameObject().activeSelf());
    // Zero is the resting place of the panel, so this shows that the slide had finished within the
    // 30 frames.
    EXPECT_EQ(window().Root->rect().position.y, 0.0f);
    EXPECT_EQ(window().CurrentSelectDay(), 0);
    EXPECT_EQ(window().DayElementList.size(), 7u);
    EXPECT_EQ(window().TaskElementList.size(), 4u);
    EXPECT_EQ(window().ProgressRateText->text, "0/100");
    // The selected tab has full size and the others are smaller, which is how the tests below
    // recognise a selection.
    EXPECT_EQ(tab(0).gameObject().rect().scale.x, 1.0f);
    EXPECT_LT(tab(1).gameObject().rect().scale.x, 1.0f);
    EXPECT_EQ(window().textList.at(0)->text, Tables::NewbWithdrawUIWindowTextList.at(0));
    EXPECT_EQ(window().HScrollRectView->offset(), 0.0f);
    EXPECT_EQ(row(0).TaskDesText->text, "Win levels (0/3)");
    // With a counter of 0 the task is not done, so the row offers Go and not the claim button.
    EXPECT_TRUE(visible(row(0).GoButton ? &row(0).GoButton->gameObject() : nullptr));
    EXPECT_EQ(row(0).StatusText->text, "Go");
    // Opening again reuses the window.
    NewbWithdrawUIWindow* first = &window();
    // Closing only deactivates the window. The next open must return the same object instead of
    // building a second one.
    window().Close();
    frames(30);
    EXPECT_FALSE(first->gameObject().activeSelf());
    EXPECT_EQ(open(), first);
}

TEST_F(NewbieWindowsTest, DayThreeSelectsItsTabScrollsToTheMiddleAndGreysLaterDays) {
    startProgramme(3);
    open();
    EXPECT_EQ(window().CurrentSelectDay(), 3);
    EXPECT_EQ(tab(3).gameObject().rect().scale.x, 1.0f);
    const auto* scroll = window().HScrollRectView;
    EXPECT_GT(scroll->maxOffset(), 0.0f);
    // Day 3 sits in the middle of the seven, so the strip stands at half of its range.
    EXPECT_FLOAT_EQ(scroll->offset(), 0.5f * scroll->maxOffset());
    for (int day = 0; day < 7; ++day)
        EXPECT_EQ(tab(day).dayText->color,
                  day > 3 ? DayElement::kFutureColor : DayElement::kReachedColor)
            << day;
    // Day 5 is still ahead: the tap gives a toast, and both the selection and the rows stay on day
    // 3.
    tab(5).gameObject().getComponent<engine::Button>()->click();
    EXPECT_EQ(toast(), Tables::NewbWithdrawToastTipList.at(0));
    EXPECT_EQ(window().CurrentSelectDay(), 3);
    // A reached day switches the rows.
    tab(1).gameObject().getComponent<engine::Button>()->click();
    EXPECT_EQ(window().CurrentSelectDay(), 1);
    EXPECT_EQ(row(0).DayIndex, 1);
    EXPECT_EQ(tab(1).gameObject().rect().scale.x, 1.0f);
    EXPECT_LT(tab(3).gameObject().rect().scale.x, 1.0f);
}

TEST_F(NewbieWindowsTest, StripScrollsToTheEndsOnEarlyAndLateDays) {
    // Day 1 keeps the strip at its start, day 2 moves it to the middle, and days 5 and 6 move it
    // to the end.
    const std::pair<int, float> cases[] = {{1, 0.0f}, {2, 0.5f}, {5, 1.0f}, {6, 1.0f}};
    for (auto [day, fraction] : cases) {
        // Only the start time changes in each round. Calling startProgramme here would add another
        // countdown object every time.
        Prefs::SetIntData(K::FIRST_LOGIN_TIME, Prefs::GetNowTime() - day * 86400 - 60);
        open();
        const auto* scroll = window().HScrollRectView;
        EXPECT_FLOAT_EQ(scroll->offset(), fraction * scroll->maxOffset()) << day;
        window().Close();
        frames(30);
    }
}

TEST_F(NewbieWindowsTest, TappingTheSelectedTabDoesNotEvenRefresh) {
    startProgramme(0);
    open();
    // The counter now meets the target of 3, so a refresh would show (3/3) and store status 1.
    // Neither happens, because the tap on the selected tab returns early.
    NewbWithdraw::IncrTaskProgress(0, 3, false);
    tab(0).gameObject().getComponent<engine::Button>()->click();
    EXPECT_EQ(row(0).TaskDesText->text, "Win levels (0/3)");
    EXPECT_EQ(Prefs::GetIntData(K::TaskStatusKey(0, 0)), 0);
}

TEST_F(NewbieWindowsTest, RedDotsFollowReachedUnclaimedTasks) {
    startProgramme(1);
    // A counter of 1 lights day 0 only. Day 1 needs 2 and day 2 has not come yet.
    NewbWithdraw::IncrTaskProgress(3, 1, false);  // day 0's hint reached, not day 1's (2)
    open();
    EXPECT_TRUE(visible(tab(0).RedPoint));
    EXPECT_FALSE(visible(tab(1).RedPoint));
    EXPECT_FALSE(visible(tab(2).RedPoint));
}

TEST_F(NewbieWindowsTest, ClaimStoresPointsAndStatusAtThePressAndTheRowFollowsThePopup) {
    auto& host = hosted();
    startProgramme(2);
    NewbWithdraw::IncrTaskProgress(1, 12, false);  // level 12 reached: day 2's task 1
    open();
    TaskElement& claim = row(1);
    ASSERT_EQ(claim.task_status, 1);
    ASSERT_TRUE(visible(&claim.GetButton->gameObject()));
    // The points come from the table, so the test keeps working when the shipped numbers change.
    const int points = Tables::RewardValue(2, 1);
    host.clearCalls();

    claim.GetButton->click();
    claim.GetButton->click();  // a second press in the same frame gains nothing
    // The event name ends in the day and then the task, so 21 means day 2, task 1. One line for
    // two presses shows that the second one was refused before reporting.
    EXPECT_EQ(countLines("custom_click_newbwithdraw_task_day_21"), 1);
    EXPECT_EQ(Prefs::GetIntData(K::WITHDRAW_PROGRESS), points);
    auto* popup = NewbWithDrawRewardUIWindow::Instance;
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->gameObject().activeSelf());
    EXPECT_EQ(popup->ProgressBuff->text, "+" + std::to_string(points) + " points");
    // The popup works out what is missing from the progress already stored, so the points just
    // claimed are included.
    EXPECT_EQ(popup->Miaoshu->text, std::to_string(100 - points) + " more points to withdraw");
    // The quotes carry backslashes because this JSON travels as a string inside another JSON line.
    // Status 1 shows the ad and status 0 hides it.
    EXPECT_EQ(countLines(R"(\"status\":1,\"channel\":\"mrec_newbie_withdraw_process_dialog\")"), 1);
    // Claimed at the press, in the same transaction as the points.
    EXPECT_EQ(Prefs::GetIntData(K::TaskStatusKey(2, 1)), 2);
    frames(30);

    popup->ObtainButton->click();
    popup->CloseButton->click();  // closing again while it shrinks does nothing
    // The ad is hidden at once, before the closing animation ends.
    EXPECT_EQ(countLines(R"(\"status\":0,\"channel\":\"mrec_newbie_withdraw_process_dialog\")"), 1);
    // The store already says claimed, but the row waits for the popup's closing animation before
    // it shows the done mark.
    EXPECT_FALSE(visible(claim.DoneGameObect));
    frames(30);
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_EQ(Prefs::GetIntData(K::TaskStatusKey(2, 1)), 2);
    EXPECT_TRUE(visible(claim.DoneGameObect));
    EXPECT_FALSE(visible(&claim.GetButton->gameObject()));
    EXPECT_EQ(claim.StatusText->text, Tables::TaskButtunStatusList.at(2));
    EXPECT_EQ(window().ProgressRateText->text, std::to_string(points) + "/100");
    EXPECT_EQ(Prefs::GetIntData(K::WITHDRAW_PROGRESS), points);
}

// A quit while the claim popup shows (the engine goes away with it open) and a new launch on
// the same data: the task stays claimed and its points are counted once.
TEST_F(NewbieWindowsTest, AQuitWhileTheClaimPopupShowsNeitherLosesNorRepaysTheClaim) {
    test::TempDir data;
    // The directory is set before anything is stored, so that the values land where the second
    // engine will look for them.
    engine().setDataDir(data.path());
    startProgramme(2);
    NewbWithdraw::IncrTaskProgress(1, 12, false);
    open();
    const int points = Tables::RewardValue(2, 1);
    row(1).GetButton->click();
    ASSERT_NE(NewbWithDrawRewardUIWindow::Instance, nullptr);
    // Ten frames pass without closing the popup, so the row never gets its update before the
    // engine goes away.
    frames(10);

    relaunch(data.path());
    // The new engine has a new scene, so the countdown object is built again, and the start time
    // is set so that the window opens on day 2.
    startProgramme(2);
    open();
    EXPECT_EQ(Prefs::GetIntData(K::WITHDRAW_PROGRESS), points);
    EXPECT_EQ(row(1).task_status, 2);
    EXPECT_FALSE(visible(&row(1).GetButton->gameObject()));
    // The button is hidden, but click() still reaches its handler. The refusal therefore has to
    // come from the stored status 2.
    row(1).GetButton->click();
    frames(30);
    EXPECT_EQ(Prefs::GetIntData(K::WITHDRAW_PROGRESS), points);
    EXPECT_EQ(Prefs::GetIntData(K::TaskStatusKey(2, 1)), 2);
}

TEST_F(NewbieWindowsTest, MissingPointsGoNegativePastOneHundred) {
    startProgramme(0);
    Prefs::SetIntData(K::WITHDRAW_PROGRESS, 101);
    NewbWithdraw::IncrTaskProgress(3, 1, false);
    open();
    row(3).GetButton->click();  // 2 points of day 0's hint task: 103
    // Written behind the popup's back, so the new text can only come from the store: 100 - 105 =
    // -5, with no stop at 0.
    Prefs::SetIntData(K::WITHDRAW_PROGRESS, 105);
    NewbWithDrawRewardUIWindow::Instance->OnShow(4);
    EXPECT_EQ(NewbWithDrawRewardUIWindow::Instance->Miaoshu->text, "-5 more points to withdraw");
}

TEST_F(NewbieWindowsTest, WithoutTheRemoteSwitchThePopupShowsAndHidesNoAd) {
    auto& host = hosted();
    // With the switch at 0 neither showing nor hiding may reach the host, while the claim itself
    // is stored as usual.
    RemoteConfigController::remote_show_mrec = 0;
    startProgramme(0);
    NewbWithdraw::IncrTaskProgress(3, 1, false);
    open();
    row(3).GetButton->click();
    NewbWithDrawRewardUIWindow::Instance->Close();
    frames(30);
    EXPECT_EQ(countLines("gameToggleMrec"), 0);
    EXPECT_EQ(Prefs::GetIntData(K::TaskStatusKey(0, 3)), 2);
    (void)host;
}

TEST_F(NewbieWindowsTest, GoClosesTheWindowAndPassesTheTaskAndItsStatus) {
    startProgramme(0);
    std::vector<std::pair<int, int>> pressed;
    NewbWithdraw::SetNewbWithdrawTaskButtonCallback([&](int task, int status) {
        pressed.push_back({task, status});
    });
    open();
    row(2).GoButton->click();
    // The callback receives the task index and its status, here task 2 with status 0 for not done.
    EXPECT_EQ(pressed, (std::vector<std::pair<int, int>>{{2, 0}}));
    frames(30);
    EXPECT_FALSE(window().gameObject().activeSelf());
    // The closed panel is parked one slide distance below its resting place.
    EXPECT_EQ(window().Root->rect().position.y, -NewbWithdrawUIWindow::kSlideDistance);
}

TEST_F(NewbieWindowsTest, WithdrawNeedsOneHundredThenHappensOnceAndEndsTheCountdown) {
    int ends = 0;
    startProgramme(6);
    Timing::SetTimingUpdateStatusCallback([&] { ++ends; });
    Prefs::SetIntData(K::WITHDRAW_PROGRESS, 99);
    open();
    // At 99 the press does nothing at all: no toast and no stored key.
    window().WithDrawButton->click();
    EXPECT_EQ(toast(), "");
    EXPECT_FALSE(Prefs::ISHaveKey(K::IS_WITHDRAWED));
    Prefs::SetIntData(K::WITHDRAW_PROGRESS, 130);
    // The window does not watch the store, so the new progress appears only after the content is
    // set again.
    window().SetContent(window().CurrentSelectDay());
    EXPECT_EQ(window().ProgressRateText->text, "130/100");
    // The text shows the full 130, but the bar stops at 1 so that it does not grow out of its
    // frame.
    EXPECT_FLOAT_EQ(window().SliderFill(), 1.0f);
    EXPECT_FLOAT_EQ(window().SliderBar->gameObject().rect().anchorMax.x, 1.0f);
    window().WithDrawButton->click();
    // The second press finds the withdrawal already stored and must not end the countdown a second
    // time.
    window().WithDrawButton->click();
    EXPECT_EQ(toast(), Tables::NewbWithdrawToastTipList.at(1));
    EXPECT_EQ(Prefs::GetIntData(K::IS_WITHDRAWED), 1);
    // The press does not call back directly. The countdown ends in the next engine frame, and then
    // exactly once.
    EXPECT_EQ(ends, 0);
    frames(1);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(timing->IsStopTiming());
    // The window can no longer be opened.
    window().Close();
    frames(30);
    // OnShow refuses once the withdrawal is stored, so the closed window stays inactive although
    // its object still exists.
    NewbWithdraw::OnShow();
    EXPECT_FALSE(window().gameObject().activeSelf());
}

TEST_F(NewbieWindowsTest, IndiaShowsItsImagesAndCaptions) {
    // Set before opening, because the window picks its images and texts by country. The fixture
    // has already chosen the overseas deployment, which the India rows need as well.
    LumoAppEnvironment::country = "in";
    startProgramme(0);
    open();
    auto sprite = [](engine::GameObject* object) {
        return object ? object->getComponent<engine::Image>()->sprite : "";
    };
    EXPECT_EQ(sprite(window().WithDrawButton->gameObject().findChild("Image")), "paytm");
    EXPECT_EQ(sprite(window().Root->findChild("hongbaoImg")), "hongbaoimg_in");
    const auto rows = Tables::TotalDesList;
    // Row 7 holds the window texts for India, in the order of the window's text fields.
    for (size_t i = 0; i < window().textList.size(); ++i)
        EXPECT_EQ(window().textList[i]->text, rows.at(7).at(i));
}

TEST_F(NewbieWindowsTest, OutsideIndiaTheDefaultImagesStay) {
    startProgramme(0);
    open();
    EXPECT_NE(window()
                  .WithDrawButton->gameObject()
                  .findChild("Image")
                  ->getComponent<engine::Image>()
                  ->sprite,
              "paytm");
}

// The withdraw button's note is in the country's currency: no dollar note in China.
class NewbieWithdrawNote : public NewbieWindowsTest,
                           public testing::WithParamInterface<std::pair<const char*, const char*>> {
};

TEST_P(NewbieWithdrawNote, TheWithdrawButtonShowsTheCountrysMoney) {
    // Only the country changes here and the overseas flag stays on, so the note is chosen by the
    // country code alone.
    const auto [country, sprite] = GetParam();
    LumoAppEnvironment::country = country;
    startProgramme(0);
    open();
    EXPECT_EQ(window()
                  .WithDrawButton->gameObject()
                  .findChild("Image")
                  ->getComponent<engine::Image>()
                  ->sprite,
              sprite);
}

// "jp" expects the same sprite as "cn", so a country other than "us" and "in" can share that note.
INSTANTIATE_TEST_SUITE_P(Countries, NewbieWithdrawNote,
                         testing::Values(std::pair{"us", "NewbieCash"},
                                         std::pair{"cn", "IconCash_cn"}, std::pair{"in", "paytm"},
                                         std::pair{"jp", "IconCash_cn"}));

TEST_F(NewbieWindowsTest, DeveloperPanelOnlyInDebug) {
    startProgramme(0);
    LumoAppEnvironment::environment = "production";
    // In production the call builds no panel and the window hides the button that leads to it, so
    // both ways in are covered.
    NewbWithdraw::OnLoadTaskPanelDev();
    EXPECT_EQ(TaskPanelDev::Instance, nullptr);
    open();
    EXPECT_FALSE(window().Root->findChild("TaskPanelDevButton")->activeSelf());

    LumoAppEnvironment::environment = "debug";
    NewbWithdraw::OnLoadTaskPanelDev();
    ASSERT_NE(TaskPanelDev::Instance, nullptr);
    TaskPanelDev& dev = *TaskPanelDev::Instance;
    // Each press adds one to its own counter: type one is task 0 and type four is task 3.
    dev.AddTaskTypeOne();
    dev.AddTaskTypeFour();
    dev.AddTaskTypeFour();
    EXPECT_EQ(Rules::ReadCounter(0), 1);
    EXPECT_EQ(Rules::ReadCounter(3), 2);
    dev.ShortenTiming();
    // 604800 seconds are seven days, and one press takes off a day of 86400, which leaves 518400.
    EXPECT_EQ(timing->allTime, 604800 - 86400);
    timing->IsStopTiming(true);
    // Adding a day also starts a stopped countdown again, so the state after the end can be left
    // from the panel.
    dev.IncreaseTiming();
    EXPECT_FALSE(timing->IsStopTiming());
    EXPECT_EQ(timing->allTime, 604800);
    dev.Close();
    EXPECT_FALSE(dev.gameObject().activeSelf());
}

TEST_F(NewbieWindowsTest, ADamagedStoreNeverBreaksTheWindow) {
    startProgramme(0);
    // Three kinds of damage are stored before opening: text instead of a number, a status outside
    // 0 to 2 and a float counter. Each one has to show up as 0 in the window.
    engine().prefs().setString(K::WITHDRAW_PROGRESS, "lots");
    engine().prefs().setInt(K::TaskStatusKey(0, 0), 9);
    engine().prefs().setFloat(K::TaskCountKey(1), 2.5f);
    open();
    EXPECT_EQ(window().ProgressRateText->text, "0/100");
    EXPECT_EQ(row(0).task_status, 0);
    EXPECT_EQ(row(1).TaskDesText->text, "Reach level 3 (0/3)");
}

}  // namespace
