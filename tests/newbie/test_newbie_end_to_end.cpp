// End-to-end: the real game with its shipped content, driven by the automation driver on the
// injectable clock. A fresh start plays the guide and three levels (one hint), claims on day 0,
// moves the clock, fills the progress through the developer panel and withdraws.

#include <gtest/gtest.h>

#include "flow/GameRun.h"
#include "ui/TempDir.h"

namespace lumo::test {
namespace {

struct Script {
    std::vector<std::string> lines{"frames 3", "wait 0.5"};
    int add(const std::string& command) {
        lines.push_back(command);
        return static_cast<int>(lines.size());
    }
    // Solves the level on the board and waits for the complete popup.
    void win() {
        add("board solve");
        add("wait 2.5");
    }
    // Claims task `task` of the selected day and lets the popup close.
    void claim(int task) {
        add("tap TaskElement" + std::to_string(task) + "/GetButton");
        add("wait 0.6");
        add("tap NewbWithDrawRewardUIWindow/root/ObtainButton");
        add("wait 0.6");
    }
    // Drags the day strip to its left (or right) end, so the tabs there can be tapped.
    void scrollStrip(bool toLeftEnd) {
        const int dx = toLeftEnd ? 300 : -300;
        add("press 0 318");
        add("move " + std::to_string(dx) + " 318");
        add("move " + std::to_string(2 * dx) + " 318");
        add("release");
        add("wait 1");
    }
    // From a fresh start: the guide, then levels 1 to 3 (a hint on level 3), back to the list.
    // The guide's win opens the newbie box (opened here; offline it pays nothing), level 3's the
    // treasure box (refused once its close button shows).
    void playThreeLevels() {
        win();  // the guide level
        add("tap BoxReward/main/OnAccept");
        add("wait 1");
        for (int level = 1; level <= 3; ++level) {
            add("tap NextButton");
            add("wait 0.6");
            if (level == 3) add("board hint");
            win();
        }
        add("wait 3");
        add("tap BoxReward/main/refuseBtn");
        add("wait 1");
        add("tap Normal/BackButton");
        add("wait 0.6");
    }
};

class NewbieEndToEnd : public ::testing::Test {
  protected:
    GameRun run(const Script& script) {
        GameRun result = RunGame(dir.path() / "data", script.lines, {});
        EXPECT_EQ(result.exitCode, 0) << result.log;
        for (const auto& answer : result.answers)
            EXPECT_EQ(answer.value("ok", false), true) << answer;
        return result;
    }
    static engine::Json newbie(const GameRun& r, int line) {
        return r.answer(line).value("newbie", engine::Json::object());
    }
    TempDir dir;
};

TEST_F(NewbieEndToEnd, TasksClaimsDaysAndTheWithdrawal) {
    Script s;
    s.playThreeLevels();
    const int fresh = s.add("newbie");
    s.add("tap NewbieWithdrawEntry");
    s.add("wait 0.6");
    const int day0 = s.add("newbie");
    s.add("tap TaskElement0/GetButton");
    s.add("wait 0.6");
    const int popupOpen = s.add("newbie");
    s.add("tap NewbWithDrawRewardUIWindow/root/ObtainButton");
    s.add("wait 0.6");
    const int claimed = s.add("newbie");

    // Three days on: the window opens on day 3 with the later days grey.
    s.add("tap NewbWithdrawUIWindow/Root/CloseButton");
    s.add("wait 0.6");
    s.add("clock +3d");
    s.add("frames 2");
    const int entryDay3 = s.add("newbie");
    s.add("tap NewbieWithdrawEntry");
    s.add("wait 0.6");
    const int day3 = s.add("newbie");

    // Day 7: the developer panel feeds every counter, every task of every day is claimed.
    s.add("clock +3d");
    s.add("frames 2");
    s.add("tap TaskPanelDevButton");
    s.add("wait 0.3");
    const int counts[4] = {40, 40, 16, 11};
    const char* adds[4] = {"AddTaskTypeOne", "AddTaskTypeTwo", "AddTaskTypeThree",
                           "AddTaskTypeFour"};
    for (int t = 0; t < 4; ++t)
        for (int i = 0; i < counts[t]; ++i) s.add(std::string("tap TaskPanelDev/main/") + adds[t]);
    s.add("tap TaskPanelDev/main/Close");
    s.add("wait 0.3");
    for (int day = 0; day < 7; ++day) {
        if (day == 0 || day == 5) s.scrollStrip(day == 0);
        s.add("tap DayElement" + std::to_string(day));
        s.add("frames 2");
        for (int t = 0; t < 4; ++t)
            if (!(day == 0 && t == 0)) s.claim(t);
    }
    const int full = s.add("newbie");
    s.add("tap WithDrawButton");
    s.add("tap WithDrawButton");
    const int toast = s.add("dump");
    s.add("frames 3");
    const int ended = s.add("newbie");
    const int afterEnd = s.add("dump");
    const GameRun r = run(s);

    // A fresh start wrote the programme's start; the entry counts down from seven days.
    const engine::Json a = newbie(r, fresh);
    EXPECT_GT(a.value("firstLoginTime", 0), 0) << a;
    const std::string countdown = a.value("countdown", "");
    EXPECT_TRUE(countdown.rfind("168h", 0) == 0 || countdown.rfind("167h59m", 0) == 0) << a;

    // Three wins and a hint: day 0's win, level and hint tasks are claimable.
    const engine::Json w = newbie(r, day0)["window"];
    ASSERT_TRUE(w.is_object()) << newbie(r, day0);
    EXPECT_EQ(w["selectedDay"], 0);
    EXPECT_EQ(w["tasks"][0]["text"], "Win levels (3/3)");
    EXPECT_EQ(w["tasks"][0]["status"], 1);
    EXPECT_EQ(w["tasks"][1]["text"], "Reach level 3 (3/3)");
    EXPECT_EQ(w["tasks"][1]["status"], 1);
    EXPECT_EQ(w["tasks"][3]["text"], "Use hints (1/1)");
    EXPECT_EQ(w["tasks"][3]["status"], 1);
    EXPECT_EQ(w["progress"], "0/100");

    // The claim adds its points at once; status 2 only once the popup has closed.
    const engine::Json p = newbie(r, popupOpen);
    EXPECT_TRUE(p["popup"].is_object()) << p;
    EXPECT_EQ(p["progress"], 4);
    EXPECT_EQ(p["window"]["tasks"][0]["status"], 1);
    const engine::Json c = newbie(r, claimed);
    EXPECT_TRUE(c["popup"].is_null()) << c;
    EXPECT_EQ(c["window"]["tasks"][0]["status"], 2);
    EXPECT_EQ(c["window"]["tasks"][0]["caption"], "Done");
    EXPECT_EQ(c["window"]["progress"], "4/100");

    // Day 3 selected, days 4 to 6 grey.
    EXPECT_EQ(newbie(r, entryDay3)["day"], 3);
    const engine::Json d3 = newbie(r, day3)["window"];
    ASSERT_TRUE(d3.is_object());
    EXPECT_EQ(d3["selectedDay"], 3);
    for (int day = 0; day < 7; ++day) {
        EXPECT_EQ(d3["tabs"][day]["grey"], day > 3) << day;
        EXPECT_EQ(d3["tabs"][day]["selected"], day == 3) << day;
    }

    // 111 points claimed; the withdrawal shows its toast once and ends the countdown.
    EXPECT_EQ(newbie(r, full)["progress"], 111) << newbie(r, full);
    EXPECT_EQ(GameRun::text(r.answer(toast), "Toast/Bar/Text"),
              "Withdrawal requested. Your cash is on its way!");
    const engine::Json e = newbie(r, ended);
    EXPECT_EQ(e["withdrawn"], true);
    EXPECT_EQ(e["countdownStopped"], true);
    EXPECT_FALSE(GameRun::visible(r.answer(afterEnd), "NewbieWithdrawEntry"));
    EXPECT_EQ(r.log.find("custom_click_newbwithdraw_task_day_01") != std::string::npos, true);
}

TEST_F(NewbieEndToEnd, AfterSevenDaysTheEntryIsGone) {
    Script s;
    s.playThreeLevels();
    const int before = s.add("dump");
    s.add("clock +7d");
    s.add("frames 3");
    const int after = s.add("dump");
    const int state = s.add("newbie");
    const GameRun r = run(s);
    EXPECT_TRUE(GameRun::visible(r.answer(before), "NewbieWithdrawEntry"));
    EXPECT_FALSE(GameRun::visible(r.answer(after), "NewbieWithdrawEntry"));
    EXPECT_EQ(newbie(r, state)["countdownStopped"], true);
}

}  // namespace
}  // namespace lumo::test
