// The lucky draw's windows and ticket flow: opening, the retain dialog, tickets by video (also
// failed ones), the winners list and the once-a-day consolation.

#include <algorithm>

#include "api/ApiTestSupport.h"
#include "api/RecordingServer.h"
#include "app/lumo/RewardWindows.h"
#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/PrefsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "luckydraw/LuckyDrawFixture.h"
#include "sdk/base/LumoAppInteraction.h"
#include "sdk/base/LumoSystem.h"
#include "sdk/base/RecordingHostTransport.h"
#include "sdk/base/Toast.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivity.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivityConstant.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivityController.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivityDialogExit.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivityItem.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivityList.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivityUtility.h"
#include "sdk/newbwithdraw/NewbWithdrawLocalPrefsConstants.h"
#include "sdk/rewards/CommonReward.h"
#include "sdk/rewards/LumoHeaderController.h"
#include "sdk/rewards/PlayerActivity.h"

namespace lumo::test {
namespace {

using Archive = LumoAppLuckyDrawActivityArchive;

// Drives the lucky draw's windows inside the test process and checks them through their labels,
// the list of open windows, the captured log and the stored archive. SetUp fixes the environment
// and registers the templates, Open shows the activity, and the tests then call the handlers that
// its buttons would call. In development mode a ticket video succeeds on the spot; the tests that
// switch to hosted mode play the host themselves and hand its answers to LumoSystem. Windows,
// environment and deployment are process-wide statics, so a test that changes them relies on
// SetUp, TearDown or its own last lines to put them back. Calling Start again acts as a restart
// that keeps the preferences.
class LuckyDrawWindows : public LuckyDrawFixture {
  protected:
    // The base fixture comes first because the lines after it already use engine(). The templates
    // have to be registered before Open, which builds its windows from them.
    void SetUp() override {
        LuckyDrawFixture::SetUp();
        LumoAppEnvironment::isFake = false;
        LumoAppEnvironment::country = "us";
        LumoAppEnvironment::language = "en";
        LumoAppEnvironment::isOversea = true;
        LumoAppInteraction::Configure(RunMode::Development, HostPlatform::Editor, nullptr);
        Toast::RegisterTemplate(engine().templates());
        LumoAppLuckyDrawActivity::RegisterTemplates(engine().templates());
        // The newbie programme counts the ticket videos, as it joins the cash path at start-up.
        JoinRewardProgrammes();
        // Creates the LumoSystem component through which the hosted tests deliver video answers,
        // by way of LumoSystem::instance.
        engine().sceneRoot().addChild(LumoSystem::kObjectName)->addComponent<LumoSystem>();
    }
    // Clears the static state while the engine still exists, then lets the base fixture finish.
    // Configuring a null transport also drops the recording host that a hosted test has set, so
    // the next test does not start in hosted mode.
    void TearDown() override {
        PlayerActivity::Reset();
        LumoHeaderController::hooks = {};
        LumoAppInteraction::Configure(RunMode::Development, HostPlatform::Editor, nullptr);
        LuckyDrawFixture::TearDown();
    }

    // Runs 30 frames, half a second at 60 frames a second, so that the slide-in is over and
    // positions and labels can be read. The returned reference is valid only while the activity
    // stays open.
    LumoAppLuckyDrawActivity& Open() {
        LumoAppLuckyDrawActivityController::Show();
        frames(30);
        EXPECT_NE(LumoAppLuckyDrawActivity::instance, nullptr);
        return *LumoAppLuckyDrawActivity::instance;
    }
    // Slots count from 1. The activity must be open, as neither its instance nor the item found is
    // checked for null.
    LumoAppLuckyDrawActivityItem& Item(int slot) {
        return *LumoAppLuckyDrawActivity::instance->ItemOfSlot(slot);
    }
    static std::vector<std::string> Windows() { return RewardWindow::OpenWindowNames(); }
    // Counts the lines that contain `needle`, not its occurrences, so an event written twice shows
    // as 2 and an event not written as 0.
    static int LogLines(const std::string& needle) {
        const auto log = engine::capturedLog();
        return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& line) {
            return line.find(needle) != std::string::npos;
        }));
    }
    // Gives an empty string when there is no toast or it has no label, so a comparison fails with
    // a message instead of crashing.
    std::string ToastText() {
        return Toast::instance && Toast::instance->textToast ? Toast::instance->textToast->text
                                                             : "";
    }
    // Reads the stored count of newbie task 2, which is 0 until something is written. Tests
    // compare it with a value taken beforehand, so only the difference matters.
    int NewbieVideos() {
        return engine().prefs().getInt(NewbWithdrawLocalPrefsConstants::TaskCountKey(2), 0);
    }
};

