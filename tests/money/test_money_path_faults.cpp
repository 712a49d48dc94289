// The money path under faults, end to end: the real game (hosted, the test answering its videos,
// or in development mode) against a real lumo-sandbox behind a fault proxy. Every cash path is
// played with double taps, repeated, late and foreign video answers, SIGTERM and kill -9 at each
// step of a payment (then a restart on the same data folder), 500, 401 and dropped connections,
// and the clock moved across midnight. Each case then checks what the ledger holds, and every
// case ends with the same invariants: no claim is in the ledger twice, and after a restart the
// game's balance is the ledger's.

#include <gtest/gtest.h>
#include <signal.h>

#include <functional>
#include <string>
#include <vector>

#include "money/MoneyPathFixture.h"

namespace lumo::test {
namespace {

using Kind = FaultProxy::Kind;
using Video = LiveGame::Video;
using F = MoneyPathFixture;

// One row of the fault table. `play` is the whole scenario; `path`, `fault` and `expected` are
// plain text that the test puts into its failure trace. Nothing compares `expected` with the
// outcome, so a changed check in `play` needs its text changed by hand.
struct Case {
    // Becomes the last part of the gtest test name, so it has to be unique in the table and made
    // of letters, digits and underscores.
    const char* name;
    const char* path;
    const char* fault;
    const char* expected;
    // Gets a fresh fixture that has not launched anything yet, so it can still set the start
    // options. A fatal failure inside it ends the lambda only; the test body goes on to its
    // closing checks.
    std::function<void(F&)> play;
};

// gtest finds this overload by argument-dependent lookup when it prints a parameter. Without it
// the struct would be shown as raw bytes, since std::function has no printer.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// Request paths the fault rules match on. The level reward, newbie reward and balance have their
// own, while doublings, check-in days and wallet speed-ups share the grant path and all appear in
// the ledger under the reason "cash". A rule on the grant path hits whichever of them asks next.
const std::string kLevelPath = "level_challenge";
const std::string kGrantPath = "ad/receive_screen_reward";
const std::string kNewbiePath = "receive_special_newb_reward";
const std::string kBalancePath = "bonus_cash/balance";
// The 500 here is the amount that CashEntriesOf is asked to count in the host window cases; the
// two have to change together.
const std::string kHostWindow = R"({"rewardCashAmount":500,"rewardCashFormat":"$0.02"})";

// --- steps shared by the cases ---

// From a finished first start: the second start (its calendar closed) wins level 1 of the
// fixture content; the level reward is asked for at the win.
void ToLevelOneWin(F& f) {
    // These helpers return void because gtest's ASSERT macros can only leave a void function. A
    // failed step ends the helper alone and control goes back to the caller, with the failure
    // recorded.
    ASSERT_TRUE(f.FirstLaunch());
    ASSERT_TRUE(f.Launch());
    // WinLevel starts by tapping the pack on the home screen, so a calendar that opened with this
    // start has to be gone first.
    f.HideCalendar();
    ASSERT_TRUE(f.WinLevel(1)) << f.game->Log();
}
void ToLevelOnePopup(F& f) {
    ToLevelOneWin(f);
    ASSERT_TRUE(f.WaitTop("CommonReward")) << f.game->Log();
}
// The channel of the last video asked for.
std::string LastChannel(const F& f) {
    // back() on an empty vector is undefined behaviour, so a run that has asked for no video yet
    // is handled apart.
    const auto channels = f.game->VideoChannels();
    return channels.empty() ? "" : channels.back();
}

// Runs frames until the proxy's fault `index` has hit a request; false after 30 s.
bool WaitForHit(F& f, int index) {
    // The predicate ignores the game's state and reads the proxy's counter. The in-flight cases
    // use this before a kill, so that the request has certainly left the game by then.
    return f.game->WaitFor([&](const engine::Json&) { return f.proxy.Hits(index) > 0; });
}

// After a fault and a restart: the start offers what was pending, or credits it. The test
// takes whatever reward window the start offers (the box by its accept button, the popup by its
// close button) until `credited` holds or nothing more is offered.
void Recover(F& f, const std::function<bool()>& credited) {
    // Callers stop the old run first. Launch then files that run's transcript and replaces the
    // game object, while the data folder, device and session stay the same. The game pointer is
    // still null if the login fails before any run was created, hence the check in the message.
    ASSERT_TRUE(f.Launch()) << (f.game ? f.game->Log() : "");
    // The ledger is asked before every round, so the loop ends as soon as the credit is there,
    // possibly with its popup still open; the test body closes that one. The bound of eight keeps
    // a start that offers nothing from looping forever.
    for (int round = 0; round < 8 && !credited(); ++round) {
        const engine::Json state = f.game->State();
        const auto windows = state.value("windows", engine::Json::array());
        if (windows.empty()) {
            // Nothing offered now; a pending step may still be on its way.
            f.game->Send("wait 1");
            // Requests sent during the wait are answered before the next round asks the ledger
            // again.
            f.game->Send("settle 20");
            continue;
        }
        // The last element is the topmost window, the same reading WaitTop uses, and the one that
        // can take a tap.
        const std::string top = windows.back().get<std::string>();
        if (top == "BoxReward") {
            // Accepting the box leads to the reward popup, which is left for the next round to
            // close. If the credit already shows in the ledger by then, there is no next round.
            f.game->Send("tap BoxReward/main/OnAccept");
            f.WaitTop("CommonReward", 10);
        } else if (top == "CommonReward") {
            f.CloseRewardPopup();
        } else if (top == kCalendar) {
            f.HideCalendar();
        } else {
            // Some other window is on top. It is given time and not tapped, so an unexpected
            // window uses up rounds and leads to a failed count instead of a blind press.
            f.game->Send("wait 1");
        }
        // The ledger is read at the top of the loop, so whatever this round's tap requested must
        // be answered first, or one more round would act on an old count.
        f.game->Send("settle 20");
    }
}

// Level 1's reward (claim level:0) is in the ledger once after a fault at some step.
void ExpectLevelZeroOnceAfterRestart(F& f) {
    // Claims count levels from zero, so the level shown as 1 is claim level:0 and the level shown
    // as 3 is level:2.
    Recover(f, [&] { return f.Count("level", "level:0") >= 1; });
    // Recover stops at one or more, so the exact comparison here catches both a lost reward (0)
    // and a double payment (2). A second credit that arrives only later is caught by the claim
    // check after the test body's own restart.
    EXPECT_EQ(f.Count("level", "level:0"), 1)
        << "level 1's reward earned before the fault is neither credited nor offered again: "
        << f.LedgerText();
    // An upper bound, not an exact count: a kill at "win" or "popup" comes before any doubling was
    // asked for, while one at "fly" may come before or after the doubling was paid.
    EXPECT_LE(f.Count("cash"), 1) << "the doubling paid twice: " << f.LedgerText();
}

// Kills the game with `signal` at `step` of the level reward and restarts it.
void LevelKilledAt(F& f, int signal, const std::string& step) {
    // "win" stops before anything has waited for the popup; the other steps first wait until it is
    // open. "popup" matches none of the inner branches and so means killing with the popup merely
    // open, as would a misspelt step.
    if (step == "win") {
        ToLevelOneWin(f);
    } else {
        ToLevelOnePopup(f);
        if (step == "video") {
            // Set on the running game and not on `f.video`, which Launch copies into each new run.
            // The restart after the kill is therefore back on the fixture's default, Once.
            f.game->video = Video::Hold;
            f.game->Send("tap CommonReward/main/OnObtain");
            // Two frames let the tap take effect without settling, so the kill comes while the
            // held video is still unanswered.
            f.game->Send("frames 2");
        } else if (step == "fly") {
            // The video mode is left at Once here, so the video is answered and the run is already
            // past it when it is killed.
            f.game->Send("tap CommonReward/main/OnObtain");
            f.game->Send("frames 2");
        }
    }
    // Stop ends the process but keeps the game object, so its transcript and log can still be
    // collected by the next Launch.
    f.Stop(signal);
    ExpectLevelZeroOnceAfterRestart(f);
}

// A server fault on the level reward's request: nothing is shown as paid; the next start
// credits it once.
void LevelServerFault(F& f, Kind kind) {
    // The rule has to exist before the win, because the reward is requested at that moment. The
    // first start in between plays no level and so cannot use it up.
    const int fault = f.proxy.Add({kLevelPath, kind, 0, 1});
    // Stops at the win instead of waiting for the popup, since a refused request need not open
    // one.
    ToLevelOneWin(f);
    f.game->Send("settle 20");
    // Time passes between two settles so that a request the game sends a little later is also
    // answered before the counts are read.
    f.game->Send("wait 1.5");
    f.game->Send("settle 20");
    // Shows that the fault really struck. Without this check a changed request path would turn the
    // case into a plain win that passes. It is read before Clear, while the rule still exists.
    EXPECT_EQ(f.proxy.Hits(fault), 1) << f.proxy.RequestsText();
    // With DropAfter the server has paid and only its answer is lost, so an entry may rightly be
    // there already. For that kind the restart has to end at one entry, not add a second.
    if (kind != Kind::DropAfter) {
        EXPECT_EQ(f.Count("level"), 0) << "a refused request was credited: " << f.LedgerText();
    }
    f.Stop(SIGTERM);
    // The restart must reach the sandbox undisturbed, or the recovery itself would be tested
    // against the fault.
    f.proxy.Clear();
    ExpectLevelZeroOnceAfterRestart(f);
}

// The doubling of level 1's reward with the host answering its video as `video`.
void LevelDoubling(F& f, Video video, int taps) {
    ToLevelOnePopup(f);
    // Changed only once the popup is open, directly on the running game, so it governs the
    // doubling's video.
    f.game->video = video;
    // The taps follow each other with no wait between them; with `taps` 2 this is the double tap
    // whose second press must neither ask for a video nor pay.
    for (int i = 0; i < taps; ++i) f.game->Send("tap CommonReward/main/OnObtain");
    // The result is dropped on purpose of the callers' checks: they judge the ledger, whether or
    // not the popup closed in time.
    f.WaitGone("CommonReward", 20);
    f.game->Send("settle 20");
}

// Level 2 won (level 1 was won before), its popup closed, then Next plays level 3, whose win
// opens the treasure box (claim level:2).
void ToBox(F& f) {
    ASSERT_TRUE(f.FirstLaunch());
    // Written between the two starts: the first run has quit and can no longer write its own save,
    // and the second has not read it yet. The levels are counted from zero, so
    // last_completed_level 0 is level 1. WinLevel(2) then earns level:1, and level 3 earns the box
    // as level:2.
    TempDir::write(
        f.dir.path() / "data" / "save.json",
        R"({"game":{"last_completed":[{"pack_id":"a1","last_completed_level":0}],)"
        R"("level_statuses":[{"pack_id":"a1","level_statuses":"0_1"}],"star_amount":1}})");
    ASSERT_TRUE(f.Launch());
    f.HideCalendar();
    ASSERT_TRUE(f.WinLevel(2)) << f.game->Log();
    ASSERT_TRUE(f.WaitTop("CommonReward")) << f.game->Log();
    // The popup of level 2 has to close before NextButton can be tapped. It also means that
    // level:1 is settled before any case looks at level:2.
    ASSERT_TRUE(f.CloseRewardPopup());
    f.game->Send("wait 0.4");
    f.game->Send("tap NextButton");
    f.game->Send("wait 0.4");
    // Makes sure that Next really led to level 3 before the board is solved; solving another level
    // would earn another claim and no box.
    ASSERT_EQ(f.game->State().value("playing", engine::Json()), 3) << f.game->Log();
    f.game->Send("board solve");
    ASSERT_TRUE(f.WaitTop("BoxReward")) << f.game->Log();
}

// The first start plays the guide; its win opens the newbie box (claim newbie).
void ToNewbieBox(F& f) {
    ASSERT_TRUE(f.Launch());
    // The guide's board reports level 0, and it plays on the very first start only. That is why
    // this helper uses Launch alone and not FirstLaunch, which would spend that start.
    ASSERT_EQ(f.game->State().value("playing", engine::Json()), 0) << f.game->Log();
    f.game->Send("board solve");
    ASSERT_TRUE(f.WaitTop("BoxReward")) << f.game->Log();
}

// Same pattern as for the level reward, but counted by the ledger's reason, with no claim given.
void ExpectNewbieOnceAfterRestart(F& f) {
    Recover(f, [&] { return f.Count("newbie") >= 1; });
    EXPECT_EQ(f.Count("newbie"), 1)
        << "the newbie box earned before the fault is neither credited nor offered again: "
        << f.LedgerText();
}

// The check-in: a first start on `day`, then the second start that day opens the calendar.
void ToCalendar(F& f, const std::string& day = "2026-06-10") {
    // Both starts are on the same day, an hour apart, so the second one is no longer the first
    // start but its day is still uncollected.
    f.now = day + "T09:00:00";
    ASSERT_TRUE(f.FirstLaunch());
    f.now = day + "T10:00:00";
    ASSERT_TRUE(f.Launch());
    ASSERT_TRUE(f.WaitTop(kCalendar)) << f.game->Log();
}
// Opens the calendar from its header entry when it is not open.
void OpenCalendar(F& f) {
    // A start may already have opened the calendar, so the header entry is tapped only when it is
    // closed. Nothing is asserted here; a calendar that fails to open shows up in the caller's own
    // checks.
    if (!LiveGame::HasWindow(f.game->State(), kCalendar)) {
        f.game->Send("tap DailyEntry");
        f.WaitTop(kCalendar, 10);
    }
}

// A check-in day's credit refused by the server: nothing is paid, the day stays pending, and a
// later start that day collects it once.
void CheckInServerFault(F& f, Kind kind) {
    ToCalendar(f);
    // Added after the calendar is up, so that of all requests on the shared grant path it is the
    // day's credit that meets the fault.
    const int fault = f.proxy.Add({kGrantPath, kind, 0, 1});
    f.game->Send("tap " + kCalendar + "/main/btnNormal");
    f.game->Send("settle 20");
    f.game->Send("wait 1");
    EXPECT_EQ(f.proxy.Hits(fault), 1) << f.proxy.RequestsText();
    EXPECT_EQ(f.Count("cash"), 0) << f.LedgerText();
    f.Stop(SIGTERM);
    f.proxy.Clear();
    // An hour later on the same date, so the refused day is still today's. On a later date it
    // would be a missed day, which is collected through a video instead.
    f.now = "2026-06-10T11:00:00";
    ASSERT_TRUE(f.Launch());
    OpenCalendar(f);
    // The collect button is the sign that the day is still open, so it is checked before the tap
    // that should collect it.
    EXPECT_TRUE(LiveGame::Visible(f.game->Dump(), kCalendar + "/main/btnNormal"))
        << "the refused day shows as collected (no collect button)";
    f.game->Send("tap " + kCalendar + "/main/btnNormal");
    f.game->Send("settle 20");
    f.game->Send("wait 1");
    // The count was 0 after the refusal, so exactly 1 means that the later collection paid and
    // that the refused request left nothing behind.
    EXPECT_EQ(f.Count("cash"), 1) << "the refused day was not collected afterwards, or twice: "
                                  << f.LedgerText();
}

// The wallet with the host's speed-up switch on (the shipped content: the wallet's texts).
void ToWallet(F& f) {
    // Content, host switches, environment and clock are read by Launch, so they have to be set
    // before the first start and not between the starts and the wallet.
    f.fixtureContent = false;
    f.remoteConfig = {{"remote_speed_up_withdrawal", "1"}};
    ASSERT_TRUE(f.FirstLaunch());
    ASSERT_TRUE(f.Launch());
    f.HideCalendar();
    f.game->Send("tap Header/cashBalance");
    ASSERT_TRUE(f.game->WaitVisible("speedBtn/SpeedWithdraw")) << f.game->Log();
    // The starting figure of the speed-up cases: one granted speed-up has to show 49, a refused or
    // unanswered one still 50.
    EXPECT_EQ(LiveGame::Text(f.game->Dump(), "textSpeedTimes"), "Speed-ups left 50");
}
// With `taps` 0 this only waits, which lets a case tap and answer the video itself and then use
// the same settling steps.
void SpeedUp(F& f, int taps) {
    for (int i = 0; i < taps; ++i) f.game->Send("tap speedBtn/SpeedWithdraw");
    f.game->Send("settle 20");
    f.game->Send("wait 1");
    // Covers a request sent during the wait, so that the ledger and the counter on screen are both
    // final when they are read.
    f.game->Send("settle 20");
}
// Read from the window on screen, so the wallet has to be open; after a restart the cases open it
// again first.
std::string SpeedUpsLeft(F& f) {
    return LiveGame::Text(f.game->Dump(), "textSpeedTimes");
}
void SpeedUpServerFault(F& f, Kind kind) {
    ToWallet(f);
    const int fault = f.proxy.Add({kGrantPath, kind, 0, 1});
    SpeedUp(f, 1);
    EXPECT_EQ(f.proxy.Hits(fault), 1) << f.proxy.RequestsText();
    EXPECT_EQ(f.Count("cash"), 0) << f.LedgerText();
    // The counter and the ledger have to move together: a refused grant may cost neither a cash
    // entry nor a speed-up.
    EXPECT_EQ(SpeedUpsLeft(f), "Speed-ups left 50") << "a refused speed-up was used up";
    f.ExpectBalanceIsTheLedgers("after the refused speed-up");
}

// The lucky-draw activity ("production": its day is the calendar day).
const std::string kActivity = "LumoAppLuckyDrawActivity/main";
// Built from kActivity, so it has to stay below it: constants at namespace scope in one file are
// initialised in the order they are written.
const std::string kItem1 = kActivity + "/items/item1/card";
const std::string kList = "LumoAppLuckyDrawActivityList/main/panel";
const std::string kResultRow0 = "LumoAppLuckyDrawActivityResult/main/panel/items/0/card";
void OpenLuckyDraw(F& f) {
    // Also called after a clock move, so it clears the calendar itself each time. When none is
    // open, that costs a short wait and nothing else.
    f.HideCalendar();
    f.game->Send("tap LotteryEntry");
    // The ticket button of the first item marks the point where the window can be used.
    ASSERT_TRUE(f.game->WaitVisible(kItem1 + "/IncrTicket")) << f.game->Log();
}
void ToLuckyDraw(F& f) {
    f.fixtureContent = false;
    // Has to be set before the first start: Launch logs in once, with this environment, and later
    // starts reuse that session.
    f.environment = "production";
    f.remoteConfig = {{"remote_activity_lottery_entry_on", "1"}};
    f.now = "2027-01-01T10:00:00";
    ASSERT_TRUE(f.FirstLaunch());
    ASSERT_TRUE(f.Launch());
    OpenLuckyDraw(f);
}
// Takes the day's consolation from the winners list, when it is offered; answers whether it was.
bool TakeConsolation(F& f) {
    // Goes from the activity to the results, from the first result to its winners list, and looks
    // for the obtain button there.
    f.game->Send("tap " + kActivity + "/OnShowResult");
    f.game->WaitVisible(kResultRow0 + "/OnShowList", 10);
    f.game->Send("tap " + kResultRow0 + "/OnShowList");
    // Waits for the first name so that a missing button means the consolation is not offered, and
    // not that the list is still opening.
    f.game->WaitVisible(kList + "/textNames/0/text", 10);
    if (!LiveGame::Visible(f.game->Dump(), kList + "/buttonObtain")) return false;
    f.game->Send("tap " + kList + "/buttonObtain");
    // The popup is closed if it comes, but true is returned either way: the answer says that the
    // consolation was offered and tapped, while the ledger says whether it paid.
    if (f.WaitTop("CommonReward", 10)) f.CloseRewardPopup();
    f.game->Send("settle 20");
    return true;
}
void CloseLuckyDraw(F& f) {
    // Leaves a list or result window that may lie over the activity before its close button is
    // looked for.
    f.game->Send("key back");
    f.game->Send("wait 0.5");
    // Closing can raise an exit dialog that has to be dismissed as well, so the loop looks again
    // each round until the activity's close button is gone, at most four times.
    for (int i = 0; i < 4 && LiveGame::Visible(f.game->Dump(), kActivity + "/closeBtn"); ++i) {
        f.game->Send("tap " + kActivity + "/closeBtn");
        f.game->Send("wait 0.6");
        if (LiveGame::Visible(f.game->Dump(), "LumoAppLuckyDrawActivityDialogExit/main/OnClose"))
            f.game->Send("tap LumoAppLuckyDrawActivityDialogExit/main/OnClose");
        f.game->Send("wait 0.6");
    }
}

// The newbie programme's window ("debug": its developer panel feeds the counters).
void ToNewbieTask(F& f) {
    f.fixtureContent = false;
    ASSERT_TRUE(f.FirstLaunch());
    ASSERT_TRUE(f.Launch());
    f.HideCalendar();
    f.game->Send("tap NewbieWithdrawEntry");
    // A row shows one of two buttons depending on its task, so either of them proves that the rows
    // are up.
    ASSERT_TRUE(f.game->WaitVisible("TaskElement0/GetButton", 10) ||
                f.game->WaitVisible("TaskElement0/GoButton", 5))
        << f.game->Log();
}
// Asks the driver and not the screen, so it also works right after a restart, before the window
// has been opened. The answer is -1 when no progress is reported.
int NewbieProgress(F& f) {
    return f.game->Send("newbie")["newbie"].value("progress", -1);
}
void FillTaskOne(F& f) {
    f.game->Send("tap TaskPanelDevButton");
    f.game->WaitVisible("TaskPanelDev/main/AddTaskTypeOne", 10);
    // Feeds the counter of task 0 through the developer panel instead of playing for it. Whether
    // five were enough shows in the row's GetButton, which the last line waits for.
    for (int i = 0; i < 5; ++i) f.game->Send("tap TaskPanelDev/main/AddTaskTypeOne");
    f.game->Send("tap TaskPanelDev/main/Close");
    f.game->Send("wait 0.3");
    // The rows show the new counts when the window opens again.
    f.game->Send("tap NewbWithdrawUIWindow/Root/CloseButton");
    f.WaitGone("NewbWithdrawUIWindow", 10);
    f.game->Send("wait 0.5");
    f.game->Send("tap NewbieWithdrawEntry");
    f.game->WaitVisible("TaskElement0/GetButton", 10);
}
// Claims task 0 and ends the game with `signal` while the claim popup is open; after a
// restart the task is not claimable again and its points count once.
void NewbieClaimKilled(F& f, int signal) {
    ToNewbieTask(f);
    FillTaskOne(f);
    // Taken after the counters were filled, so that the difference up to the next reading comes
    // from the claim alone.
    const int before = NewbieProgress(f);
    f.game->Send("tap TaskElement0/GetButton");
    ASSERT_TRUE(f.game->WaitVisible("NewbWithDrawRewardUIWindow/root/ObtainButton", 10))
        << f.game->Log();
    // Read while the popup is still open and its ObtainButton untouched: the points count from the
    // claim itself, so ending the game here must not lose them.
    const int claimed = NewbieProgress(f);
    EXPECT_GT(claimed, before);
    f.Stop(signal);
    ASSERT_TRUE(f.Launch());
    f.HideCalendar();
    // Compared before anything is tapped in the new run, so it shows what the data folder kept and
    // not what a second claim added.
    EXPECT_EQ(NewbieProgress(f), claimed) << "the claim earned before the fault was lost";
    f.game->Send("tap NewbieWithdrawEntry");
    f.game->Send("wait 0.8");
    // Tries to claim the same task again. If a popup does open it is accepted too, so a second
    // payment would show in the progress below.
    f.game->Send("tap TaskElement0/GetButton");
    f.game->Send("wait 0.8");
    if (LiveGame::Visible(f.game->Dump(), "NewbWithDrawRewardUIWindow/root/ObtainButton"))
        f.game->Send("tap NewbWithDrawRewardUIWindow/root/ObtainButton");
    f.game->Send("wait 0.8");
    EXPECT_EQ(NewbieProgress(f), claimed) << "the task paid again after the restart";
}

// The host's reward window for 500 ZED; its doubling by video credits 500 once.
void ToHostWindow(F& f) {
    ASSERT_TRUE(f.FirstLaunch());
    ASSERT_TRUE(f.Launch());
    f.HideCalendar();
    // Sent once the calendar is closed, so that the reward window the host asks for becomes the
    // topmost one.
    f.game->SendHostMessage("NativeShowRewardWindow", kHostWindow);
    ASSERT_TRUE(f.WaitTop("CommonReward")) << f.game->Log();
}
int CashEntriesOf(const F& f, long long amount) {
    int n = 0;
    // The fixture's Count filters by reason and claim but not by amount, so the entries are walked
    // here. An entry without one of the fields falls back to a default and does not match.
    for (const auto& e : f.Entries())
        if (e.value("reason", "") == "cash" && e.value("amount", 0LL) == amount) ++n;
    return n;
}

// A failed balance refresh leaves the game's copy as the server last told it.
void BalanceRefreshFault(F& f, Kind kind) {
    // Earns a level reward first, so that the account has a credit in the ledger when its
    // refreshes begin to fail.
    ToLevelOnePopup(f);
    ASSERT_TRUE(f.CloseRewardPopup());
    f.game->Send("settle 20");
    // Game and ledger must agree before the fault. Otherwise a difference found later could not be
    // blamed on the failed refresh.
    ASSERT_EQ(f.game->State().value("balance", engine::Json()), engine::Json(f.Balance()));
    // The host's reward window refreshes the balance as it opens and again as it closes.
    const int fault = f.proxy.Add({kBalancePath, kind, 0, 100});
    f.game->SendHostMessage("NativeShowRewardWindow", kHostWindow);
    ASSERT_TRUE(f.WaitTop("CommonReward")) << f.game->Log();
    ASSERT_TRUE(f.CloseRewardPopup());
    f.game->Send("settle 20");
    // At least one and not exactly one, since opening and closing the window each refresh the
    // balance.
    EXPECT_GE(f.proxy.Hits(fault), 1) << f.proxy.RequestsText();
    // The window was closed and not doubled, so the ledger has not moved. The game's copy
    // therefore matches only if the failed refreshes left it alone.
    f.ExpectBalanceIsTheLedgers("after a refused balance refresh");
    f.proxy.Clear();
}

// A function-local static, so the table is built once, on first use. In the rows, `f.video` is set
// for runs still to be launched and `f.game->video` for the one already running.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        // Level reward and its doubling.
        {"LevelRewardStraight", "level reward", "none",
         "level:0 once; the popup closes on the ledger's balance",
         [](F& f) {
             ToLevelOnePopup(f);
             ASSERT_TRUE(f.CloseRewardPopup());
             EXPECT_EQ(f.Count("level", "level:0"), 1) << f.LedgerText();
             // The level's own reward is entered as "level" and its doubling as a separate "cash"
             // entry, so closing without the video must leave no cash entry.
             EXPECT_EQ(f.Count("cash"), 0) << f.LedgerText();
             f.ExpectBalanceIsTheLedgers("after the popup closed");
         }},
        {"LevelDoublingDoubleTap", "level doubling", "double tap on OnObtain",
         "one video asked, one doubling credit",
         [](F& f) {
             LevelDoubling(f, Video::Once, 2);
             // The second tap must not even ask for a video; the ledger count below would not show
             // that a second one had been played.
             EXPECT_EQ(f.game->VideoChannels().size(), 1u);
             EXPECT_EQ(f.Count("cash"), 1) << f.LedgerText();
             f.ExpectBalanceIsTheLedgers("after the doubling");
         }},
        {"LevelDoublingVideoAnsweredTwice", "level doubling", "video answered twice",
         "one doubling credit",
         [](F& f) {
             LevelDoubling(f, Video::Twice, 1);
             EXPECT_EQ(f.Count("cash"), 1) << f.LedgerText();
             f.ExpectBalanceIsTheLedgers("after the doubling");
         }},
        {"LevelDoublingForeignVideoAnswer", "level doubling",
         "video answered for another channel, then for its own",
         "the foreign answer doubles nothing; its own answer doubles once",
         [](F& f) {
             ToLevelOnePopup(f);
             f.game->video = Video::Foreign;
             f.game->Send("tap CommonReward/main/OnObtain");
             f.game->Send("wait 1");
             f.game->Send("settle 20");
             // Checked before the right answer is sent, so a credit caused by the foreign one
             // cannot hide behind the rightful one.
             EXPECT_EQ(f.Count("cash"), 0) << "a foreign answer paid: " << f.LedgerText();
             // The tap's own channel is still waiting, so this answer has to double the reward as
             // usual: a foreign answer may not use up the request.
             f.game->AnswerVideo(LastChannel(f));
             f.WaitGone("CommonReward", 20);
             f.game->Send("settle 20");
             EXPECT_EQ(f.Count("cash"), 1) << f.LedgerText();
         }},
        {"LevelDoublingLateVideoAnswer", "level doubling",
         "video answered after the popup was closed", "nothing doubled",
         [](F& f) {
             ToLevelOnePopup(f);
             f.game->video = Video::Hold;
             f.game->Send("tap CommonReward/main/OnObtain");
             ASSERT_TRUE(f.CloseRewardPopup());
             // The channel was recorded at the tap, so it can still be answered although the popup
             // that asked is gone.
             f.game->AnswerVideo(LastChannel(f));
             f.game->Send("wait 1");
             f.game->Send("settle 20");
             EXPECT_EQ(f.Count("cash"), 0) << "a late answer paid: " << f.LedgerText();
             f.ExpectBalanceIsTheLedgers("after the late answer");
         }},
        {"LevelSigtermAtWin", "level reward", "SIGTERM right after the win",
         "level:0 once after the restart", [](F& f) { LevelKilledAt(f, SIGTERM, "win"); }},
        {"LevelKill9AtWin", "level reward", "kill -9 right after the win",
         "level:0 once after the restart", [](F& f) { LevelKilledAt(f, SIGKILL, "win"); }},
        {"LevelSigtermWithPopupOpen", "level reward", "SIGTERM with the popup open", "level:0 once",
         [](F& f) { LevelKilledAt(f, SIGTERM, "popup"); }},
        {"LevelKill9WithPopupOpen", "level reward", "kill -9 with the popup open", "level:0 once",
         [](F& f) { LevelKilledAt(f, SIGKILL, "popup"); }},
        {"LevelSigtermDuringDoublingVideo", "level doubling", "SIGTERM while the video runs",
         "level:0 once, at most one doubling", [](F& f) { LevelKilledAt(f, SIGTERM, "video"); }},
        {"LevelKill9DuringDoublingVideo", "level doubling", "kill -9 while the video runs",
         "level:0 once, at most one doubling", [](F& f) { LevelKilledAt(f, SIGKILL, "video"); }},
        {"LevelSigtermDuringFly", "level doubling", "SIGTERM while the doubled amount flies",
         "level:0 once, at most one doubling", [](F& f) { LevelKilledAt(f, SIGTERM, "fly"); }},
        {"LevelKill9DuringFly", "level doubling", "kill -9 while the doubled amount flies",
         "level:0 once, at most one doubling", [](F& f) { LevelKilledAt(f, SIGKILL, "fly"); }},
        {"LevelReward500", "level reward", "500 with a JSON error on the reward request",
         "nothing credited; level:0 once after the restart",
         [](F& f) { LevelServerFault(f, Kind::Status500); }},
        {"LevelReward401", "level reward", "401 on the reward request",
         "nothing credited; level:0 once after the restart",
         [](F& f) { LevelServerFault(f, Kind::Status401); }},
        {"LevelRewardDroppedBefore", "level reward", "connection dropped before the server",
         "nothing credited; level:0 once after the restart",
         [](F& f) { LevelServerFault(f, Kind::DropBefore); }},
        {"LevelRewardDroppedAfter", "level reward", "connection dropped after the server paid",
         "level:0 once", [](F& f) { LevelServerFault(f, Kind::DropAfter); }},
        {"LevelDoubling500", "level doubling", "500 on the doubling's credit",
         "nothing doubled; the balance is the ledger's",
         [](F& f) {
             ToLevelOnePopup(f);
             // The level's reward was already paid over its own path when the popup opened, so
             // this rule on the grant path refuses the doubling alone.
             const int fault = f.proxy.Add({kGrantPath, Kind::Status500, 0, 1});
             f.game->Send("tap CommonReward/main/OnObtain");
             f.WaitGone("CommonReward", 20);
             f.game->Send("settle 20");
             EXPECT_EQ(f.proxy.Hits(fault), 1) << f.proxy.RequestsText();
             EXPECT_EQ(f.Count("cash"), 0) << f.LedgerText();
             f.ExpectBalanceIsTheLedgers("after the refused doubling");
         }},
        // Balance refresh.
        {"BalanceRefresh500", "balance", "500 on every balance refresh",
         "the game keeps the ledger's balance (never 0)",
         [](F& f) { BalanceRefreshFault(f, Kind::Status500); }},
        {"BalanceRefresh401", "balance", "401 on every balance refresh",
         "the game keeps the ledger's balance (never 0)",
         [](F& f) { BalanceRefreshFault(f, Kind::Status401); }},
        // Treasure box.
        {"BoxDoubleTapOnOpen", "box", "double tap on the box's open button",
         "level:2 once; the tap reaches nothing beneath",
         [](F& f) {
             ToBox(f);
             f.game->Send("tap BoxReward/main/OnAccept");
             // By now the box may be on its way out; this second press must neither open it again
             // nor land on what lies below.
             f.game->Send("tap BoxReward/main/OnAccept");
             f.game->Send("settle 20");
             ASSERT_TRUE(f.WaitTop("CommonReward")) << f.game->Log();
             f.CloseRewardPopup();
             f.game->Send("settle 20");
             EXPECT_EQ(f.Count("level", "level:2"), 1)
                 << "the box was not paid: " << f.LedgerText();
             f.ExpectBalanceIsTheLedgers("after the box");
         }},
        {"BoxKill9WhileShown", "box", "kill -9 with the box shown",
         "level:2 once after the restart",
         [](F& f) {
             ToBox(f);
             f.Stop(SIGKILL);
             // Waits for level:2 in particular, because level:1 was already credited on the way to
             // the box.
             Recover(f, [&] { return f.Count("level", "level:2") >= 1; });
             EXPECT_EQ(f.Count("level", "level:2"), 1)
                 << "the box earned before the fault is lost: " << f.LedgerText();
         }},
        {"BoxSigtermWhileShown", "box", "SIGTERM with the box shown",
         "level:2 once after the restart",
         [](F& f) {
             ToBox(f);
             f.Stop(SIGTERM);
             Recover(f, [&] { return f.Count("level", "level:2") >= 1; });
             EXPECT_EQ(f.Count("level", "level:2"), 1)
                 << "the box earned before the fault is lost: " << f.LedgerText();
         }},
        // Newbie box.
        {"NewbieBoxDoubleTap", "newbie box", "double tap on its open button", "newbie once",
         [](F& f) {
             ToNewbieBox(f);
             f.game->Send("tap BoxReward/main/OnAccept");
             f.game->Send("tap BoxReward/main/OnAccept");
             ASSERT_TRUE(f.WaitTop("CommonReward")) << f.game->Log();
             f.CloseRewardPopup();
             EXPECT_EQ(f.Count("newbie"), 1) << f.LedgerText();
             f.ExpectBalanceIsTheLedgers("after the newbie box");
         }},
        {"NewbieBoxKill9WhileShown", "newbie box", "kill -9 with the box shown",
         "newbie once after the restart",
         [](F& f) {
             ToNewbieBox(f);
             f.Stop(SIGKILL);
             ExpectNewbieOnceAfterRestart(f);
         }},
        {"NewbieBoxSigtermWhileShown", "newbie box", "SIGTERM with the box shown",
         "newbie once after the restart",
         [](F& f) {
             ToNewbieBox(f);
             f.Stop(SIGTERM);
             ExpectNewbieOnceAfterRestart(f);
         }},
        {"NewbieBox500", "newbie box", "500 on the newbie reward request",
         "nothing credited; newbie once after the restart",
         [](F& f) {
             const int fault = f.proxy.Add({kNewbiePath, Kind::Status500, 0, 1});
             ToNewbieBox(f);
             f.game->Send("tap BoxReward/main/OnAccept");
             f.game->Send("settle 20");
             f.game->Send("wait 1");
             EXPECT_EQ(f.proxy.Hits(fault), 1) << f.proxy.RequestsText();
             EXPECT_EQ(f.Count("newbie"), 0) << f.LedgerText();
             f.Stop(SIGTERM);
             // The count of 0 above belongs to the refused request; from here on the restart talks
             // to the sandbox without faults.
             f.proxy.Clear();
             ExpectNewbieOnceAfterRestart(f);
         }},
        // Daily check-in.
        {"CheckInDoubleTap", "check-in", "double tap on the collect button", "one day-1 credit",
         [](F& f) {
             ToCalendar(f);
             f.game->Send("tap " + kCalendar + "/main/btnNormal");
             f.game->Send("tap " + kCalendar + "/main/btnNormal");
             f.game->Send("settle 20");
             f.game->Send("wait 1");
             EXPECT_EQ(f.Count("cash"), 1) << f.LedgerText();
             // The game refreshes its copy of the balance when a reward popup closes, so the popup
             // has to go before the copy is compared.
             if (f.WaitTop("CommonReward", 10)) f.CloseRewardPopup();
             f.ExpectBalanceIsTheLedgers("after the check-in");
         }},
        {"CheckInMakeUpVideoAnsweredTwice", "check-in make-up", "video answered twice",
         "one make-up credit",
         [](F& f) {
             ToCalendar(f);
             f.game->Send("tap " + kCalendar + "/main/btnNormal");
             f.game->Send("settle 20");
             ASSERT_EQ(f.Count("cash"), 1) << f.LedgerText();
             f.Stop(SIGTERM);
             // Three days on: days 2 to 4 wait; the button collects one by video.
             f.now = "2026-06-13T10:00:00";
             // Set on the fixture this time, because the run that plays the video is only created
             // by the Launch that follows.
             f.video = Video::Twice;
             ASSERT_TRUE(f.Launch());
             OpenCalendar(f);
             ASSERT_TRUE(f.game->WaitVisible("btnNormal/videoIcon", 10)) << f.game->Log();
             f.game->Send("tap " + kCalendar + "/main/btnNormal");
             f.game->Send("settle 20");
             f.game->Send("wait 1");
             f.game->Send("settle 20");
             EXPECT_EQ(f.game->VideoChannels().size(), 1u);
             // Day 1 on 10 June and one make-up give 2. On 13 June days 2, 3 and 4 are open, so a
             // second answer that counted would collect another of them and give 3.
             EXPECT_EQ(f.Count("cash"), 2)
                 << "the make-up paid other than once: " << f.LedgerText();
         }},
        {"CheckInMakeUpLateVideoAnswer", "check-in make-up",
         "video answered after the calendar was closed", "no make-up credit",
         [](F& f) {
             ToCalendar(f);
             f.game->Send("tap " + kCalendar + "/main/btnNormal");
             f.game->Send("settle 20");
             f.Stop(SIGTERM);
             f.now = "2026-06-13T10:00:00";
             f.video = Video::Hold;
             ASSERT_TRUE(f.Launch());
             OpenCalendar(f);
             f.game->Send("tap " + kCalendar + "/main/btnNormal");
             // Gives the game time to ask for its video before the calendar closes, so that there
             // is a channel to answer late.
             f.game->Send("wait 0.5");
             f.HideCalendar();
             f.game->AnswerVideo(LastChannel(f));
             f.game->Send("wait 1");
             f.game->Send("settle 20");
             EXPECT_EQ(f.Count("cash"), 1) << "a late answer paid: " << f.LedgerText();
         }},
        {"CheckIn500", "check-in", "500 on the day's credit",
         "nothing paid, the day pending; collected once later",
         [](F& f) { CheckInServerFault(f, Kind::Status500); }},
        {"CheckIn401", "check-in", "401 on the day's credit",
         "nothing paid, the day pending; collected once later",
         [](F& f) { CheckInServerFault(f, Kind::Status401); }},
        {"CheckInDroppedBefore", "check-in", "connection dropped before the server",
         "nothing paid, the day pending; collected once later",
         [](F& f) { CheckInServerFault(f, Kind::DropBefore); }},
        {"CheckInClockAcrossMidnight", "check-in",
         "clock back a day and forward across midnight, restarts between",
         "one credit per new day, none for a day seen before",
         [](F& f) {
             ToCalendar(f);
             f.game->Send("tap " + kCalendar + "/main/btnNormal");
             f.game->Send("settle 20");
             ASSERT_EQ(f.Count("cash"), 1) << f.LedgerText();
             f.Stop(SIGTERM);
             // A day back: nothing to collect.
             f.now = "2026-06-09T23:58:00";
             ASSERT_TRUE(f.Launch());
             OpenCalendar(f);
             // Sent whether or not a collect button is shown: the case rests on the ledger, which
             // must not move for 9 June.
             f.game->Send("tap " + kCalendar + "/main/btnNormal");
             f.game->Send("settle 20");
             EXPECT_EQ(f.Count("cash"), 1) << "a day seen before paid again: " << f.LedgerText();
             // Across midnight while running, into the day already paid.
             f.HideCalendar();
             // From 23:58 on 9 June to 00:01 on 10 June, the day paid at the start of the case.
             // The calendar is closed before and opened after, so it is seen with the new date.
             f.game->Send("clock +3m");
             f.game->Send("wait 1");
             OpenCalendar(f);
             f.game->Send("tap " + kCalendar + "/main/btnNormal");
             f.game->Send("settle 20");
             EXPECT_EQ(f.Count("cash"), 1) << "the paid day paid again: " << f.LedgerText();
             f.Stop(SIGTERM);
             // Just past the next midnight: day 2, once.
             f.now = "2026-06-11T00:01:00";
             ASSERT_TRUE(f.Launch());
             OpenCalendar(f);
             f.game->Send("tap " + kCalendar + "/main/btnNormal");
             f.game->Send("tap " + kCalendar + "/main/btnNormal");
             f.game->Send("settle 20");
             // One entry for 10 June and one for 11 June: two taps on the new day add one credit,
             // not two.
             EXPECT_EQ(f.Count("cash"), 2) << f.LedgerText();
         }},
        // Wallet speed-up.
        {"SpeedUpVideoAnsweredTwice", "wallet speed-up", "video answered twice",
         "one grant, one speed-up used",
         [](F& f) {
             f.video = Video::Twice;
             ToWallet(f);
             SpeedUp(f, 1);
             EXPECT_EQ(f.Count("cash"), 1) << f.LedgerText();
             EXPECT_EQ(SpeedUpsLeft(f), "Speed-ups left 49");
             f.ExpectBalanceIsTheLedgers("after the speed-up");
         }},
        {"SpeedUpDoubleTap", "wallet speed-up",
         "double tap on the speed-up button while its video plays",
         "one video, one grant, one speed-up used",
         [](F& f) {
             // Holding the answer keeps the video open across both taps, which is the state this
             // case is about.
             f.video = Video::Hold;
             ToWallet(f);
             f.game->Send("tap speedBtn/SpeedWithdraw");
             f.game->Send("tap speedBtn/SpeedWithdraw");
             f.game->AnswerVideo(LastChannel(f));
             // No further tap, only the waiting that lets the grant arrive and the counter update.
             SpeedUp(f, 0);
             EXPECT_EQ(f.game->VideoChannels().size(), 1u);
             EXPECT_EQ(f.Count("cash"), 1) << f.LedgerText();
             EXPECT_EQ(SpeedUpsLeft(f), "Speed-ups left 49");
         }},
        {"SpeedUpForeignVideoAnswer", "wallet speed-up", "video answered for another channel",
         "no grant, no speed-up used",
         [](F& f) {
             f.video = Video::Foreign;
             ToWallet(f);
             SpeedUp(f, 1);
             EXPECT_EQ(f.Count("cash"), 0) << "a foreign answer paid: " << f.LedgerText();
             EXPECT_EQ(SpeedUpsLeft(f), "Speed-ups left 50");
         }},
        {"SpeedUp500", "wallet speed-up", "500 on the grant", "no grant, no speed-up used",
         [](F& f) { SpeedUpServerFault(f, Kind::Status500); }},
        {"SpeedUp401", "wallet speed-up", "401 on the grant", "no grant, no speed-up used",
         [](F& f) { SpeedUpServerFault(f, Kind::Status401); }},
        // Newbie claims.
        {"NewbieClaimKill9WithPopupOpen", "newbie claim", "kill -9 with the claim popup open",
         "the points once; not claimable again", [](F& f) { NewbieClaimKilled(f, SIGKILL); }},
        {"NewbieClaimSigtermWithPopupOpen", "newbie claim", "SIGTERM with the claim popup open",
         "the points once; not claimable again", [](F& f) { NewbieClaimKilled(f, SIGTERM); }},
        // Lucky draw.
        {"LuckyDrawTicketVideoAnsweredTwice", "lucky-draw ticket", "video answered twice",
         "one ticket",
         [](F& f) {
             f.video = Video::Twice;
             ToLuckyDraw(f);
             f.game->Send("tap " + kItem1 + "/IncrTicket");
             f.game->Send("wait 1");
             // Tickets are checked by the count on screen: the second answer would make it 2.
             EXPECT_EQ(LiveGame::Text(f.game->Dump(), "item1/card/textTicketCount"),
                       "My tickets: 1");
         }},
        {"LuckyDrawTicketForeignVideoAnswer", "lucky-draw ticket",
         "video answered for another channel", "no ticket",
         [](F& f) {
             f.video = Video::Foreign;
             ToLuckyDraw(f);
             f.game->Send("tap " + kItem1 + "/IncrTicket");
             f.game->Send("wait 1");
             EXPECT_EQ(LiveGame::Text(f.game->Dump(), "item1/card/textTicketCount"),
                       "My tickets: 0");
         }},
        {"LuckyDrawConsolationClockBackAndForth", "lucky-draw consolation",
         "clock a day back, then forward again", "one credit in the real day",
         [](F& f) {
             ToLuckyDraw(f);
             ASSERT_TRUE(TakeConsolation(f)) << f.game->Log();
             ASSERT_EQ(f.Count("cash"), 1) << f.LedgerText();
             // Starting on 1 January 2027, the first move goes to 31 December and the second back
             // to 1 January. Neither the earlier day nor the return may pay, so the count stays at
             // 1 after both.
             for (const char* move : {"clock -1d", "clock +1d"}) {
                 CloseLuckyDraw(f);
                 f.game->Send(move);
                 f.game->Send("wait 0.5");
                 OpenLuckyDraw(f);
                 // The result is ignored because the list may or may not offer the consolation;
                 // what matters is that the ledger gains nothing.
                 TakeConsolation(f);
                 EXPECT_EQ(f.Count("cash"), 1)
                     << "paid again after " << move << ": " << f.LedgerText();
             }
         }},
        // The host's reward window.
        {"HostWindowVideoAnsweredTwice", "host reward window", "video answered twice",
         "one credit of 500",
         [](F& f) {
             ToHostWindow(f);
             f.game->video = Video::Twice;
             f.game->Send("tap CommonReward/main/OnObtain");
             f.WaitGone("CommonReward", 20);
             f.game->Send("settle 20");
             EXPECT_EQ(CashEntriesOf(f, 500), 1) << f.LedgerText();
             f.ExpectBalanceIsTheLedgers("after the host's window");
         }},
        {"HostWindowLateVideoAnswer", "host reward window",
         "video answered after the window was closed", "no credit",
         [](F& f) {
             ToHostWindow(f);
             f.game->video = Video::Hold;
             f.game->Send("tap CommonReward/main/OnObtain");
             ASSERT_TRUE(f.CloseRewardPopup());
             f.game->AnswerVideo(LastChannel(f));
             f.game->Send("wait 1");
             f.game->Send("settle 20");
             EXPECT_EQ(CashEntriesOf(f, 500), 0) << "a late answer paid: " << f.LedgerText();
         }},
        // Development mode: videos succeed at once, the game logs in a device of its own.
        {"DevModeLevelDoublingDoubleTap", "level doubling (development mode)",
         "double tap on OnObtain", "one doubling credit",
         [](F& f) {
             // Has to come before the first start. Launch then skips the login, lets the game make
             // its own device and finds it by comparing the sandbox's devices before and after, so
             // the counts below look at the right account.
             f.hosted = false;
             LevelDoubling(f, Video::Once, 2);
             EXPECT_EQ(f.Count("level", "level:0"), 1) << f.LedgerText();
             EXPECT_EQ(f.Count("cash"), 1) << f.LedgerText();
         }},
        {"DevModeBoxDoubleTapOnOpen", "box (development mode)",
         "double tap on the box's open button", "level:2 once; no hints video beneath",
         [](F& f) {
             f.hosted = false;
             ToBox(f);
             f.game->Send("tap BoxReward/main/OnAccept");
             f.game->Send("tap BoxReward/main/OnAccept");
             f.game->Send("settle 20");
             // Not fatal, so that the ledger is still checked when the popup stays away; that
             // tells an unpaid box from one that was paid but not shown.
             EXPECT_TRUE(f.WaitTop("CommonReward")) << "the box's popup never opened";
             EXPECT_EQ(f.Count("level", "level:2"), 1)
                 << "the box was not paid: " << f.LedgerText();
             if (LiveGame::HasWindow(f.game->State(), "CommonReward")) f.CloseRewardPopup();
         }},
        {"DevModeCheckInDoubleTap", "check-in (development mode)",
         "double tap on the collect button", "one day-1 credit",
         [](F& f) {
             f.hosted = false;
             ToCalendar(f);
             f.game->Send("tap " + kCalendar + "/main/btnNormal");
             f.game->Send("tap " + kCalendar + "/main/btnNormal");
             f.game->Send("settle 20");
             EXPECT_EQ(f.Count("cash"), 1) << f.LedgerText();
             if (f.WaitTop("CommonReward", 10)) f.CloseRewardPopup();
         }},
        // Kills at the other payments' steps.
        {"CheckInKill9RightAfterCollect", "check-in", "kill -9 in the frame after collect",
         "day 1 credited once, or still collectable and then credited once",
         [](F& f) {
             ToCalendar(f);
             f.game->Send("tap " + kCalendar + "/main/btnNormal");
             // No frames, wait or settle after the tap, so the credit may or may not have reached
             // the ledger. The steps below accept both.
             f.Stop(SIGKILL);
             f.now = "2026-06-10T11:00:00";
             ASSERT_TRUE(f.Launch());
             OpenCalendar(f);
             // A button still shown means the day is open and has to be collected now; a missing
             // one means it counts as collected and must already be in the ledger. Both ways end
             // at one entry.
             if (LiveGame::Visible(f.game->Dump(), kCalendar + "/main/btnNormal")) {
                 f.game->Send("tap " + kCalendar + "/main/btnNormal");
                 f.game->Send("settle 20");
             }
             EXPECT_EQ(f.Count("cash"), 1) << f.LedgerText();
         }},
        {"CheckInSigtermWithPopupOpen", "check-in", "SIGTERM with the day's popup open",
         "day 1 credited once; not collectable again",
         [](F& f) {
             ToCalendar(f);
             f.game->Send("tap " + kCalendar + "/main/btnNormal");
             ASSERT_TRUE(f.WaitTop("CommonReward")) << f.game->Log();
             f.Stop(SIGTERM);
             f.now = "2026-06-10T11:00:00";
             ASSERT_TRUE(f.Launch());
             OpenCalendar(f);
             if (LiveGame::Visible(f.game->Dump(), kCalendar + "/main/btnNormal")) {
                 f.game->Send("tap " + kCalendar + "/main/btnNormal");
                 f.game->Send("settle 20");
             }
             EXPECT_EQ(f.Count("cash"), 1) << f.LedgerText();
         }},
        {"SpeedUpKill9DuringVideo", "wallet speed-up", "kill -9 while the video runs",
         "speed-ups used equal grants credited",
         [](F& f) {
             f.video = Video::Hold;
             ToWallet(f);
             f.game->Send("tap speedBtn/SpeedWithdraw");
             f.game->Send("frames 2");
             f.Stop(SIGKILL);
             // Without this the restarted run would inherit Hold from the fixture.
             f.video = Video::Once;
             ASSERT_TRUE(f.Launch());
             f.HideCalendar();
             f.game->Send("tap Header/cashBalance");
             ASSERT_TRUE(f.game->WaitVisible("speedBtn/SpeedWithdraw")) << f.game->Log();
             // Ties the counter to the ledger instead of to a fixed outcome: no grant has to show
             // 50, one grant 49. A speed-up used without its grant, or the reverse, breaks the
             // match.
             EXPECT_EQ(SpeedUpsLeft(f), "Speed-ups left " + std::to_string(50 - f.Count("cash")))
                 << f.LedgerText();
         }},
        {"LuckyDrawConsolationKill9WithPopupOpen", "lucky-draw consolation",
         "kill -9 with its reward popup open", "one credit, or offered again and then one",
         [](F& f) {
             ToLuckyDraw(f);
             // The steps of TakeConsolation are written out because that helper closes the reward
             // popup, and here the popup has to be open when the game is killed.
             f.game->Send("tap " + kActivity + "/OnShowResult");
             f.game->WaitVisible(kResultRow0 + "/OnShowList", 10);
             f.game->Send("tap " + kResultRow0 + "/OnShowList");
             ASSERT_TRUE(f.game->WaitVisible(kList + "/buttonObtain", 10)) << f.game->Log();
             f.game->Send("tap " + kList + "/buttonObtain");
             ASSERT_TRUE(f.WaitTop("CommonReward")) << f.game->Log();
             f.Stop(SIGKILL);
             f.now = "2027-01-01T11:00:00";
             ASSERT_TRUE(f.Launch());
             OpenLuckyDraw(f);
             // Taken again only if the kill came before the credit; when it is already in the
             // ledger, the count must simply stay at 1.
             if (f.Count("cash") == 0) TakeConsolation(f);
             EXPECT_EQ(f.Count("cash"), 1)
                 << "the consolation taken before the fault is lost or paid twice: "
                 << f.LedgerText();
         }},
        // Kills while a credit is in flight: the proxy holds the request, the sandbox never
        // sees it, then the game is killed.
        {"LevelKill9WhileRewardInFlight", "level reward",
         "kill -9 while the reward request is in flight", "level:0 once after the restart",
         [](F& f) {
             // Placed before the win for the same reason as in LevelServerFault: the request goes
             // out at the win itself.
             const int fault = f.proxy.Add({kLevelPath, Kind::Hang, 0, 1});
             ToLevelOneWin(f);
             ASSERT_TRUE(WaitForHit(f, fault)) << f.proxy.RequestsText();
             f.Stop(SIGKILL);
             f.proxy.Clear();
             ExpectLevelZeroOnceAfterRestart(f);
         }},
        {"CheckInKill9WhileCreditInFlight", "check-in",
         "kill -9 while the day's credit is in flight",
         "the day still collectable after the restart, then credited once",
         [](F& f) {
             ToCalendar(f);
             const int fault = f.proxy.Add({kGrantPath, Kind::Hang, 0, 1});
             f.game->Send("tap " + kCalendar + "/main/btnNormal");
             ASSERT_TRUE(WaitForHit(f, fault)) << f.proxy.RequestsText();
             f.Stop(SIGKILL);
             f.proxy.Clear();
             f.now = "2026-06-10T11:00:00";
             ASSERT_TRUE(f.Launch());
             // The start credits the pending day, or the calendar offers it again.
             f.game->Send("settle 20");
             OpenCalendar(f);
             // Kept in a variable because the tap below changes what is shown, and the failure
             // message has to tell how the day looked before it.
             const bool collectable =
                 LiveGame::Visible(f.game->Dump(), kCalendar + "/main/btnNormal");
             if (collectable) {
                 f.game->Send("tap " + kCalendar + "/main/btnNormal");
                 f.game->Send("settle 20");
             }
             EXPECT_EQ(f.Count("cash"), 1)
                 << (collectable ? "" : "the day shows as collected; ") << f.LedgerText();
         }},
        {"SpeedUpKill9WhileGrantInFlight", "wallet speed-up",
         "kill -9 while the grant is in flight", "no speed-up used without its grant",
         [](F& f) {
             ToWallet(f);
             const int fault = f.proxy.Add({kGrantPath, Kind::Hang, 0, 1});
             f.game->Send("tap speedBtn/SpeedWithdraw");
             ASSERT_TRUE(WaitForHit(f, fault)) << f.proxy.RequestsText();
             f.Stop(SIGKILL);
             f.proxy.Clear();
             ASSERT_TRUE(f.Launch());
             f.HideCalendar();
             f.game->Send("tap Header/cashBalance");
             ASSERT_TRUE(f.game->WaitVisible("speedBtn/SpeedWithdraw")) << f.game->Log();
             // An exact 50, unlike the kill during the video: the sandbox never received this
             // grant, so no speed-up may be gone.
             EXPECT_EQ(SpeedUpsLeft(f), "Speed-ups left 50") << f.LedgerText();
         }},
        {"HostWindowKill9DuringVideo", "host reward window", "kill -9 while the video runs",
         "at most one credit of 500",
         [](F& f) {
             ToHostWindow(f);
             f.game->video = Video::Hold;
             f.game->Send("tap CommonReward/main/OnObtain");
             f.game->Send("frames 2");
             f.Stop(SIGKILL);
             // A condition that is never met makes Recover take whatever the start offers for all
             // its rounds. The window need not come back after the kill, so only a second credit
             // counts as wrong.
             Recover(f, [] { return false; });
             EXPECT_LE(CashEntriesOf(f, 500), 1) << f.LedgerText();
         }},
    };
    return cases;
}

