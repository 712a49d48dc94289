// The treasure box: the regular box by video, the newbie box without, refusing, and what each
// grants through the reward popup.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioBackend.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "game/ui/SoundManager.h"
#include "rewards/RewardWindowFixture.h"
#include "sdk/base/LumoGameArchive.h"
#include "sdk/base/RewardVideoRequest.h"
#include "sdk/common/LanguageController.h"
#include "sdk/rewards/BoxReward.h"
#include "sdk/rewards/BoxRewardController.h"
#include "sdk/rewards/CommonReward.h"
#include "sdk/rewards/LumoController.h"
#include "sdk/rewards/LumoGameUtils.h"
#include "sdk/rewards/PendingReward.h"

namespace lumo::test {
namespace {

// Runs the box from opening to payout against a recording host and a loopback reward server. A
// test overrides the level being played, opens the box through BoxRewardController::OnShow, whose
// flag picks the newbie or the regular box, and presses its buttons. The test itself answers the
// video with answerVideo, while server replies need frames and real time to arrive. So a check
// that something happened waits with until, and a check that nothing happened calls settleRequests
// first. SetUp starts from a newbie with a zero balance, and statuses collects the codes passed to
// the balance callback.
class BoxRewardTest : public RewardWindowFixture {
  protected:
    void SetUp() override {
        RewardWindowFixture::SetUp();
        LanguageController::Unload();
        LumoGameArchive::SetIsNewbie(true);
        BoxRewardController::SetBalanceUpdatedCallback([this](int s) { statuses.push_back(s); });
        LumoGameUtils::CashBalance(0);
    }
    void TearDown() override {
        // The callback captures this test object, so it must be gone before the object is; a later
        // call would write to a destroyed vector.
        BoxRewardController::SetBalanceUpdatedCallback(nullptr);
        LumoGameUtils::SetLevelPlayingOverride(std::nullopt);
        LanguageController::Unload();
        RewardWindowFixture::TearDown();
    }
    // The lookup gives null until the popup has first been made, so that is tested before
    // activeSelf.
    bool popupShown() const {
        return window("CommonReward") && window("CommonReward")->activeSelf();
    }
    std::vector<int> statuses;
};

TEST_F(BoxRewardTest, ARegularBoxRefusedAfter3sGrantsNothingAndReportsStatus2) {
    LumoGameUtils::SetLevelPlayingOverride(6);
    BoxRewardController::OnShow(false);
    frames(1);
    EXPECT_TRUE(visible("BoxReward", "main/OnAccept/videoIcon"));
    EXPECT_EQ(element("BoxReward", "main/OnAccept/textOpen")->rect().position,
              (engine::Vec2{50, 4}));
    EXPECT_EQ(text("BoxReward", "main/OnAccept/textOpen"), "Open");
    EXPECT_EQ(text("BoxReward", "main/shortTip"), LumoGameUtils::GetShortTip());
    EXPECT_EQ(text("BoxReward", "main/shortTip"), "$100 short to withdraw $100");
    EXPECT_FALSE(visible("BoxReward", "main/refuseBtn"));
    // One frame in, the refuse button was still hidden; 3.05 seconds more puts the clock just past
    // its three second delay.
    seconds(3.05);
    ASSERT_TRUE(visible("BoxReward", "main/refuseBtn"));
    press("BoxReward", "main/refuseBtn");
    EXPECT_EQ(statuses, std::vector<int>{2});
    EXPECT_FALSE(window("BoxReward")->activeSelf());
    // Gives a wrongly sent request time to reach the server; without it the empty list would prove
    // nothing.
    settleRequests();
    EXPECT_TRUE(server.seen().empty());
}

// The box sounds its opening through the game's sound manager, so it follows the player's
// sound-effects switch; without a sound manager (no game scene) it opens silently.
TEST_F(BoxRewardTest, TheBoxSoundsItsOpeningWhileSoundEffectsAreOn) {
    auto& played = dynamic_cast<engine::SilentAudio&>(engine().audio().backend()).sounds;
    LumoGameUtils::SetLevelPlayingOverride(6);
    BoxRewardController::OnShow(false);
    frames(1);
    EXPECT_TRUE(std::find(played.begin(), played.end(), "box_reward") == played.end());
    SoundManager* sounds = engine().sceneRoot().addChild("Sound")->addComponent<SoundManager>();
    frames(1);
    for (bool on : {true, false}) {
        sounds->SetSoundEffectsOn(on);
        played.clear();
        window("BoxReward")->setActive(false);
        BoxRewardController::OnShow(false);
        frames(1);
        EXPECT_EQ(std::count(played.begin(), played.end(), "box_reward"), on ? 1 : 0) << on;
    }
}

TEST_F(BoxRewardTest, ARegularBoxAsksTheLevelRewardAfterTheVideoAndOffersTheDouble) {
    LumoGameArchive::SetIsNewbie(false);
    LumoGameUtils::SetLevelPlayingOverride(6);
    const int tasks = videosWatchedTask();
    BoxRewardController::OnShow(false);
    press("BoxReward", "main/OnAccept");
    press("BoxReward", "main/OnAccept");  // opening already: nothing more
    // The box stays up, taking every tap, while its video and the server's answer are awaited.
    EXPECT_TRUE(window("BoxReward")->activeSelf());
    EXPECT_EQ(hostLines(R"(gameShowRewardVideoAd","args":["{\"channel\":\"box_reward\"}")"), 1);
    answerVideo(1, "box_reward");
    answerVideo(1, "box_reward");  // a repeated answer grants nothing more
    ASSERT_TRUE(until([&] { return popupShown(); }));
    EXPECT_FALSE(window("BoxReward")->activeSelf());
    EXPECT_EQ(RewardWindow::OpenWindowNames(), std::vector<std::string>{"CommonReward"});
    settleRequests();
    const auto levels =
        requestsTo("sandbox_games/level_challenge/unity.lumo.level_challenge.tandor/rewards");
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(valueOf(decodePairs(levels[0].body), "progress_index"), "5");
    EXPECT_TRUE(CommonReward::instance->IsDouble());
    EXPECT_EQ(CommonReward::instance->CashAmountZED(), 1000);
    EXPECT_EQ(LumoGameUtils::CashBalance(), 1001000);
    EXPECT_EQ(videosWatchedTask(), tasks + 1);
}

// A double tap on Open (the taps in one frame, or a few frames apart) pays the box once, and the
// button of the page below (the complete popup's hint button, which asks a video of its own)
// gets nothing.
TEST_F(BoxRewardTest, ADoubleTapOnOpenPaysTheBoxAndNothingBelowIt) {
    LumoGameArchive::SetIsNewbie(false);
    LumoGameUtils::SetLevelPlayingOverride(6);
    int belowClicks = 0;
    RewardVideoRequest belowVideo;
    engine::GameObject* below = engine().sceneRoot().addChild("Below");
    below->rect().setSize({1080, 1920});
    below->addComponent<engine::Image>();
    below->addComponent<engine::Button>([&] {
        ++belowClicks;
        belowVideo = LumoSystem::instance->GameShowRewardVideoAd("custom_freetips_ad_reward", {});
    });
    auto tap = [this](engine::Vec2 at) {
        engine().input().injectPointer(engine::PointerPhase::Down, 0, at);
        engine().input().injectPointer(engine::PointerPhase::Up, 0, at);
    };
    for (const int framesApart : {0, 1, 12}) {
        SCOPED_TRACE(framesApart);
        const size_t rewardsBefore =
            requestsTo("sandbox_games/level_challenge/unity.lumo.level_challenge.tandor/rewards")
                .size();
        BoxRewardController::OnShow(false);
        seconds(0.5);
        const engine::Vec2 open = element("BoxReward", "main/OnAccept")->worldRect().center();
        tap(open);
        if (framesApart > 0) frames(framesApart);
        tap(open);
        frames(2);
        EXPECT_EQ(belowClicks, 0);
        EXPECT_EQ(hostLines("custom_freetips_ad_reward"), 0);
        answerVideo(1, "box_reward");
        answerVideo(1, "box_reward");
        ASSERT_TRUE(until([&] { return popupShown(); }));
        settleRequests();
        EXPECT_EQ(
            requestsTo("sandbox_games/level_challenge/unity.lumo.level_challenge.tandor/rewards")
                    .size() -
                rewardsBefore,
            1u);
        CommonReward::instance->OnClose();
        frames(1);
    }
    // Nothing covers the page now: its button works.
    tap({0, 0});
    frames(1);
    EXPECT_EQ(belowClicks, 1);
}

TEST_F(BoxRewardTest, AVideoNotWatchedLosesTheBox) {
    LumoGameArchive::SetIsNewbie(false);
    LumoGameUtils::SetLevelPlayingOverride(3);
    const int tasks = videosWatchedTask();
    BoxRewardController::OnShow(false);
    press("BoxReward", "main/OnAccept");
    answerVideo(0, "box_reward");
    answerVideo(1, "box_reward");  // too late: the first answer decided
    settleRequests();
    EXPECT_TRUE(server.seen().empty());
    EXPECT_FALSE(window("BoxReward")->activeSelf());
    EXPECT_EQ(videosWatchedTask(), tasks);
}

// Refusing a box, or a video that failed, ends it: nothing stays pending. A box still shown
// stays pending.
TEST_F(BoxRewardTest, ABoxStaysPendingUntilRefusedOrItsVideoFails) {
    using Kind = PendingReward::Kind;
    LumoGameArchive::SetIsNewbie(false);
    PendingReward::Store(Kind::Box, 6);
    BoxRewardController::OnShow(false, 6);
    seconds(3.05);
    EXPECT_TRUE(PendingReward::Has(Kind::Box, 6));
    press("BoxReward", "main/refuseBtn");
    EXPECT_FALSE(PendingReward::Has(Kind::Box, 6));

    PendingReward::Store(Kind::Box, 9);
    BoxRewardController::OnShow(false, 9);
    press("BoxReward", "main/OnAccept");
    EXPECT_TRUE(PendingReward::Has(Kind::Box, 9));  // the video is playing
    answerVideo(0, "box_reward");
    EXPECT_FALSE(PendingReward::Has(Kind::Box, 9));
    settleRequests();
    EXPECT_TRUE(server.seen().empty());
}

// The video was watched, then the process ended before the server answered: the next start
// asks for the reward without another video, and counts the video once.
TEST_F(BoxRewardTest, ABoxWhoseVideoWasWatchedIsCreditedAtTheNextStartWithoutAnotherVideo) {
    using Kind = PendingReward::Kind;
    LumoGameArchive::SetIsNewbie(false);
    const int tasks = videosWatchedTask();
    server.answer(503, "busy");
    PendingReward::Store(Kind::Box, 6);
    BoxRewardController::OnShow(false, 6);
    press("BoxReward", "main/OnAccept");
    answerVideo(1, "box_reward");
    ASSERT_TRUE(until([&] { return server.seen().size() == 1; }));
    settleRequests();
    EXPECT_FALSE(PendingReward::Has(Kind::Box, 6));
    EXPECT_TRUE(PendingReward::Has(Kind::BoxReward, 6));
    EXPECT_FALSE(popupShown());
    EXPECT_EQ(videosWatchedTask(), tasks + 1);

    server.answer(200, R"({"reward_amount":1000,"cash_balance":1001000})");
    LumoController::ResumePendingRewards();
    ASSERT_TRUE(until([&] { return popupShown(); }));
    const auto levels =
        requestsTo("sandbox_games/level_challenge/unity.lumo.level_challenge.tandor/rewards");
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(valueOf(decodePairs(levels[1].body), "progress_index"), "5");
    EXPECT_EQ(hostLines("gameShowRewardVideoAd"), 1);
    EXPECT_FALSE(PendingReward::Has(Kind::BoxReward, 6));
    EXPECT_EQ(videosWatchedTask(), tasks + 1);
    EXPECT_EQ(LumoGameUtils::CashBalance(), 1001000);
}

TEST_F(BoxRewardTest, TheNewbieBoxOpensWithoutVideoOnceAndGrantsWithoutDouble) {
    LumoGameUtils::SetLevelPlayingOverride(0);
    BoxRewardController::OnShow(true);
    frames(1);
    EXPECT_FALSE(visible("BoxReward", "main/OnAccept/videoIcon"));
    EXPECT_EQ(element("BoxReward", "main/OnAccept/textOpen")->rect().position,
              (engine::Vec2{0, 4}));
    seconds(4.0);
    EXPECT_FALSE(visible("BoxReward", "main/refuseBtn"));
    press("BoxReward", "main/OnAccept");
    EXPECT_EQ(hostLines("gameShowRewardVideoAd"), 0);
    ASSERT_TRUE(until([&] { return popupShown(); }));
    EXPECT_FALSE(CommonReward::instance->IsDouble());
    EXPECT_FALSE(LumoGameArchive::GetIsNewbie());
    EXPECT_EQ(LumoGameUtils::CashBalance(), 1001000);
    EXPECT_EQ(
        requestsTo("sandbox_games/unity.lumo.level_challenge.tandor/receive_special_newb_reward")
            .size(),
        1u);
}

// No answer is no refusal: the newbie box stays earned and pending for the next launch.
TEST_F(BoxRewardTest, AFailedNewbieRequestKeepsTheNewbieBoxPendingAndShowsNothing) {
    useDeployment("http://127.0.0.1:1");
    LumoGameUtils::SetLevelPlayingOverride(0);
    PendingReward::Store(PendingReward::Kind::NewbieBox, 0);
    BoxRewardController::OnShow(true);
    press("BoxReward", "main/OnAccept");
    ASSERT_TRUE(until([&] { return engine::logContains("newbie_box 0 stays pending"); }));
    settleRequests();
    EXPECT_TRUE(LumoGameArchive::GetIsNewbie());
    EXPECT_TRUE(PendingReward::Has(PendingReward::Kind::NewbieBox, 0));
    EXPECT_FALSE(window("CommonReward"));
    EXPECT_EQ(LumoGameUtils::CashBalance(), 0);
    EXPECT_TRUE(LumoGameArchive::GetIsNewbie());
}

// A failure is not an answer: nothing shows, the balance stays, and the newbie box is over only
// when the server credited or refused it (a fault of the server leaves it offered).
TEST_F(BoxRewardTest, UntrustedAnswersOpenNoPopupAndLeaveTheBalance) {
    struct Case {
        int status;
        const char* body;
        bool popup;
        int balance;
        bool stillNewbie;
    };
    // A 401 refuses the credentials, not the reward: the box stays offered, as for a 500.
    const Case cases[] = {
        {200, R"({"reward_amount":-500,"cash_balance":77})", false, 77, false},
        {200, R"({"reward_amount":99999999999,"cash_balance":77})", false, 77, false},
        {200, R"({"cash_balance":77})", false, 77, false},  // absent reward: nothing to show
        {200, R"({"reward_amount":300})", true, 5, false},  // an absent balance is not 0
        {200, R"({"reward_amount":300,"cash_balance":-4})", true, 5, false},
        {200, R"(not json)", false, 5, true},
        {401, R"({"error":"token expired","reward_amount":300,"cash_balance":0})", false, 5, true},
        {500, R"({"error":"internal","reward_amount":300,"cash_balance":0})", false, 5, true},
        {200, R"({"error":"already received","reward_amount":300,"cash_balance":0})", false, 5,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.status << " " << c.body);
        LumoGameArchive::SetIsNewbie(true);
        LumoGameUtils::CashBalance(5);
        LumoGameUtils::SetLevelPlayingOverride(0);
        server.answer(c.status, c.body);
        const size_t before = server.seen().size();
        engine::clearCapturedLog();
        BoxRewardController::OnShow(true);
        press("BoxReward", "main/OnAccept");
        ASSERT_TRUE(until([&] {
            return server.seen().size() > before &&
                   (!LumoGameArchive::GetIsNewbie() || engine::logContains("stays pending"));
        }));
        settleRequests();
        EXPECT_EQ(popupShown(), c.popup);
        EXPECT_EQ(LumoGameUtils::CashBalance(), c.balance);
        EXPECT_EQ(LumoGameArchive::GetIsNewbie(), c.stillNewbie);
        if (CommonReward::instance) CommonReward::instance->OnClose();
    }
}

}  // namespace
}  // namespace lumo::test
