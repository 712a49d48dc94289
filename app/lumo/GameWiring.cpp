/*
 * Connects the puzzle to the reward layer: it supplies the text source, the level flow's hooks and
 * a factory for the board's hooks, then has the puzzle scene built with them.
 * BuildWiredPuzzleScene is the entry point and sets the order: texts and level source first, then
 * the timer, then the hooks that refer to it. The hooks read singletons and static fields when
 * they are called, so later changes to the environment or the country take effect without wiring
 * again.
 */
#include "app/lumo/GameWiring.h"

#include <memory>

#include "app/lumo/BoardWiring.h"
#include "engine/core/Log.h"
#include "engine/scene/ObjectRef.h"
#include "game/flow/GameManager.h"
#include "game/ui/Texts.h"
#include "sdk/base/LoadingController.h"
#include "sdk/base/LumoAppEnvironment.h"
#include "sdk/base/LumoAppInteraction.h"
#include "sdk/base/LumoSystem.h"
#include "sdk/base/RewardVideoRequest.h"
#include "sdk/base/ToastController.h"
#include "sdk/common/LanguageController.h"
#include "sdk/rewards/AdChannel.h"
#include "sdk/rewards/LumoController.h"
#include "sdk/rewards/LumoGameUtils.h"
#include "sdk/rewards/LumoTimer.h"

namespace lumo::app {
namespace {

// There is no default case, so a compiler can warn when VideoFor gains a value. The return after
// the switch treats a value outside the enumerators as a hint.
AdChannel ChannelOf(VideoFor what) {
    switch (what) {
        case VideoFor::Hint:
            return AdChannel::custom_hint_ad_reward;
        case VideoFor::FreeTips:
            return AdChannel::custom_freetips_ad_reward;
        case VideoFor::Unlock:
            return AdChannel::custom_unlock_ad_reward;
    }
    return AdChannel::custom_hint_ad_reward;
}

// A video asked for through the host bridge; the handle withdraws its request.
PendingVideo AskForVideo(VideoFor what, std::function<void(bool)> done) {
    // With no LumoSystem the result is an empty PendingVideo and `done` is never called, so a
    // caller must not wait for an answer in that case.
    LumoSystem* system = LumoSystem::instance;
    if (!system) {
        // The free tips of the popups ask quietly; the hint and the unlock say why nothing came.
        if (what == VideoFor::Hint) engine::log().warn("hint: no LumoSystem to ask for a video");
        if (what == VideoFor::Unlock)
            engine::log().warn("unlock: no LumoSystem to ask for a video");
        return {};
    }
    // The request is shared because two closures need it, one to ask whether it is open and one to
    // cancel it; it lives as long as either does. Only a result of exactly 1 counts as success.
    auto request = std::make_shared<RewardVideoRequest>(system->GameShowRewardVideoAd(
        ToString(ChannelOf(what)),
        [done = std::move(done)](int isSuccess, const std::string&) { done(isSuccess == 1); }));
    return PendingVideo([request] { return request->IsOpen(); }, [request] { request->Cancel(); });
}

}  // namespace

// The explicit return type hands back the static country string itself; without it the lambda
// would return a copy.
void UseLanguageTables() {
    Texts::SetSource([](int number) { return LanguageController::GetString(number); },
                     []() -> const std::string& { return LumoAppEnvironment::country; });
}

FlowHooks MakeFlowHooks(LumoTimer* timer) {
    FlowHooks hooks;
    engine::Ref<LumoTimer> clock(timer);
    hooks.levelPlaying = [] { return LumoGameUtils::GetLevelPlaying(); };
    hooks.isFirstLaunch = [] { return LoadingController::isFirstLogin; };
    hooks.isDebugEnvironment = [] { return LumoAppEnvironment::environment == "debug"; };
    // A missing timer gives 0 seconds, as if the player had acted just now.
    hooks.secondsSinceLastAction = [clock] {
        const LumoTimer* t = clock.get();
        return t ? LumoGameUtils::GetTimeSpanSub(t->GetLastOptTime(), LumoGameUtils::Now()) : 0;
    };
    hooks.levelTimerStarted = [clock] {
        if (LumoTimer* t = clock.get()) t->StartGame();
    };
    hooks.levelEntered = [] { LumoController::OnLevelEnter(); };
    // Unlike the hooks around it, this one passes the reward layer's answer back to the level
    // flow.
    hooks.levelCompleted = [] { return LumoController::OnLevelCompleted(); };
    hooks.levelWon = [](int level) { LumoController::OnLevelWin(level); };
    hooks.levelExited = [] { LumoController::OnLevelExit(); };
    hooks.playerActed = [clock] {
        if (LumoTimer* t = clock.get()) t->GameOpt();
    };
    hooks.nextLevelInterstitial = [] {
        LumoController::GameShowInterstitialAd(AdChannel::click_nextbtn_ad_playcount);
    };
    hooks.rewardedVideo = AskForVideo;
    hooks.analyticsEvent = [](const std::string& eventName) {
        LumoAppInteraction::GameLogEvent(eventName, "");
    };
    hooks.toast = [](const std::string& text) { ToastController::OnShow(text); };
    return hooks;
}

// Hooks already set in `options` are overwritten; its other fields pass through. While no
// GameManager exists, the level source answers 0.
bool BuildWiredPuzzleScene(engine::GameObject& root, PuzzleSceneOptions options) {
    UseLanguageTables();
    // The reward layer numbers its levels by the flow's current level.
    LumoGameUtils::SetCurrentLevelSource(
        [] { return GameManager::instance ? GameManager::instance->GetCurrentLevel() : 0; });
    // First under the root: the timer starts (check-in, banner, lucky bag) ahead of the flow.
    LumoTimer* timer = root.addChild("LumoTimer")->addComponent<LumoTimer>();
    options.flowHooks = MakeFlowHooks(timer);
    // A factory, since the audio component is not at hand yet. It holds the plain timer pointer,
    // which becomes a handle only inside MakeBoardHooks, so it must be called while the timer
    // exists.
    options.boardHooks = [timer](LumoAudio* audio) { return MakeBoardHooks(audio, timer); };
    return BuildPuzzleScene(root, std::move(options));
}

}  // namespace lumo::app