TEST_F(LuckyDrawWindows, OpeningShowsTheDaysPairWithoutTicketsAndSlidesIn) {
    // In a scene, as in the game: the windows belong to it, the toast outlives it.
    engine().scenes().registerScene(1, "Game", [](engine::Scene&) {});
    engine().scenes().loadSceneNow(1);
    LumoAppLuckyDrawActivity& activity = Open();
    EXPECT_EQ(Windows(), (std::vector<std::string>{"en/LumoAppLuckyDrawActivity"}));
    EXPECT_EQ(LogLines("GameLogEvent:activity_freeprize_page"), 1);
    EXPECT_EQ(ToastText(), "A new draw every midnight. Good luck!");
    // Its opening toast lies above the activity.
    EXPECT_TRUE(Toast::instance->gameObject().activeInHierarchy());
    EXPECT_TRUE(engine::Canvas::DrawnAbove(Toast::instance->gameObject(), *activity.main.get(),
                                           engine().persistentRoot()));
    // The panel slides in along x, and 0 is its resting place once Open's 30 frames have run.
    EXPECT_EQ(activity.main->rect().position.x, 0.0f);
    // 5 March 2021 is day 64: the first pair.
    EXPECT_EQ(Item(1).item["id"], 1);
    EXPECT_EQ(Item(2).item["id"], 2);
    EXPECT_EQ(Item(1).textTicketCount->text, "My tickets: 0");
    EXPECT_EQ(Item(1).textButton->text, "Free ticket");
    EXPECT_EQ(Item(1).textCurrentPrize->text, "$0");
    EXPECT_EQ(Item(1).textOriginPrize->text, "$1040");
    EXPECT_EQ(Item(2).textLimit->text, "5 winners");
    // 10:30:45 plus the half second of opening.
    EXPECT_EQ(Item(1).textCountDown->text, "Draw in 13:29:15");
    EXPECT_EQ(Item(1).textParticipation->text, "3782 players joined");
    EXPECT_FALSE(activity.textNotice->text.empty());
}

// Open has already run 30 frames, so the ticker is at frame 270 after the first wait and at frame
// 485 after the second. One pass takes 480 frames, eight seconds, which leaves the text 5 frames
// into its next pass.
TEST_F(LuckyDrawWindows, TheTickerRunsToItsEndInEightSecondsAndStartsAgainWithANewLine) {
    LumoAppLuckyDrawActivity& activity = Open();
    engine::GameObject& notice = activity.textNotice->gameObject();
    // Taken 30 frames into the pass, so it lies a little left of the true starting point. Five
    // frames into the next pass the text is therefore not left of it, and the 50 units are only a
    // margin.
    const float start = notice.rect().position.x;
    frames(60 * 4);
    EXPECT_LT(notice.rect().position.x, start - 500.0f);
    frames(60 * 4 - 30 + 5);
    EXPECT_GT(notice.rect().position.x, start - 50.0f);
    EXPECT_FALSE(activity.textNotice->text.empty());
}

// With no ticket in either slot, the activity's close handler opens the retain dialog above the
// activity instead of closing it. Closing that dialog then takes both windows away.
TEST_F(LuckyDrawWindows, ClosingWithoutATicketKeepsThePlayerAndLeavingClosesBoth) {
    LumoAppLuckyDrawActivity& activity = Open();
    activity.OnShowDialogExit();
    frames(2);
    EXPECT_EQ(Windows(), (std::vector<std::string>{"en/LumoAppLuckyDrawActivity",
                                                   "LumoAppLuckyDrawActivityDialogExit"}));
    EXPECT_EQ(LogLines("GameLogEvent:activity_freeprize_retainwindow_show"), 1);
    // The close saved the archive before deciding.
    EXPECT_NE(engine().prefs().getString(Archive::CreateArchiveKey(), ""), "");
    LumoAppLuckyDrawActivityDialogExit::instance->OnClose();
    EXPECT_TRUE(Windows().empty());
}

