/*
 * Turns the level flow's events into host calls, pending records, reward requests and popups. A
 * win passes from OnLevelCompleted, which stores it, to OnLevelWin, which swaps it for the rewards
 * it earned and then requests the level reward or opens a box. ResumePendingRewards sends an
 * earlier launch's records through the same functions, so live and resumed rewards share one path.
 * Rewards are tracked by PendingReward and flags by LumoGameArchive; the one value kept here is
 * the time of the last interstitial request, which the ad gate reads and sets.
 */
#include "sdk/rewards/LumoController.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/formats/JsonReaders.h"
#include "engine/tween/TweenManager.h"
#include "sdk/api/LumoAppApi.h"
#include "sdk/base/LumoAppEnvironment.h"
#include "sdk/base/LumoAppInteraction.h"
#include "sdk/base/LumoGameArchive.h"
#include "sdk/base/RemoteConfigController.h"
#include "sdk/rewards/BoxReward.h"
#include "sdk/rewards/BoxRewardController.h"
#include "sdk/rewards/CommonRewardController.h"
#include "sdk/rewards/PendingCredit.h"
#include "sdk/rewards/PendingReward.h"
#include "sdk/rewards/PlayerActivity.h"

namespace lumo {
namespace {

// Handed out by reference, so the ad gate and ClearLastInterDateTime work on the same value. It
// lives in memory alone and is empty again at each process start.
std::optional<LumoGameUtils::DateTime>& lastInterDateTime() {
    static std::optional<LumoGameUtils::DateTime> last;
    return last;
}

// Runs `action` once, one second later, on the animation clock. The wait belongs to no object:
// a win sequence outlives the level it was won in.
void afterOneSecond(std::function<void()> action) {
    engine::Engine* e = engine::Engine::current();
    // With no engine running the action is dropped, not run at once. A box dropped this way still
    // has the pending record that OnLevelWin stored.
    if (!e) return;
    e->tweens().delay(nullptr, 1.0f)->onComplete(std::move(action));
}

// For the newbie box the callers pass level 0, the same id under which its pending record is
// stored.
void openBox(bool isNewbGuide, int level) {
    engine::log().info("OnLevelWin: box reward{}", isNewbGuide ? " (newbie guide)" : "");
    BoxRewardController::OnShow(isNewbGuide, level);
}

// Outside fake mode, a newbie winning the guide level (playing level 0) earns the newbie box.
bool newbieBoxDue(int level) {
    return !LumoAppEnvironment::isFake && LumoGameArchive::GetIsNewbie() && level == 0;
}

void openRewardPopup(int zed) {
    engine::log().info("OnLevelWin: reward popup for {} ZED", zed);
    CommonRewardController::OnShow(zed, true, false);
}

}  // namespace

void LumoController::OnLevelEnter() {
    const int level = LumoGameUtils::GetLevelPlaying();
    engine::log().info("OnLevelEnter: level {}", level);
    LumoAppInteraction::GameEnterLevel(level);
}

void LumoController::OnLevelExit() {
    const int level = LumoGameUtils::GetLevelPlaying();
    engine::log().info("OnLevelExit: level {}", level);
    LumoAppInteraction::GameExitLevel(level);
}

// The returned level is also the id of the stored record. OnLevelWin has to get this same number,
// or it would try to take a win that was not stored and leave this one pending.
int LumoController::OnLevelCompleted() {
    const int level = LumoGameUtils::GetLevelPlaying();
    PendingReward::Store(PendingReward::Kind::LevelWin, level);
    return level;
}

void LumoController::OnLevelWin() {
    OnLevelWin(LumoGameUtils::GetLevelPlaying());
}

void LumoController::OnLevelWin(int level) {
    using Kind = PendingReward::Kind;
    engine::log().info("OnLevelWin: level {}", level);
    // All decisions are made before the transaction, because its callback sets the rating flags
    // these lines read. Computed afterwards, rate20 and rate10 would be false and the rating page
    // would not open.
    const bool newbieBox = newbieBoxDue(level);
    const bool rate20 = level == 20 && !LumoGameArchive::GetRate20();
    const bool rate10 = !rate20 && level == 10 && !LumoGameArchive::GetRate10();
    const bool paid = level != 0 && !LumoAppEnvironment::isFake;
    // Every third level pays a box instead of a level reward, not both: level 12 stores a Box
    // record, level 13 a LevelReward record. Level 0 is excluded by `paid`, although 0 % 3 is 0.
    const bool box = paid && level % 3 == 0;
    std::vector<PendingReward::Record> due;
    if (newbieBox) due.push_back({Kind::NewbieBox, 0});
    if (paid) due.push_back({box ? Kind::Box : Kind::LevelReward, level});
    // The win is taken and what it earned is pending in one step: a quit on either side of it
    // neither repeats the counts nor loses the reward.
    PendingReward::Update({{Kind::LevelWin, level}}, due, [&] {
        // The guide level does not count as a win for the player's activity.
        if (level != 0) PlayerActivity::LevelWon(level);
        if (rate20) LumoGameArchive::SetRate20(true);
        if (rate10) LumoGameArchive::SetRate10(true);
    });
    // Host calls and windows come after the transaction, so a quit during any of them finds the
    // rewards already recorded as pending.
    LumoAppInteraction::GameCompleteLevel(level);
    if (newbieBox) openBox(true, 0);
    if (level == 0) return;
    // This stands before the `paid` test, so the rating page is also asked for in fake mode.
    if (rate20 || rate10) LumoAppInteraction::OpenAppPage(APP_PAGE_TYPE::RATE_APP);
    if (!paid) return;
    // The box pays the level won, whatever is being played when it opens.
    if (box) {
        // The level is captured by value, since the action runs after this function has returned.
        afterOneSecond([level] { openBox(false, level); });
        return;
    }
    RequestLevelReward(level);
}

void LumoController::RequestLevelReward(int level) {
    // The request carries level - 1 while the pending record keeps the level itself: winning level
    // 10 asks for 9 and settles record 10. Both the live win and the resumed one come through
    // here, so the two numbers stay in step.
    LumoAppApi::obtainLevelReward(level - 1, [level](const ApiResponse& response) {
        // Settled with the whole response, success or failure, before the popup is considered. The
        // record therefore does not depend on the player seeing the popup.
        PendingReward::Settle(PendingReward::Kind::LevelReward, level, response);
        OnLevelRewardResponse(response);
    });
}

// Only reads the records and takes none of them. Read before the first level of this launch is
// completed, the lists cannot contain this launch's wins.
LumoController::EarlierRewards LumoController::ReadPendingRewards() {
    using Kind = PendingReward::Kind;
    EarlierRewards earlier;
    earlier.wins = PendingReward::Ids(Kind::LevelWin);
    earlier.levelRewards = PendingReward::Ids(Kind::LevelReward);
    earlier.boxRewards = PendingReward::Ids(Kind::BoxReward);
    earlier.boxes = PendingReward::Ids(Kind::Box);
    earlier.newbieBox = PendingReward::Has(Kind::NewbieBox, 0);
    return earlier;
}

void LumoController::ResumePendingRewards() {
    ResumePendingRewards(ReadPendingRewards());
}

void LumoController::ResumePendingRewards(const EarlierRewards& earlier) {
    using Kind = PendingReward::Kind;
    // What is still pending now, before the wins below store records of their own (already
    // under way).
    auto still = [](Kind kind, const std::vector<int>& ids) {
        // Keeps the order of `ids` and drops those settled or cleared since the snapshot was read.
        std::vector<int> out;
        for (int id : ids)
            if (PendingReward::Has(kind, id)) out.push_back(id);
        return out;
    };
    const auto wins = still(Kind::LevelWin, earlier.wins);
    const auto levelRewards = still(Kind::LevelReward, earlier.levelRewards);
    const auto boxRewards = still(Kind::BoxReward, earlier.boxRewards);
    const auto boxes = still(Kind::Box, earlier.boxes);
    const bool newbieBox = earlier.newbieBox && PendingReward::Has(Kind::NewbieBox, 0);
    // Each win runs the full win sequence and may start a request or a box of its own. A resumed
    // win of level 9 stores a Box record for 9 and opens that box a second later; `boxes` was
    // filtered before, so the box is not opened again below.
    for (int level : wins) {
        engine::log().info("pending: the win of level {} runs now", level);
        OnLevelWin(level);
    }
    // The reward records are left untouched here and can be taken up by a launch outside fake
    // mode.
    if (LumoAppEnvironment::isFake) return;
    // Credits whose answer an earlier launch never saw: the balance tells whether they landed.
    PendingCredit::ResolveAll();
    for (int level : levelRewards) {
        engine::log().info("pending: the level reward of level {} is asked for again", level);
        RequestLevelReward(level);
    }
    for (int level : boxRewards) {
        engine::log().info("pending: the box reward of level {} is asked for again", level);
        BoxReward::RequestLevelReward(level);
    }
    if (newbieBox && !LumoGameArchive::GetIsNewbie()) {
        // Settled by an earlier launch that did not get to clear it.
        PendingReward::Clear(Kind::NewbieBox, 0);
    } else if (newbieBox) {
        engine::log().info("pending: the newbie box is offered again");
        openBox(true, 0);
        return;
    }
    // Only the first box is opened: with 3 and 6 listed in that order, 3 opens now and 6 keeps its
    // record.
    if (!boxes.empty()) {
        engine::log().info("pending: the box of level {} is offered again", boxes.front());
        openBox(false, boxes.front());
    }
}

void LumoController::OnLevelRewardResponse(const ApiResponse& response) {
    std::string why;
    const auto object = response.Success(&why);
    if (!object) {
        engine::log().warn("OnLevelWin: level reward refused: {}", why);
        return;
    }
    const auto amount = engine::json::lenientInt32(*object, "reward_amount");
    if (!amount) {
        engine::log().error("OnLevelWin: level reward: \"reward_amount\" is not a whole amount");
        return;
    }
    // A negative grant is not a reward: nothing is shown for it, as for 0.
    if (*amount <= 0) {
        if (*amount < 0) engine::log().error("OnLevelWin: level reward: negative amount");
        return;
    }
    const int zed = *amount;
    // The amount is copied into the action, because the response is only borrowed for the length
    // of this call.
    afterOneSecond([zed] { openRewardPopup(zed); });
}

void LumoController::GameShowInterstitialAd(const std::string& channel) {
    const int level = LumoGameUtils::GetLevelPlaying();
    // The limit level itself is still free of ads: with a limit of 5, level 5 returns here and
    // level 6 goes on to the interval test.
    if (level <= RemoteConfigController::remote_game_interstitial_until_level.load()) return;
    const auto now = LumoGameUtils::Now();
    auto& last = lastInterDateTime();
    // Whole seconds are compared and equality still blocks: with an interval of 30, a gap of 30.9
    // seconds counts as 30 and is refused, 31 passes. Before the first request there is no time to
    // compare and this test is skipped.
    if (last && LumoGameUtils::GetTimeSpanSub(*last, now) <=
                    RemoteConfigController::remote_interstitial_ad_interval.load())
        return;
    // Set only once both gates have passed, so refused calls do not push the next ad further away.
    last = now;
    LumoAppInteraction::ShowInterstitialAd(channel);
}

void LumoController::GameShowInterstitialAd(AdChannel channel) {
    GameShowInterstitialAd(ToString(channel));
}

void LumoController::GameToggleBanner(int status, const std::string& channel) {
    // A forbidden banner is turned into status 0 instead of an early return, so one already on
    // screen is hidden when the remote switch goes off.
    const bool allowed = RemoteConfigController::remote_unity_show_banner.load() != 0;
    LumoAppInteraction::ToggleBanner(allowed ? status : 0, channel);
}

void LumoController::GameToggleMrec(int status, const std::string& channel) {
    if (RemoteConfigController::remote_show_mrec.load() == 0) return;
    LumoAppInteraction::ToggleMrec(status, channel);
}

void LumoController::GameToggleLuckyBag(int status, float rowPercent, float columnPercent) {
    LumoAppInteraction::GameToggleLuckyBag(LumoAppEnvironment::isFake ? 0 : status, rowPercent,
                                           columnPercent);
}

void LumoController::CheckNewbieReward() {
    if (!newbieBoxDue(LumoGameUtils::GetLevelPlaying())) return;
    // Stored before the window opens, so that a quit in between leaves a record for
    // ResumePendingRewards to offer again.
    PendingReward::Store(PendingReward::Kind::NewbieBox, 0);
    openBox(true, 0);
}

std::optional<LumoGameUtils::DateTime> LumoController::LastInterDateTime() {
    return lastInterDateTime();
}

void LumoController::ClearLastInterDateTime() {
    // The next call then skips the interval test, but the level limit still applies.
    lastInterDateTime().reset();
}

}  // namespace lumo
