/*
 * Turns board events into calls on the sound component, the level timer, the game flow and the
 * reward layer. Each hook is a small lambda. Those that need the audio or the timer capture an
 * engine::Ref and resolve it on each call, so a hook may still fire after its part is destroyed;
 * the rest go through static functions and the GameManager singleton.
 */
#include "app/lumo/BoardWiring.h"

#include "engine/scene/ObjectRef.h"
#include "game/board/LumoAudio.h"
#include "game/flow/GameEventManager.h"
#include "game/flow/GameManager.h"
#include "sdk/base/LumoAppInteraction.h"
#include "sdk/newbwithdraw/NewbWithdraw.h"
#include "sdk/rewards/AdChannel.h"
#include "sdk/rewards/LumoController.h"
#include "sdk/rewards/LumoGameUtils.h"
#include "sdk/rewards/LumoPoints.h"
#include "sdk/rewards/LumoTimer.h"

namespace lumo {
namespace {

// Whole seconds after the level start from which a reset asks for an interstitial.
constexpr int kReplayInterstitialAfterSeconds = 29;

}  // namespace

BoardHooks MakeBoardHooks(LumoAudio* audio, LumoTimer* timer) {
    BoardHooks hooks;
    engine::Ref<LumoAudio> sound(audio);
    engine::Ref<LumoTimer> clock(timer);
    hooks.levelPlaying = [] { return LumoGameUtils::GetLevelPlaying(); };
    // Without a GameManager the answer is false: the board then counts as an ordinary level.
    hooks.isSideLevel = [] {
        return GameManager::instance && GameManager::instance->IsSideLevel();
    };
    hooks.lineBroken = [sound](int line) {
        if (LumoAudio* a = sound.get()) a->PlayLineBroken(line);
    };
    // lineCut and lineRestored are a pair: a restored line takes back the index its cut added, and
    // gestureEnded drops whatever is left, so no index carries over into the next gesture.
    hooks.lineCut = [sound](int line) {
        if (LumoAudio* a = sound.get()) a->AddBrokenIndex(line);
    };
    hooks.lineRestored = [sound](int line) {
        if (LumoAudio* a = sound.get()) a->RemoveBrokenIndex(line);
    };
    hooks.gestureEnded = [sound] {
        if (LumoAudio* a = sound.get()) a->ClearBrokenIndex();
    };
    hooks.lineConnected = [sound](int connectedLines) {
        if (LumoAudio* a = sound.get()) a->OnConnect(connectedLines);
    };
    hooks.completed = [](int moves) {
        SendGameEvent(GameEventManager::ActiveLevelCompleted, {GameEventItem{moves}});
    };
    hooks.hintUsed = [] {
        // A level played apart from the packs (the daily puzzle) tells the reward layer nothing.
        if (GameManager::instance && GameManager::instance->IsSideLevel()) return;
        NewbWithdraw::IncrTaskProgress(NewbWithdraw::TASK_HINTS_USED, 1, true);
    };
    hooks.undone = [] {
        LumoAppInteraction::GameLogEvent(ToString(LumoPoints::custom_click_undobtn), "");
    };
    // The limit itself is still too early: a reset 29 whole seconds after the start returns here,
    // one at 30 goes on. StartGame then moves the start time, so the next interstitial needs
    // another full wait.
    hooks.resetting = [clock] {
        LumoTimer* t = clock.get();
        if (!t || LumoGameUtils::GetTimeSpanSub(t->GetStartTime(), LumoGameUtils::Now()) <=
                      kReplayInterstitialAfterSeconds)
            return;
        LumoController::GameShowInterstitialAd(AdChannel::click_replaybtn_ad_playcount);
        t->StartGame();
    };
    hooks.reset = [] {
        LumoAppInteraction::GameLogEvent(ToString(LumoPoints::custom_click_replaybtn), "");
    };
    return hooks;
}

}  // namespace lumo
