// Every rewarded video pays at most once: the host repeating its answer, answering for another
// channel, or answering after the window that asked closed pays nothing more.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/lumo/LumoRewardStartup.h"
#include "rewards/RewardWindowFixture.h"
#include "sdk/base/LumoArchiveController.h"
#include "sdk/rewards/CommonReward.h"
#include "sdk/rewards/WalletDialog.h"

namespace lumo::test {
namespace {

class RewardVideos : public RewardWindowFixture {
  protected:
    WalletDialog& OpenWallet() {
        if (!WalletDialog::instance) RewardWindow::Instantiate(engine(), "WalletCanvas");
        WalletDialog::instance->Show(true, true, true);
        frames(1);
        return *WalletDialog::instance;
    }
    void Speed() { press("WalletCanvas", "main/speedBtn/SpeedWithdraw"); }
};

struct SpeedCase {
    const char* name;
    std::function<void()> play;
    size_t credits;  // speed-up credits sent, and speed-ups used
};

TEST_F(RewardVideos, AWalletSpeedUpIsPaidOncePerWatchedVideo) {
    const SpeedCase cases[] = {
        {"answered twice",
         [this] {
             Speed();
             answerVideo(1, "video_speed_withdraw");
             answerVideo(1, "video_speed_withdraw");
         },
         1},
        {"pressed twice while the video plays",
         [this] {
             Speed();
             Speed();
             answerVideo(1, "video_speed_withdraw");
             answerVideo(1, "video_speed_withdraw");
         },
         1},
        {"answered for another channel",
         [this] {
             Speed();
             answerVideo(1, "box_reward");
             answerVideo(1, "common-reward");
         },
         0},
        {"failed, then a success for the same video",
         [this] {
             Speed();
             answerVideo(0, "video_speed_withdraw");
             answerVideo(1, "video_speed_withdraw");
         },
         0},
        {"answered after the wallet closed",
         [this] {
             Speed();
             WalletDialog::instance->Hide();
             answerVideo(1, "video_speed_withdraw");
         },
         0},
        {"answered with no request", [this] { answerVideo(1, "video_speed_withdraw"); }, 0},
    };
    for (const SpeedCase& c : cases) {
        SCOPED_TRACE(c.name);
        OpenWallet();
        const size_t creditsBefore = credits().size();
        const int usedBefore = LumoArchiveController::GetSpeedTimes();
        const int tasksBefore = videosWatchedTask();
        c.play();
        settleRequests();
        EXPECT_EQ(credits().size() - creditsBefore, c.credits);
        EXPECT_EQ(LumoArchiveController::GetSpeedTimes() - usedBefore, static_cast<int>(c.credits));
        EXPECT_EQ(videosWatchedTask() - tasksBefore, static_cast<int>(c.credits));
        if (WalletDialog::instance) WalletDialog::instance->Hide();
    }
}

// The doubling of the reward popup: a repeated answer credits once; one after the popup closed
// credits nothing.
TEST_F(RewardVideos, TheDoublingIsCreditedOnceAndNeverAfterThePopupClosed) {
    CommonRewardController::OnShow(500, true, false);
    frames(30);
    press("CommonReward", "main/OnObtain");
    answerVideo(1, "common-reward");
    answerVideo(1, "common-reward");
    settleRequests();
    EXPECT_EQ(credits(), std::vector<int>{500});

    CommonRewardController::OnShow(700, true, false);
    frames(30);
    press("CommonReward", "main/OnObtain");
    CommonReward::instance->OnClose();
    answerVideo(1, "common-reward");
    settleRequests();
    EXPECT_EQ(credits(), std::vector<int>{500});
}

// A second reward window from the host while the popup of the first is open (its video playing)
// waits for it: the first is doubled as watched, then the second opens.
TEST_F(RewardVideos, AHostRewardWindowWaitsForTheOpenPopupInsteadOfReplacingIt) {
    LumoRewardStartup::BeforeInitialize();
    auto window = [](int amount) {
        LumoSystem::instance->NativeShowRewardWindow(R"({"rewardCashAmount":)" +
                                                     std::to_string(amount) + "}");
    };
    window(500);
    frames(30);
    press("CommonReward", "main/OnObtain");
    window(700);
    EXPECT_EQ(CommonReward::instance->CashAmountZED(), 500);
    answerVideo(1, "common-reward");
    settleRequests();
    EXPECT_EQ(credits(), std::vector<int>{500});
    seconds(2.1);  // the doubled popup closes; the waiting one opens
    ASSERT_TRUE(CommonReward::instance->IsShown());
    EXPECT_EQ(CommonReward::instance->CashAmountZED(), 700);
    press("CommonReward", "main/OnObtain");
    answerVideo(1, "common-reward");
    answerVideo(1, "common-reward");
    settleRequests();
    EXPECT_EQ(credits(), (std::vector<int>{500, 700}));
    CommonRewardController::SetBalanceUpdatedCallback(nullptr);
}

}  // namespace
}  // namespace lumo::test
