/*
 * Lets a test act out a reward flow from press to credit and then read what it caused. A test
 * presses an element named by window and path, steps frames until a condition holds, answers the
 * video through LumoSystem, and checks the outcome in the server's requests, the host's lines, the
 * balance counter or the window's texts. Frames advance only inside the two waiting helpers, so a
 * wait belongs between an action and the check of its result.
 */
#pragma once
// A game scene for the reward windows: the LumoSystem object, the window templates, a recording
// host (hosted mode, so a test answers the videos itself) and a loopback reward server that
// answers every request with the body a test sets.

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "api/ApiTestSupport.h"
#include "api/RecordingServer.h"
#include "app/lumo/RewardWindows.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/RewardWindow.h"
#include "sdk/base/LumoAppInteraction.h"
#include "sdk/base/LumoSystem.h"
#include "sdk/base/RecordingHostTransport.h"
#include "sdk/newbwithdraw/NewbWithdrawLocalPrefsConstants.h"
#include "sdk/newbwithdraw/NewbWithdrawLocalPrefsManager.h"
#include "sdk/rewards/CommonRewardController.h"
#include "sdk/rewards/CommonRewardLocalization.h"
#include "sdk/rewards/LumoHeaderController.h"
#include "sdk/rewards/PlayerActivity.h"

namespace lumo::test {

class RewardWindowFixture : public ApiFixture {
  protected:
    // The scene is registered before it is loaded, and the server has its answer before the
    // deployment points at it, so no request can arrive ahead of the body.
    void SetUp() override {
        ApiFixture::SetUp();
        LumoAppEnvironment::isFake = false;
        LumoAppEnvironment::isOversea = true;
        CommonRewardLocalization::Reset();
        CommonRewardController::SetBalanceUpdatedCallback([this] { ++balanceUpdates; });
        host = std::make_shared<RecordingHostTransport>();
        LumoAppInteraction::Configure(RunMode::Hosted, HostPlatform::Android, host);
        engine().scenes().registerScene(0, "Game", [](engine::Scene& scene) {
            scene.root().addChild(LumoSystem::kObjectName)->addComponent<LumoSystem>();
        });
        engine().scenes().loadSceneNow(0);
        RegisterRewardWindows(engine().templates());
        // The figures agree with each other: 1000000 before, 1000 credited, 1001000 after.
        server.answer(200, R"({"balance":1000000,"reward_amount":1000,"cash_balance":1001000})");
        useDeployment(server.baseUrl(""));
    }
    void TearDown() override {
        // The callback holds this fixture's pointer, so it must be gone before the fixture is
        // destroyed.
        CommonRewardController::SetBalanceUpdatedCallback(nullptr);
        CommonRewardLocalization::Reset();
        LumoAppInteraction::Configure(RunMode::Development, HostPlatform::Editor, nullptr);
        PlayerActivity::Reset();
        LumoHeaderController::hooks = {};
        ApiFixture::TearDown();
    }

    /// Runs frames (with short real pauses, so loopback answers arrive) until `done` holds or
    /// about five seconds of real time passed.
    template <class Pred>
    bool until(Pred done) {
        // The condition is tested before each step, so one that already holds costs no frame; the
        // test after the loop counts the last step too.
        for (int i = 0; i < 5000; ++i) {
            if (done()) return true;
            engine().step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    /// Lets requests already sent reach the server and their answers come back.
    void settleRequests() {
        // A fixed wait of at least 120 ms (60 frames of 2 ms) with no condition, which suits
        // checks that nothing further was sent.
        for (int i = 0; i < 60; ++i) {
            engine().step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    /// The requests that reached the server on `path` (the part after the base URL).
    std::vector<SeenRequest> requestsTo(const std::string& path) const {
        std::vector<SeenRequest> out;
        // The whole path must match: "ad/receive_screen_reward" finds
        // "/debug/ad/receive_screen_reward" and nothing longer.
        for (const auto& r : server.seen())
            if (r.path == "/debug/" + path) out.push_back(r);
        return out;
    }
    // Amounts keep the order of the server's list. std::stoi throws on text that is not a number,
    // so a malformed credit ends the test instead of counting as 0.
    std::vector<int> credits() const {
        std::vector<int> amounts;
        for (const auto& r : requestsTo("ad/receive_screen_reward"))
            amounts.push_back(std::stoi(valueOf(decodePairs(r.body), "reward_amount")));
        return amounts;
    }
    /// Host lines containing `part`.
    int hostLines(const std::string& part) const {
        int n = 0;
        // Each line adds 1 at most, however often it contains the part.
        for (const auto& line : host->lines()) n += line.find(part) != std::string::npos;
        return n;
    }
    void answerVideo(int isSuccess, const std::string& channel) {
        // Arguments 1 and "a" give {"isSuccess":1,"channel":"a"}. The channel is inserted
        // unescaped, so it must hold no quotes or backslashes.
        LumoSystem::instance->NativeShowRewardVideoAd(
            R"({"isSuccess":)" + std::to_string(isSuccess) + R"(,"channel":")" + channel + R"("})");
    }
    int videosWatchedTask() const {
        return NewbWithdrawLocalPrefsManager::GetIntData(
            NewbWithdrawLocalPrefsConstants::TaskCountKey(2), 0);
    }

    engine::GameObject* window(const std::string& name) const {
        RewardWindow* w = RewardWindow::Find(name);
        return w ? &w->gameObject() : nullptr;
    }
    engine::GameObject* element(const std::string& windowName, const std::string& path) const {
        engine::GameObject* root = window(windowName);
        return root ? root->find(path) : nullptr;
    }
    std::string text(const std::string& windowName, const std::string& path) const {
        engine::GameObject* o = element(windowName, path);
        auto* t = o ? o->getComponent<engine::Text>() : nullptr;
        // The marker keeps a missing element or Text apart from an empty text, and a failed
        // comparison shows it.
        return t ? t->text : "<none>";
    }
    bool visible(const std::string& windowName, const std::string& path) const {
        engine::GameObject* o = element(windowName, path);
        // An element under an inactive parent counts as not visible, as does a missing one.
        return o && o->activeInHierarchy();
    }
    void press(const std::string& windowName, const std::string& path) {
        engine::GameObject* o = element(windowName, path);
        // A failed assertion leaves only this helper; the calling test runs on.
        ASSERT_TRUE(o) << path;
        o->getComponent<engine::Button>()->click();
    }

    RecordingServer server;
    std::shared_ptr<RecordingHostTransport> host;
    int balanceUpdates = 0;
};

}  // namespace lumo::test