// The dialog's draw button closes only the dialog and earns a ticket for slot 1. After that the
// same close handler finds a ticket and closes the activity without asking.
TEST_F(LuckyDrawWindows, TheRetainDialogsDrawEarnsTicketsAndTheNextCloseCloses) {
    LumoAppLuckyDrawActivity& activity = Open();
    const int videosBefore = NewbieVideos();
    activity.OnShowDialogExit();
    LumoAppLuckyDrawActivityDialogExit::instance->OnDraw();
    frames(2);
    EXPECT_EQ(Windows(), (std::vector<std::string>{"en/LumoAppLuckyDrawActivity"}));
    EXPECT_EQ(LogLines("GameLogEvent:activity_retainwindow_click"), 1);
    EXPECT_EQ(Item(1).textTicketCount->text, "My tickets: 1");
    EXPECT_EQ(Item(1).textButton->text, "Raise my chance");
    EXPECT_EQ(ToastText(), "You got your first ticket for today's draw!");
    EXPECT_EQ(NewbieVideos(), videosBefore + 1);
    // `is_more_times` tells whether the prize had a ticket before this press: false for the first
    // one here, true for the second further down.
    EXPECT_EQ(
        LogLines(
            R"(GameLogEvent:activity_freeprize_button_click:{"prize_id":1,"is_more_times":false})"),
        1);

    // No frames run between this call and the checks, because in development mode the ticket is
    // paid and the labels are redrawn within the call.
    Item(1).IncrTicket(1);
    EXPECT_EQ(Item(1).textTicketCount->text, "My tickets: 2");
    EXPECT_EQ(ToastText(), "One more ticket: your chance went up!");
    EXPECT_EQ(
        LogLines(
            R"(GameLogEvent:activity_freeprize_button_click:{"prize_id":1,"is_more_times":true})"),
        1);

    activity.OnShowDialogExit();
    EXPECT_TRUE(Windows().empty());
    // Saved at the close: a restart reads two tickets.
    Start("2021-03-05T12:00:00");
    EXPECT_EQ(Archive::TicketCount(1), 2);
}

// What a video or the consolation earns is stored at once, not only at the close: a quit with
// the activity open neither loses a ticket nor lets the consolation be taken twice.
TEST_F(LuckyDrawWindows, TicketsAndTheTakenConsolationAreStoredAtOnce) {
    Open();
    Item(2).IncrTicket(1);
    // The winners list exists as soon as the activity is open, so it can be shown directly without
    // going through the results window.
    LumoAppLuckyDrawActivityList::instance->OnShow(
        LumoAppLuckyDrawActivityConstant::PRIZE_CONFIG[0]);
    LumoAppLuckyDrawActivityList::instance->OnObtainCash();
    Start("2021-03-05T12:00:00");  // a restart, without the close
    EXPECT_EQ(Archive::TicketCount(2), 1);
    EXPECT_FALSE(Archive::CanObtainToday());
}

