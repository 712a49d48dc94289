// The pending-reward record: its key scheme, one transaction with what marks a reward taken,
// which server answers settle it, and the win step and level reward resumed at a start.

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/storage/PrefsStore.h"
#include "rewards/HooksFixture.h"
#include "sdk/newbwithdraw/NewbWithdrawLocalPrefsConstants.h"
#include "sdk/newbwithdraw/NewbWithdrawLocalPrefsManager.h"
#include "sdk/rewards/PendingReward.h"

namespace lumo::test {
namespace {

using Kind = PendingReward::Kind;

int taskCount(int task) {
    return NewbWithdrawLocalPrefsManager::GetIntData(
        NewbWithdrawLocalPrefsConstants::TaskCountKey(task), 0);
}

class PendingRewardTest : public HooksFixture {
  protected:
    static size_t popupsShown() { return logCount("OnLevelWin: reward popup for "); }
    size_t levelRequests() const {
        size_t n = 0;
        for (const auto& r : server_.seen())
            n += r.path.find("/sandbox_games/level_challenge/") != std::string::npos;
        return n;
    }
};

TEST_F(PendingRewardTest, RecordsOfAKindAreOneTextOfAscendingIds) {
    PendingReward::Store(Kind::LevelReward, 12);
    PendingReward::Store(Kind::LevelReward, 3);
    PendingReward::Store(Kind::LevelReward, 12);
    PendingReward::Store(Kind::Box, 6);
    EXPECT_EQ(PendingReward::Key(Kind::LevelReward), "PendingReward/level_reward");
    EXPECT_EQ(engine().prefs().getString("PendingReward/level_reward", "?"), "3,12");
    EXPECT_EQ(engine().prefs().getString("PendingReward/box", "?"), "6");
    EXPECT_EQ(PendingReward::Ids(Kind::LevelReward), (std::vector<int>{3, 12}));
    EXPECT_TRUE(PendingReward::Has(Kind::Box, 6));
    EXPECT_FALSE(PendingReward::Has(Kind::BoxReward, 6));
    PendingReward::Clear(Kind::LevelReward, 3);
    PendingReward::Clear(Kind::LevelReward, 99);  // none: nothing changes
    EXPECT_EQ(PendingReward::Ids(Kind::LevelReward), (std::vector<int>{12}));
    PendingReward::Update({{Kind::Box, 6}}, {{Kind::BoxReward, 6}});
    EXPECT_EQ(engine().prefs().getString("PendingReward/box", "?"), "");
    EXPECT_TRUE(PendingReward::Has(Kind::BoxReward, 6));
}

TEST_F(PendingRewardTest, ADamagedRecordTextReadsAsNoRecord) {
    for (const char* text : {"3,x", "-1", "3,,4", "99999999999"}) {
        SCOPED_TRACE(text);
        engine().prefs().setString("PendingReward/box", text);
        EXPECT_TRUE(PendingReward::Ids(Kind::Box).empty());
    }
    EXPECT_GE(logCount("PendingReward/box is damaged"), 4u);
}

// The record and what marks the reward taken are one transaction: a failure inside undoes both.
TEST_F(PendingRewardTest, AnUpdateAndItsAlongsideStandOrFallTogether) {
    EXPECT_FALSE(PendingReward::Update({}, {{Kind::NewbieBox, 0}}, [this] {
        engine().prefs().setInt("IsNewbie", 0);
        throw std::runtime_error("disk full");
    }));
    EXPECT_FALSE(PendingReward::Has(Kind::NewbieBox, 0));
    EXPECT_EQ(engine().prefs().getInt("IsNewbie", 1), 1);
    EXPECT_TRUE(PendingReward::Update({}, {{Kind::NewbieBox, 0}},
                                      [this] { engine().prefs().setInt("IsNewbie", 0); }));
    EXPECT_TRUE(PendingReward::Has(Kind::NewbieBox, 0));
    EXPECT_EQ(engine().prefs().getInt("IsNewbie", 1), 0);
}

// A credit or a refusal ends the record; no answer, a 5xx or an unreadable body leaves it.
TEST_F(PendingRewardTest, OnlyACreditOrARefusalSettlesTheRecord) {
    struct Case {
        int status;
        const char* body;
        bool settled;
    };
    const Case cases[] = {
        {200, R"({"reward_amount":1000})", true},
        {200, R"({"reward_amount":0})", true},  // already paid: nothing more to ask
        {409, R"({"error":"balance_limit"})", true},
        {401, R"({"error":"bad token"})", false},  // the credentials, not the reward
        {403, R"({"error":"forbidden"})", false},
        {200, R"({"error":"refused"})", true},
        {500, R"({"error":"internal"})", false},
        {503, "busy", false},
        {200, "not json", false},
        {0, "", false},
        {200, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        SCOPED_TRACE(c.status);
        PendingReward::Store(Kind::LevelReward, 7);
        int alongside = 0;
        ApiResponse response;
        response.status = c.status;
        response.body = c.body;
        EXPECT_EQ(PendingReward::Settle(Kind::LevelReward, 7, response, [&] { ++alongside; }),
                  c.settled);
        EXPECT_EQ(PendingReward::Has(Kind::LevelReward, 7), !c.settled);
        EXPECT_EQ(alongside, c.settled ? 1 : 0);
    }
}

// The win is pending from the completed board until its step ran; the step runs once, whether
// the page or the next start runs it.
TEST_F(PendingRewardTest, AWinStepRunsOnceWhateverRunsIt) {
    server_.answer(200, R"({"reward_amount":300})");
    playing(4);
    EXPECT_EQ(LumoController::OnLevelCompleted(), 4);
    EXPECT_TRUE(PendingReward::Has(Kind::LevelWin, 4));
    playing(5);  // the next level is already on the board: the win is still level 4's
    LumoController::OnLevelWin(4);
    EXPECT_FALSE(PendingReward::Has(Kind::LevelWin, 4));
    EXPECT_TRUE(PendingReward::Has(Kind::LevelReward, 4));
    awaitRequests(1);
    settle();
    EXPECT_FALSE(PendingReward::Has(Kind::LevelReward, 4));
    LumoController::ResumePendingRewards();
    settle();
    EXPECT_EQ(levelRequests(), 1u);
    EXPECT_EQ(valueOf(decodePairs(server_.seen().at(0).body), "progress_index"), "3");
    EXPECT_EQ(taskCount(0), 1);
    EXPECT_EQ(linesOf("gameCompleteLevel"),
              std::vector<std::string>{R"({"call":"gameCompleteLevel","args":[4]})"});
}

TEST_F(PendingRewardTest, AWinWhoseStepNeverRanRunsItAtTheNextStart) {
    server_.answer(200, R"({"reward_amount":300})");
    playing(2);
    LumoController::OnLevelCompleted();
    // The process ended here. The next start plays something else.
    playing(7);
    LumoController::ResumePendingRewards();
    awaitRequests(1);
    settle();
    seconds(1.05);
    EXPECT_EQ(valueOf(decodePairs(server_.seen().at(0).body), "progress_index"), "1");
    EXPECT_EQ(logCount("OnLevelWin: reward popup for 300 ZED"), 1u);
    EXPECT_EQ(taskCount(0), 1);
    EXPECT_EQ(taskCount(1), 2);
    EXPECT_EQ(linesOf("gameCompleteLevel"),
              std::vector<std::string>{R"({"call":"gameCompleteLevel","args":[2]})"});
    EXPECT_TRUE(PendingReward::Ids(Kind::LevelWin).empty());
    EXPECT_TRUE(PendingReward::Ids(Kind::LevelReward).empty());
}

TEST_F(PendingRewardTest, ALevelRewardWithoutAnAnswerIsAskedForAgainAtTheNextStartOnly) {
    server_.answer(500, R"({"error":"internal"})");
    playing(4);
    LumoController::OnLevelWin();
    awaitRequests(1);
    settle();
    seconds(1.05);
    EXPECT_TRUE(PendingReward::Has(Kind::LevelReward, 4));
    EXPECT_EQ(popupsShown(), 0u);

    server_.answer(200, R"({"reward_amount":300})");
    LumoController::ResumePendingRewards();
    awaitRequests(2);
    settle();
    seconds(1.05);
    EXPECT_EQ(valueOf(decodePairs(server_.seen().at(1).body), "progress_index"), "3");
    EXPECT_FALSE(PendingReward::Has(Kind::LevelReward, 4));
    EXPECT_EQ(popupsShown(), 1u);
    EXPECT_EQ(taskCount(0), 1);  // the win itself is not counted again
    LumoController::ResumePendingRewards();
    settle();
    EXPECT_EQ(levelRequests(), 2u);
}

// Development mode signs in after the game scene started: what is pending waits for the token
// (asked for without one it would be refused and lost).
TEST_F(PendingRewardTest, TheGameScenesTimerResumesThePendingRewardsOnceSignedIn) {
    server_.answer(200, R"({"reward_amount":300})");
    PendingReward::Store(Kind::LevelReward, 4);
    LumoAppEnvironment::token.clear();
    engine::GameObject* object = engine().sceneRoot().addChild("LumoTimer");
    object->addComponent<LumoTimer>();
    seconds(1.0);
    settle();
    EXPECT_EQ(levelRequests(), 0u);
    EXPECT_TRUE(PendingReward::Has(Kind::LevelReward, 4));

    // A win of this launch while the sign-in is awaited is this launch's own: not resumed.
    PendingReward::Store(Kind::LevelWin, 8);
    LumoAppEnvironment::token = "tok/en+1";
    seconds(0.3);
    awaitRequests(1);
    settle();
    EXPECT_EQ(levelRequests(), 1u);
    EXPECT_FALSE(PendingReward::Has(Kind::LevelReward, 4));
    seconds(1.0);
    settle();
    EXPECT_EQ(levelRequests(), 1u);  // resumed once
    EXPECT_TRUE(PendingReward::Has(Kind::LevelWin, 8));
    object->destroy();
    engine().step();
}

TEST_F(PendingRewardTest, FakeModeRunsThePendingWinButKeepsTheRewardsForLater) {
    PendingReward::Store(Kind::LevelWin, 5);
    PendingReward::Store(Kind::LevelReward, 4);
    LumoAppEnvironment::isFake = true;
    LumoController::ResumePendingRewards();
    settle();
    EXPECT_EQ(levelRequests(), 0u);
    EXPECT_FALSE(PendingReward::Has(Kind::LevelWin, 5));
    EXPECT_FALSE(PendingReward::Has(Kind::LevelReward, 5));  // fake mode earns nothing
    EXPECT_TRUE(PendingReward::Has(Kind::LevelReward, 4));
    EXPECT_EQ(linesOf("gameCompleteLevel").size(), 1u);
}

}  // namespace
}  // namespace lumo::test
