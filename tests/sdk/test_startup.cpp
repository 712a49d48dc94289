/*
 * Drives game startup frame by frame through the engine fixture and checks what it leaves behind.
 * A test registers its scenes, loads scene 0 and then runs frames; scene 0 holds the components
 * under test, and reaching scene 1 means startup has finished. With a host, that step waits for a
 * posted user info. Without one, development mode makes the user info up and a loopback server
 * answers the login. Results are read mostly from static fields and the log; static fields outlive
 * a test, so several tests reset them before comparing.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <regex>
#include <string>
#include <thread>

#include "BaseFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/PrefsStore.h"
#include "sdk/api/DeploymentSettings.h"
#include "sdk/base/LoadingController.h"
#include "sdk/base/LumoAppConstant.h"
#include "sdk/base/LumoAppEnvironment.h"
#include "sdk/base/LumoGameArchive.h"
#include "sdk/base/LumoSystem.h"
#include "ui/TempDir.h"

namespace {

using lumo::LoadingController;
using lumo::LumoAppEnvironment;
using lumo::LumoSystem;

class StartupTest : public lumo::test::BaseFixture {
  protected:
    void TearDown() override {
        // The flag is static, so a value left set here would still be seen by the next test.
        lumo::LumoAppConstant::deploymentLoaded = false;
        BaseFixture::TearDown();
    }

    // Scene 0 as the game builds it, its sequence given `hooks`; scene 1 notes what was known
    // when it was built.
    void registerScenes(lumo::StartupHooks hooks = {}) {
        // The hooks are captured by value because the builder runs at scene load, after this
        // function's parameter is gone.
        engine().scenes().registerScene(0, "Startup", [hooks](engine::Scene& scene) {
            // postUserInfo addresses its message to the literal "LumoSystem", so it reaches this
            // object only while kObjectName holds the same text.
            scene.root().addChild(LumoSystem::kObjectName)->addComponent<LumoSystem>();
            scene.root().addChild("LoadingController")->addComponent<LoadingController>()->hooks =
                hooks;
        });
        engine().scenes().registerScene(1, "Game", [this](engine::Scene&) {
            ++gameBuilds_;
            // Copies the token as it stands at build time, so a token that arrives later can be
            // told from one already known.
            tokenWhenGameBuilt_ = LumoAppEnvironment::token;
        });
    }
    int activeIndex() { return engine().scenes().activeScene()->buildIndex(); }
    void postUserInfo(const std::string& text) {
        engine().postMessage("LumoSystem", "NativeSetUserInfo", text);
    }

    int gameBuilds_ = 0;
    // Tells "scene 1 was never built" apart from "built while the token was empty", which leaves
    // "".
    std::string tokenWhenGameBuilt_ = "unset";
};

struct LaunchCase {
    const char* stored;  // nullptr: no launch date yet
    bool firstLogin;
};

TEST_F(StartupTest, LaunchDateBookkeeping) {
    // Today's date and yesterday's give the same answer: what counts is that a date is stored, not
    // how old it is.
    const LaunchCase cases[] = {{nullptr, true}, {"2026-03-01", false}, {"2026-02-28", false}};
    for (const LaunchCase& c : cases) {
        // The controller of the previous case stored a date; without this wipe that date would
        // decide the next case. Clearing isFirstLogin below likewise means a true result must come
        // from the new controller.
        engine().prefs().deleteAll();
        if (c.stored) lumo::LumoGameArchive::SetLastLoginDate(c.stored);
        LoadingController::isFirstLogin = false;
        // No frame runs before the checks, so adding the component must itself do the bookkeeping.
        engine().sceneRoot().addChild("Loading")->addComponent<LoadingController>();
        EXPECT_EQ(LoadingController::isFirstLogin, c.firstLogin) << (c.stored ? c.stored : "none");
        // The fixture's clock reads 2026-03-01 local time.
        EXPECT_EQ(lumo::LumoGameArchive::GetLastLoginDate(), "2026-03-01");
    }
}

// A key-value store that could not be opened starts empty: the save file still tells of an
// earlier launch.
TEST_F(StartupTest, ASaveFileMeansAnEarlierLaunchWhateverTheStoreHolds) {
    lumo::test::TempDir dir;
    engine().setDataDir(dir.path());
    // The order matters: the file written in the second pass stays in the directory, so the pass
    // without a save has to come first.
    for (const bool saved : {false, true}) {
        if (saved) lumo::test::TempDir::write(dir / "save.json", R"({"game":{}})");
        // The first pass stores a launch date. Unless it is removed, the second pass could report
        // an earlier launch because of the date and not the save file.
        engine().prefs().deleteAll();
        LoadingController::isFirstLogin = false;
        engine().sceneRoot().addChild("Loading")->addComponent<LoadingController>();
        EXPECT_EQ(LoadingController::isFirstLogin, !saved) << saved;
    }
    engine().setDataDir({});
}

TEST_F(StartupTest, TheDateTextIsAnIsoLocalDate) {
    // One minute before the new year, so a clock reading shifted forward by a minute or more would
    // give 2028-01-01.
    engine().clock().setNow(*engine::Clock::parseIso8601("2027-12-31T23:59:00"));
    engine().sceneRoot().addChild("Loading")->addComponent<LoadingController>();
    const std::string date = lumo::LumoGameArchive::GetLastLoginDate();
    EXPECT_EQ(date, "2027-12-31");
    EXPECT_TRUE(engine::Clock::parseIso8601(date));
}

TEST_F(StartupTest, HostedStartupLoadsTheGameSceneOnceForTheFirstAppliedUserInfo) {
    auto& host = hosted();
    int refreshes = 0;
    lumo::StartupHooks hooks;
    hooks.refreshContinuation = [&refreshes] { ++refreshes; };
    registerScenes(hooks);
    engine().scenes().loadSceneNow(0);
    frames(3);
    const auto methods = host.methods();
    ASSERT_EQ(methods.size(), 8u);
    EXPECT_EQ(methods.back(), "gameInitCompleted");
    EXPECT_EQ(activeIndex(), 0);

    // A user info that fails to apply loads nothing.
    postUserInfo(R"({"fake":false})");
    // Two different failures: the message before this one is valid JSON without an environment,
    // this one does not parse at all.
    postUserInfo("not json");
    frames(3);
    EXPECT_EQ(activeIndex(), 0);
    EXPECT_FALSE(engine::logContains("加载下一个场景"));

    // Two valid ones in the same frame: one load, the second runs the refresh continuation.
    postUserInfo(R"({"fake":false,"environment":{"deviceCountry":"in","token":"T1"}})");
    postUserInfo(R"({"fake":false,"environment":{"deviceCountry":"in","token":"T2"}})");
    frames(3);
    EXPECT_EQ(activeIndex(), 1);
    EXPECT_EQ(gameBuilds_, 1);
    // Of the two messages only the second counts as a refresh. It is still applied in full, which
    // is why the token below is T2 and not T1.
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(LoadingController::_loaded);
    EXPECT_EQ(LumoAppEnvironment::token, "T2");

    // LumoSystem survives the scene change and keeps answering; later user infos refresh.
    ASSERT_NE(LumoSystem::instance, nullptr);
    // Compares addresses, so a new object with the same name would not pass.
    EXPECT_EQ(engine().find("LumoSystem"), &LumoSystem::instance->gameObject());
    // An empty environment object is enough for the message to apply, unlike the message above
    // that had none. The refresh count goes from 1 to 2 while the game scene is not built again.
    postUserInfo(R"({"fake":true,"environment":{}})");
    frames(2);
    EXPECT_EQ(refreshes, 2);
    EXPECT_EQ(gameBuilds_, 1);
    EXPECT_TRUE(LumoAppEnvironment::isFake);
}

// The sequence runs the steps it was given (its own, so none reach another launch or test), each
// at its place.
TEST_F(StartupTest, TheSequenceRunsItsOwnStepsEachAtItsPlace) {
    auto& host = hosted();
    std::vector<std::string> steps;
    // Makes a hook that records its name and how many host calls had been made when it ran:
    // "start@0" means none yet.
    auto note = [&steps, &host](const char* step) {
        return [&steps, &host, step] {
            steps.push_back(std::string(step) + "@" + std::to_string(host.methods().size()));
        };
    };
    lumo::StartupHooks hooks;
    hooks.atSequenceStart = note("start");
    hooks.beforeInitialize = note("before");
    hooks.afterSceneRequested = note("after");
    hooks.refreshContinuation = note("refresh");
    registerScenes(hooks);
    engine().scenes().loadSceneNow(0);
    frames(3);
    // The "after" and "refresh" steps must not have run yet, since no user info has arrived.
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0], "start@0");  // before the remote configuration is asked for
    // rfind with position 0 can match only at the start of the text, so this is a prefix test.
    EXPECT_NE(steps[1].rfind("before@", 0), std::string::npos);
    const auto methods = host.methods();
    EXPECT_EQ(methods.back(), "gameInitCompleted");
    // "before@" has 7 characters, so substr(7) is the recorded count. A count below the final
    // total shows that at least one host call followed the step.
    EXPECT_LT(std::stoul(steps[1].substr(7)), methods.size());  // before initialize
    postUserInfo(R"({"fake":false,"environment":{"deviceCountry":"in","token":"T1"}})");
    frames(3);
    postUserInfo(R"({"fake":false,"environment":{"deviceCountry":"in","token":"T2"}})");
    frames(3);
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_EQ(steps[2].substr(0, 6), "after@");
    EXPECT_EQ(steps[3].substr(0, 8), "refresh@");
}

TEST_F(StartupTest, LoadNextSceneRequestsTheGameSceneOnlyOnce) {
    registerScenes();
    engine().scenes().loadSceneNow(0);  // development mode: loads at its first frame
    frames(2);
    LoadingController::LoadNextScene();
    frames(2);
    EXPECT_EQ(gameBuilds_, 1);
    // One load for scene 0 and one for scene 1; a repeated request that got through would make it
    // 3.
    EXPECT_EQ(engine().scenes().loadCount(), 2);
}

// Answers the development-mode login from loopback, a little late.
class LoginServer {
  public:
    explicit LoginServer(std::string body) : body_(std::move(body)) {
        // The pattern accepts a POST to any path. The handler runs on a server thread and reads
        // body_ without a lock, which works because body_ is not changed after construction.
        server_.Post(".*", [this](const httplib::Request&, httplib::Response& response) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            response.set_content(body_, "application/json");
        });
        server_.set_keep_alive_max_count(1);  // so that stop() need not wait for an idle client
        // Binding happens before the thread starts, so the port is known and origin() is valid
        // once the constructor returns.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // httplib ignores stop() before its accept loop runs; wait so the join never hangs.
        while (!server_.is_running()) std::this_thread::yield();
    }
    ~LoginServer() {
        server_.stop();
        // Destroying a thread that is still joinable ends the program, so the join must come
        // before the members are destroyed.
        thread_.join();
    }
    std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }

  private:
    std::string body_;
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

// Debug, staging and production addresses all lead to the given origin, so whichever of them is
// chosen, the request reaches the test's own server.
lumo::DeploymentSettings settingsAt(const std::string& origin) {
    lumo::DeploymentSettings d;
    d.BASE_API_DEBUG = d.BASE_API_STAGING = d.BASE_API_PRODUCTION = origin + "/api";
    d.BASE_API_DEBUG_CN = d.BASE_API_STAGING_CN = d.BASE_API_PRODUCTION_CN = origin + "/api-cn";
    d.BASIC_AUTH_USERNAME_DEBUG = "tester_name";
    d.BASIC_AUTH_PASSWORD_DEBUG = "pass_word";
    d.BASIC_AUTH_USERNAME_PRODUCTION = d.BASIC_AUTH_PASSWORD_PRODUCTION =
        "P0000000000000000000000000001";
    return d;
}

TEST_F(StartupTest, DevelopmentModeMakesUpTheUserInfoAndLoadsBeforeTheLogin) {
    LoginServer server(R"({"token":"DEV-TOKEN","mac_key":"DEV-KEY","expires":1})");
    // The settings must be in place before scene 0 loads, because the login starts from there.
    lumo::LoadDeployment(settingsAt(server.origin()));
    registerScenes();
    engine().scenes().loadSceneNow(0);
    frames(2);
    EXPECT_EQ(activeIndex(), 1);
    EXPECT_FALSE(LumoAppEnvironment::isFake);
    EXPECT_EQ(LumoAppEnvironment::country, "in");
    EXPECT_EQ(LumoAppEnvironment::language, "en");
    EXPECT_EQ(LumoAppEnvironment::environment, "debug");
    EXPECT_TRUE(engine::logContains(
        R"(NativeSetUserInfo{"fake":false,"environment":{"isOversea":true,"deviceCountry":"in"}})"));

    // The login answer comes later and brings the token and key.
    for (int i = 0; i < 500 && LumoAppEnvironment::macKey.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        frames(1);
    }
    // Empty and not "unset": the game scene was built, and before the login answer came.
    EXPECT_EQ(tokenWhenGameBuilt_, "");
    EXPECT_EQ(LumoAppEnvironment::token, "DEV-TOKEN");
    EXPECT_EQ(LumoAppEnvironment::macKey, "DEV-KEY");
    // The log keeps the shape of the answer and the harmless field but masks both values; the next
    // two checks make sure neither appears elsewhere in it.
    EXPECT_TRUE(engine::logContains(R"(userinfo: {"token":"***","mac_key":"***","expires":1})"));
    EXPECT_FALSE(engine::logContains("DEV-TOKEN"));
    EXPECT_FALSE(engine::logContains("DEV-KEY"));
}

TEST_F(StartupTest, AFailedLoginKeepsTheTokenAndKeyOfTheUserInfo) {
    // Token and key are taken together or not at all: an answer with only one of them, or with a
    // key that is not a string, is refused and must leave both fields as they were.
    const std::pair<const char*, bool> cases[] = {
        {"", false},
        {"[1,2]", false},
        {"<html>", false},
        {R"({"token":"T"})", false},
        {R"({"mac_key":"K"})", false},
        {R"({"token":"T","mac_key":["K"]})", false},
        {R"({"token":"T","mac_key":"K"})", true},
    };
    for (const auto& [body, ok] : cases) {
        LumoAppEnvironment::token = "";
        LumoAppEnvironment::macKey = "";
        EXPECT_EQ(LumoSystem::ApplyLoginResponse(body), ok) << body;
        EXPECT_EQ(LumoAppEnvironment::token, ok ? "T" : "") << body;
        EXPECT_EQ(LumoAppEnvironment::macKey, ok ? "K" : "") << body;
    }
}

TEST_F(StartupTest, DevelopmentUserInfoTakesTheConfigurationOrItsAbsentValues) {
    // The cases pin the defaults: a missing isFake gives fake true, a missing isOversea gives true
    // and a missing country gives "cn". A given country is put in lower case, "GB" becoming "gb".
    const std::pair<const char*, const char*> cases[] = {
        {R"({"isOversea":true,"isFake":false,"deviceCountry":"in"})",
         R"({"fake":false,"environment":{"isOversea":true,"deviceCountry":"in"}})"},
        {R"({"deviceCountry":"GB"})",
         R"({"fake":true,"environment":{"isOversea":true,"deviceCountry":"gb"}})"},
        {R"({})", R"({"fake":true,"environment":{"isOversea":true,"deviceCountry":"cn"}})"},
    };
    // The comparison is on text, so the order of the keys and the lack of spaces are part of what
    // is checked.
    for (const auto& [config, userInfo] : cases)
        EXPECT_EQ(LumoSystem::DevelopmentUserInfo(engine::Json::parse(config)), userInfo);
}

}  // namespace