// Carries no state of its own. The test body creates the money path fixture as a local, so each
// case has its own sandbox, proxy and data folder.
class MoneyPathUnderFaults : public ::testing::TestWithParam<Case> {};

// Runs one row and then the checks shared by all of them: claims in the ledger, the balance of the
// game if it still runs, and for hosted cases both again after a restart. The row's own failures
// do not skip these, so a broken case also shows whether money was affected.
TEST_P(MoneyPathUnderFaults, EachRewardAtMostOnceNoneLostAndTheBalanceIsTheLedgers) {
    const Case& c = GetParam();
    SCOPED_TRACE(std::string(c.path) + " | " + c.fault + " | expected: " + c.expected);
    F f;
    ASSERT_TRUE(f.Ready()) << "lumo-sandbox or the fault proxy did not start";
    c.play(f);
    f.ExpectClaimsAtMostOnce();
    // A case may end with its game stopped; then there is no copy of the balance to compare until
    // the restart below.
    if (f.game && f.game->Running()) {
        // The game refreshes its copy as a reward popup closes: close what is still open.
        for (int i = 0; i < 3 && LiveGame::HasWindow(f.game->State(), "CommonReward"); ++i)
            f.CloseRewardPopup();
        f.ExpectBalanceIsTheLedgers("at the end of the case");
    }
    // However the case ended, a clean start on the same data shows the ledger's balance (a
    // development-mode start is a new device: there the running game's check above is all).
    if (f.launches > 0 && f.hosted) {
        // Leftovers of the case are removed first: the old run, any fault rule still set and a
        // video mode such as Hold, which Launch would pass on. The clock stays where the case left
        // it.
        f.Stop(SIGTERM);
        f.proxy.Clear();
        f.video = LiveGame::Video::Once;
        ASSERT_TRUE(f.Launch());
        f.ExpectBalanceIsTheLedgers("after a clean restart");
        f.ExpectClaimsAtMostOnce();
        // With no signal this quits through the driver.
        f.Stop();
    }
    if (HasFailure()) {
        // Must come before the message is built, since it moves the last run's commands and log
        // lines into `transcript`. It also drops the game, so the destructor's own call finds
        // nothing left to add.
        f.KeepTranscript();
        ADD_FAILURE() << "what the case did:\n"
                      << f.transcript << "--- requests through the fault proxy:\n"
                      << f.proxy.RequestsText();
    }
}

// One test per row, named after it, so a single case can be picked with a gtest filter such as
// *LevelReward500.
INSTANTIATE_TEST_SUITE_P(Table, MoneyPathUnderFaults, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace lumo::test