// A consolation the server does not credit is not taken: no popup, the button is back, and it
// can be taken again today (once, when the server credits it).
TEST_F(LuckyDrawWindows, ARefusedConsolationIsOfferedAgain) {
    // A local server answers the credit request, so this consolation is settled only when the
    // answer arrives, unlike in the tests that load no deployment.
    RecordingServer server;
    lumo::LoadDeployment(settingsAt(server.baseUrl("")));
    LumoAppEnvironment::token = "t";
    LumoAppEnvironment::macKey = "k";
    // The reward popup is not among the templates that SetUp registers, and the credited case at
    // the end opens it.
    CommonReward::Register(engine().templates());
    Open();
    LumoAppLuckyDrawActivityList* list = LumoAppLuckyDrawActivityList::instance;
    ASSERT_TRUE(list);
    list->OnShow(LumoAppLuckyDrawActivityConstant::PRIZE_CONFIG[0]);
    // The answer arrives in real time but takes effect on an engine step, so each round steps once
    // and sleeps a millisecond. It gives up after 5000 rounds, and the last call of done() then
    // returns false.
    auto waitFor = [&](auto done) {
        for (int i = 0; i < 5000 && !done(); ++i) {
            engine().step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    };
    // An expired session and a server error must end alike: nothing taken and the button back.
    for (const auto& [status, body] : {std::pair{401, R"({"error":"token expired"})"},
                                       std::pair{500, R"({"error":"internal"})"}}) {
        SCOPED_TRACE(status);
        server.answer(status, body);
        // Compared after two taps: exactly one more request shows that the second tap did not
        // reach the server.
        const size_t before = server.seen().size();
        list->OnObtainCash();
        // The button goes away at once, before any answer. CanObtainToday is false as well while
        // the credit is pending, which is why its turning true again can mark the refusal below.
        EXPECT_FALSE(list->buttonObtain->gameObject().activeSelf());
        list->OnObtainCash();  // a second tap while the credit is asked for takes nothing
        ASSERT_TRUE(waitFor([&] { return Archive::CanObtainToday(); }));
        EXPECT_EQ(server.seen().size(), before + 1);
        EXPECT_TRUE(list->buttonObtain->gameObject().activeSelf());
        EXPECT_FALSE(CommonReward::instance && CommonReward::instance->IsShown());
    }
    server.answer(200, R"({"cash_balance":200})");
    list->OnObtainCash();
    ASSERT_TRUE(
        waitFor([&] { return CommonReward::instance && CommonReward::instance->IsShown(); }));
    EXPECT_FALSE(Archive::CanObtainToday());
    Start("2021-03-05T12:00:00");
    EXPECT_FALSE(Archive::CanObtainToday());
    // The deployment is process-wide and points at `server`, which ends with this test. Later
    // tests must find no deployment loaded, so the settings are emptied and the flag is cleared.
    lumo::LoadDeployment(DeploymentSettings{});
    LumoAppConstant::deploymentLoaded = false;
}

TEST_F(LuckyDrawWindows, AFailedVideoChangesNothing) {
    // In hosted mode the transport only records the game's calls. A video stays pending until the
    // test passes a result to LumoSystem.
    auto host = std::make_shared<RecordingHostTransport>();
    LumoAppInteraction::Configure(RunMode::Hosted, HostPlatform::Android, host);
    Open();
    Item(2).IncrTicket(1);
    ASSERT_EQ(host->methods().back(), "gameShowRewardVideoAd");
    EXPECT_NE(host->lines().back().find("activity_freeprize_draw"), std::string::npos);
    LumoSystem::instance->NativeShowRewardVideoAd(
        R"({"isSuccess":0,"channel":"activity_freeprize_draw"})");
    EXPECT_EQ(Item(2).textTicketCount->text, "My tickets: 0");
    EXPECT_EQ(Item(2).textButton->text, "Free ticket");
    EXPECT_EQ(Archive::TicketCount(2), 0);
    // The failure settled the request: a success after it pays no ticket.
    LumoSystem::instance->NativeShowRewardVideoAd(
        R"({"isSuccess":1,"channel":"activity_freeprize_draw"})");
    EXPECT_EQ(Archive::TicketCount(2), 0);
    // A failure must not block the slot: a fresh request followed by a success pays as usual.
    Item(2).IncrTicket(1);
    LumoSystem::instance->NativeShowRewardVideoAd(
        R"({"isSuccess":1,"channel":"activity_freeprize_draw"})");
    EXPECT_EQ(Item(2).textTicketCount->text, "My tickets: 1");
}

// A ticket's video pays one ticket: a repeated or foreign answer adds none, and one that comes
// after the activity closed pays nothing.
TEST_F(LuckyDrawWindows, ATicketVideoPaysOneTicketOnceWhileTheActivityIsOpen) {
    auto host = std::make_shared<RecordingHostTransport>();
    LumoAppInteraction::Configure(RunMode::Hosted, HostPlatform::Android, host);
    LumoAppLuckyDrawActivity& activity = Open();
    const int videos = NewbieVideos();
    Item(2).IncrTicket(1);
    Item(2).IncrTicket(1);  // pressed again while the video plays: refused
    // The first answer settles the request and pays. The second finds nothing pending, and the
    // third names another channel, so the count stays at 1.
    for (const char* channel : {"activity_freeprize_draw", "activity_freeprize_draw", "box_reward"})
        LumoSystem::instance->NativeShowRewardVideoAd(std::string(R"({"isSuccess":1,"channel":")") +
                                                      channel + "\"}");
    EXPECT_EQ(Archive::TicketCount(2), 1);
    EXPECT_EQ(NewbieVideos(), videos + 1);

    Item(1).IncrTicket(1);
    // Closes the activity while slot 1's video is still pending. The late success must add neither
    // a ticket nor a newbie video, so that count stays at one above the start.
    activity.HideWindow();
    LumoSystem::instance->NativeShowRewardVideoAd(
        R"({"isSuccess":1,"channel":"activity_freeprize_draw"})");
    EXPECT_EQ(Archive::TicketCount(1), 0);
    EXPECT_EQ(NewbieVideos(), videos + 1);
}

TEST_F(LuckyDrawWindows, WinnersRepeatAllDayAndTheConsolationIsTakenOncePerDay) {
    Open();
    LumoAppLuckyDrawActivityList& list = *LumoAppLuckyDrawActivityList::instance;
    const engine::Json& prize = LumoAppLuckyDrawActivityConstant::PRIZE_CONFIG[3];  // limit 8
    list.OnShow(prize);
    std::vector<std::string> first;
    int shown = 0;
    // A row is hidden through the parent of its text, so the parent's own active flag tells
    // whether a winner is shown.
    for (const auto& ref : list.textNames) {
        first.push_back(ref->text);
        shown += ref->gameObject().parent()->activeSelf() ? 1 : 0;
    }
    EXPECT_EQ(shown, 8);
    // Showing another prize in between overwrites the rows. Equal names on the third show thus
    // prove that they are worked out again to the same result, not just left standing.
    list.OnShow(LumoAppLuckyDrawActivityConstant::PRIZE_CONFIG[2]);  // limit 2
    shown = 0;
    for (const auto& ref : list.textNames)
        shown += ref->gameObject().parent()->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 2);
    list.OnShow(prize);
    for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(list.textNames[i]->text, first[i]);

    ASSERT_TRUE(list.buttonObtain->gameObject().activeSelf());
    list.OnObtainCash();
    // A double tap: the second call finds today's consolation taken and logs no second event.
    list.OnObtainCash();
    EXPECT_EQ(LogLines("GameLogEvent:activity_consolationprize_taken"), 1);
    EXPECT_FALSE(list.buttonObtain->gameObject().activeSelf());
    list.OnClose();
    list.OnShow(prize);
    EXPECT_FALSE(list.buttonObtain->gameObject().activeSelf());

    // Moves the clock to the next day without a restart. OnShow decides afresh whether the button
    // appears, so showing the list again is enough.
    SetNow("2021-03-06T08:00:00");
    list.OnShow(prize);
    EXPECT_TRUE(list.buttonObtain->gameObject().activeSelf());
}

// The winners list opens from the results window and lies above it: its button takes the tap.
TEST_F(LuckyDrawWindows, TheWinnersListOpenedFromTheResultsIsOnTop) {
    LumoAppLuckyDrawActivity& activity = Open();
    activity.OnShowResult();
    frames(30);
    // The results window is a child of the activity, so the path starts at the activity's own
    // object.
    engine::GameObject* row = activity.gameObject().find(
        "LumoAppLuckyDrawActivityResult/main/panel/items/0/card/OnShowList");
    ASSERT_TRUE(row);
    row->getComponent<engine::Button>()->onClick();
    frames(30);
    LumoAppLuckyDrawActivityList& list = *LumoAppLuckyDrawActivityList::instance;
    engine::GameObject& obtain = list.buttonObtain->gameObject();
    // Casts at the button's centre through both the scene and the persistent root. Anything drawn
    // over the button, such as a row of the results window, would be hit instead and fail the
    // comparison.
    engine::GameObject* hit = engine().canvas().raycast(
        obtain.worldPosition(), &engine().sceneRoot(), &engine().persistentRoot());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit, &obtain) << hit->name();
}

TEST_F(LuckyDrawWindows, TheConsolationIsOneRateForUsFiveForIndia) {
    struct Case {
        const char* country;
        int low, high;
    };
    // Equal bounds pin the amount exactly for "us" and "in". For "cn" only the range from 400 to
    // 2000 is checked.
    for (const Case c : {Case{"us", 200, 200}, Case{"in", 50, 50}, Case{"cn", 400, 2000}}) {
        LumoAppEnvironment::country = c.country;
        const int amount = LumoAppLuckyDrawActivityList::CreateObtainRewardZEDAmount();
        EXPECT_GE(amount, c.low) << c.country;
        EXPECT_LE(amount, c.high) << c.country;
    }
}

// The environment is changed before Open because the window's language variant, here the one under
// "cn/", is chosen when it is shown.
TEST_F(LuckyDrawWindows, ChineseUsersGetTheChineseWindow) {
    LumoAppEnvironment::language = "cn";
    LumoAppEnvironment::isOversea = false;
    LumoAppEnvironment::country = "cn";
    Open();
    EXPECT_EQ(Windows(), (std::vector<std::string>{"cn/LumoAppLuckyDrawActivity"}));
    EXPECT_EQ(Item(1).textButton->text, "免费领券");
    EXPECT_EQ(Item(1).textPrizeName->text, "Iphone 12");
}

}  // namespace
}  // namespace lumo::test
