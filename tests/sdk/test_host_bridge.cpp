/*
 * Pins both directions of the link between game and host app: the calls the game sends, the
 * answers and messages that come back, and the text lines that carry them. Bridge tests swap in a
 * recording transport, compare outgoing calls as text and feed replies by hand through the
 * LumoSystem handlers or by request id. The run mode decides whether a rewarded video goes to the
 * host, succeeds at once or stays unanswered. The last part goes below that, to the line parser,
 * the splitter that cuts a byte stream into lines, and the real transport over two pipes with its
 * own reader thread.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "BaseFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "sdk/base/HostLine.h"
#include "sdk/base/HostLineSplitter.h"
#include "sdk/base/LumoAppInteraction.h"
#include "sdk/base/LumoSystem.h"
#include "sdk/base/StdioHostTransport.h"

namespace {

using lumo::APP_PAGE_TYPE;
using lumo::HostLine;
using lumo::LumoAppInteraction;
using lumo::LumoSystem;
using lumo::RunMode;

class HostBridgeTest : public lumo::test::BaseFixture {
  protected:
    // The object must carry kObjectName, because host messages are delivered by object name and
    // the tests send to "LumoSystem". The scene root owns the component, so the reference must not
    // outlive the engine.
    LumoSystem& makeSystem() {
        return *engine().sceneRoot().addChild(LumoSystem::kObjectName)->addComponent<LumoSystem>();
    }
};

// One bridge call and the complete line the host must receive for it.
struct CallCase {
    std::function<void()> call;
    const char* line;
};

TEST_F(HostBridgeTest, HostedCallsSendTheirExactArgumentTexts) {
    // Calls with named fields pass one argument that is itself JSON text, so its quotes are
    // escaped once more on the line. The channel a"b shows both levels: a\"b inside the argument,
    // a\\\"b on the line. Level numbers, page names and event texts go as plain arguments.
    const CallCase cases[] = {
        {[] { LumoAppInteraction::ShowRewardedVideo("box_reward"); },
         R"({"call":"gameShowRewardVideoAd","args":["{\"channel\":\"box_reward\"}"]})"},
        {[] { LumoAppInteraction::ShowInterstitialAd("click_replaybtn_ad_playcount"); },
         R"({"call":"gameShowInterstitialAd","args":["{\"channel\":\"click_replaybtn_ad_playcount\"}"]})"},
        {[] { LumoAppInteraction::ToggleBanner(1, "toggleBanner_gamescene"); },
         R"({"call":"gameToggleBanner","args":["{\"status\":1,\"channel\":\"toggleBanner_gamescene\"}"]})"},
        {[] { LumoAppInteraction::ToggleMrec(0, "common-reward"); },
         R"({"call":"gameToggleMrec","args":["{\"status\":0,\"channel\":\"common-reward\"}"]})"},
        {[] { LumoAppInteraction::GameInitCompleted(); },
         R"({"call":"gameInitCompleted","args":[]})"},
        {[] { LumoAppInteraction::OpenAppPage(APP_PAGE_TYPE::RATE_APP); },
         R"({"call":"gameOpenAppPage","args":["rate_app"]})"},
        {[] { LumoAppInteraction::GameToggleLuckyBag(0, 0, 0); },
         R"({"call":"gameToggleLuckyBag","args":["{\"status\":0,\"rowPercent\":0.0,\"columnPercent\":0.0}"]})"},
        {[] { LumoAppInteraction::GameToggleLuckyBag(1, 0, 0.84f); },
         R"({"call":"gameToggleLuckyBag","args":["{\"status\":1,\"rowPercent\":0.0,\"columnPercent\":0.84}"]})"},
        {[] { LumoAppInteraction::GameEnterLevel(7); }, R"({"call":"gameEnterLevel","args":[7]})"},
        {[] { LumoAppInteraction::GameExitLevel(0); }, R"({"call":"gameExitLevel","args":[0]})"},
        {[] { LumoAppInteraction::GameCompleteLevel(20); },
         R"({"call":"gameCompleteLevel","args":[20]})"},
        {[] { LumoAppInteraction::GameLogEvent("custom_enter_game_map", ""); },
         R"({"call":"gameLogEvent","args":["custom_enter_game_map",""]})"},
        {[] { LumoAppInteraction::ShowRewardedVideo("a\"b"); },
         R"({"call":"gameShowRewardVideoAd","args":["{\"channel\":\"a\\\"b\"}"]})"},
    };
    auto& host = hosted();
    for (const CallCase& c : cases) {
        // Clearing first means the comparison below also fails if a call sends more than one line.
        host.clearCalls();
        c.call();
        EXPECT_EQ(host.lines(), std::vector<std::string>{c.line});
    }
    // The log puts the method name straight after the prefix, with no separator.
    EXPECT_TRUE(engine::logContains("CallNative_methodNamegameToggleBanner"));
}

TEST_F(HostBridgeTest, OutsideHostedModeCallsAreDropped) {
    // A working transport is passed in, so an empty call list proves that the mode holds the calls
    // back, not the lack of a transport.
    auto transport = std::make_shared<lumo::RecordingHostTransport>();
    for (RunMode mode : {RunMode::Development, RunMode::OtherPlatform}) {
        LumoAppInteraction::Configure(mode, lumo::HostPlatform::Other, transport);
        LumoAppInteraction::ToggleBanner(1, "toggleBanner_gamescene");
        LumoAppInteraction::GameLogEvent("custom_slot_click", "");
        LumoAppInteraction::GameInitCompleted();
    }
    EXPECT_TRUE(transport->calls().empty());
    // Dropped calls do not leave the line that a sent call logs.
    EXPECT_FALSE(engine::logContains("CallNative_methodName"));
    // The analytics line is logged in every mode.
    EXPECT_TRUE(engine::logContains("GameLogEvent:custom_slot_click:"));
}

TEST(HostBridgeFormsTest, FloatsUseTheShortestRoundTripFormWithAPoint) {
    // The text is the shortest that reads back as the same float: 0.84f gives 0.84, not the longer
    // digits of its exact value. Whole numbers get ".0" and small ones are written out without an
    // exponent, as 1e-7f shows.
    const std::pair<float, const char*> cases[] = {
        {0.0f, "0.0"},     {0.84f, "0.84"}, {0.8f, "0.8"},        {0.77f, "0.77"},
        {1.0f, "1.0"},     {-2.5f, "-2.5"}, {1e-7f, "0.0000001"}, {16777216.0f, "16777216.0"},
        {100.5f, "100.5"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(LumoAppInteraction::FloatText(value), text);
}

TEST(HostBridgeFormsTest, PagesAreSentByLowerCaseName) {
    // The table follows the numeric order of APP_PAGE_TYPE from 0, since the loop casts the index
    // to the enum. A page inserted in the middle must be inserted here at the same place.
    const char* names[] = {"slide_menu",        "bonus_cash",  "lumo_redeem",    "invite",
                           "lucky_slot",        "rate_app",    "privacy_policy", "offerwall",
                           "combine_main_game", "scratch_card"};
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(LumoAppInteraction::PageName(static_cast<APP_PAGE_TYPE>(i)), names[i]);
}

TEST(HostBridgeFormsTest, RemoteConfigResultsConvertTo16Bits) {
    // Three outcomes are kept apart: a readable number within -32768 to 32767, 0 when the host
    // gave no result at all, and no value for text that is not such a number. White space around
    // the digits is allowed, between them it is not, and an empty text is unreadable rather than
    // 0.
    const std::pair<std::optional<std::string>, std::optional<int16_t>> cases[] = {
        {"12", 12},
        {" 12 ", 12},
        {"\t-32768\n", -32768},
        {"32767", 32767},
        {"+5", 5},
        {std::nullopt, 0},
        {"70000", std::nullopt},
        {"32768", std::nullopt},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"1 2", std::nullopt},
        {"1.0", std::nullopt},
        {"-", std::nullopt},
        {"99999999999999999999", std::nullopt},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(LumoAppInteraction::ParseInt16(text), value) << text.value_or("(none)");
}

TEST_F(HostBridgeTest, HostedRemoteConfigAnswersLaterAnd16BitOnly) {
    auto& host = hosted();
    std::vector<LumoAppInteraction::RemoteConfigValue> got;
    auto record = [&got](LumoAppInteraction::RemoteConfigValue v) { got.push_back(v); };
    LumoAppInteraction::GetRemoteConfig("remote_show_mrec", record);
    LumoAppInteraction::GetRemoteConfig("remote_unity_show_banner", record);
    LumoAppInteraction::GetRemoteConfig("remote_speed_up_withdrawal", record);
    // In hosted mode the callback waits for the host's answer and does not run inside the request.
    EXPECT_TRUE(got.empty());
    const auto ids = host.pendingIds();
    // Three requests may wait side by side, each under its own id, so answers are matched by id
    // and not by arrival.
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(host.lines()[0],
              R"({"call":"gameObtainRemoteConfig","args":["remote_show_mrec"],"id":1})");
    host.answer(ids[0], " 12 ");
    host.answer(ids[1], "70000");
    host.answer(ids[2], "letters");
    // Only " 12 " is delivered. For 70000, which is out of range, and for "letters" the callback
    // does not run at all, not even with 0.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], LumoAppInteraction::RemoteConfigValue{int16_t{12}});
}

TEST_F(HostBridgeTest, OffHostRemoteConfigAnswersZeroAtOnce) {
    LumoAppInteraction::Configure(RunMode::OtherPlatform, lumo::HostPlatform::Ios, nullptr);
    std::optional<LumoAppInteraction::RemoteConfigValue> got;
    // With no host to ask, the callback runs before GetRemoteConfig returns, so got is filled by
    // the next line.
    LumoAppInteraction::GetRemoteConfig("remote_show_mrec", [&got](auto v) { got = v; });
    // The zero is an int32_t, while a hosted answer is an int16_t; the comparison checks the held
    // type as well as the number.
    EXPECT_EQ(got, LumoAppInteraction::RemoteConfigValue{int32_t{0}});
}

TEST_F(HostBridgeTest, DevelopmentRewardedVideoSucceedsAtOnceWithoutAHost) {
    auto transport = std::make_shared<lumo::RecordingHostTransport>();
    // The transport is there to show that development mode leaves it alone and plays the host's
    // part itself.
    LumoAppInteraction::Configure(RunMode::Development, lumo::HostPlatform::Editor, transport);
    LumoSystem& system = makeSystem();
    std::vector<std::pair<int, std::string>> got;
    const auto request = system.GameShowRewardVideoAd(
        "box_reward",
        [&got](int ok, const std::string& channel) { got.emplace_back(ok, channel); });
    // The callback has run by the time the call returns, so the handle it returns is already
    // closed.
    EXPECT_EQ(got, (std::vector<std::pair<int, std::string>>{{1, "box_reward"}}));
    EXPECT_FALSE(request.IsOpen());
    EXPECT_TRUE(transport->calls().empty());
    // Settled: asking again on the channel is a new request, answered at once too.
    const auto again = system.GameShowRewardVideoAd(
        "box_reward",
        [&got](int ok, const std::string& channel) { got.emplace_back(ok, channel); });
    EXPECT_EQ(got.size(), 2u);
}

// Each request is answered once, by the first answer on its own channel; a repeated answer, one
// for another channel and one for no request are logged and change nothing.
TEST_F(HostBridgeTest, EachVideoRequestIsSettledOnceByTheFirstAnswerOnItsChannel) {
    auto& host = hosted();
    LumoSystem& system = makeSystem();
    std::vector<std::string> got;
    // Makes callbacks that label their entry, for example "box 1 box_reward", so a mix-up between
    // the two requests would be seen.
    auto recorder = [&got](const char* who) {
        return [&got, who](int ok, const std::string& channel) {
            got.push_back(std::string(who) + " " + std::to_string(ok) + " " + channel);
        };
    };
    // The handles must be kept: letting one go out of scope withdraws its request.
    const auto box = system.GameShowRewardVideoAd("box_reward", recorder("box"));
    const auto common = system.GameShowRewardVideoAd("common-reward", recorder("common"));
    EXPECT_EQ(host.methods(),
              (std::vector<std::string>{"gameShowRewardVideoAd", "gameShowRewardVideoAd"}));
    EXPECT_TRUE(box.IsOpen() && common.IsOpen());

    // This answer takes the path of a real host message, by object and method name. The later ones
    // call the same handler directly.
    ASSERT_TRUE(engine().sendMessage("LumoSystem", "NativeShowRewardVideoAd",
                                     R"({"isSuccess":1,"channel":"box_reward"})"));
    EXPECT_FALSE(box.IsOpen());
    system.NativeShowRewardVideoAd(R"({"isSuccess":1,"channel":"box_reward"})");  // repeated
    system.NativeShowRewardVideoAd(R"({"isSuccess":1,"channel":"video_speed_withdraw"})");
    system.NativeShowRewardVideoAd(R"({"isSuccess":1})");  // no channel: matches nothing
    EXPECT_EQ(got, (std::vector<std::string>{"box 1 box_reward"}));
    EXPECT_TRUE(engine::logContains(
        R"(NativeShowRewardVideoAd - ignored: no request on "box_reward" waits for an answer)"));
    EXPECT_TRUE(engine::logContains(R"(no request on "video_speed_withdraw" waits)"));

    // A failed video is an answer too: isSuccess 0 settles the request, and the success that
    // follows finds nothing waiting.
    system.NativeShowRewardVideoAd(R"({"isSuccess":0,"channel":"common-reward"})");
    system.NativeShowRewardVideoAd(R"({"isSuccess":1,"channel":"common-reward"})");
    EXPECT_EQ(got, (std::vector<std::string>{"box 1 box_reward", "common 0 common-reward"}));
}

// A second request on a channel that still waits can neither take nor replace the first one's
// answer: it is refused, nothing goes to the host, and its callback never runs.
TEST_F(HostBridgeTest, ASecondRequestOnAWaitingChannelIsRefused) {
    auto& host = hosted();
    LumoSystem& system = makeSystem();
    std::vector<std::string> got;
    // Both requests use one channel, and an answer names only its channel, so two open requests
    // could not be told apart.
    const auto first = system.GameShowRewardVideoAd(
        "box_reward", [&got](int, const std::string&) { got.push_back("first"); });
    const auto second = system.GameShowRewardVideoAd(
        "box_reward", [&got](int, const std::string&) { got.push_back("second"); });
    EXPECT_TRUE(first.IsOpen());
    // The refused request returns a handle that is closed from the start, which is how a caller
    // can notice the refusal.
    EXPECT_FALSE(second.IsOpen());
    EXPECT_EQ(host.methods(), std::vector<std::string>{"gameShowRewardVideoAd"});
    EXPECT_TRUE(engine::logContains(
        R"(GameShowRewardVideoAd - refused: the request on "box_reward" still waits)"));
    system.NativeShowRewardVideoAd(R"({"isSuccess":1,"channel":"box_reward"})");
    // The second answer checks that the refused request was not queued behind the first.
    system.NativeShowRewardVideoAd(R"({"isSuccess":1,"channel":"box_reward"})");
    EXPECT_EQ(got, std::vector<std::string>{"first"});
}

// A request withdrawn (Cancel, or its handle dropped) ignores the answer that comes later, and
// its channel is free for the next request.
TEST_F(HostBridgeTest, AWithdrawnRequestIgnoresItsLateAnswer) {
    // Hosted mode is needed so that requests wait; in development mode they would be answered
    // before they could be withdrawn.
    hosted();
    LumoSystem& system = makeSystem();
    int runs = 0;
    auto count = [&runs](int, const std::string&) { ++runs; };
    auto cancelled = system.GameShowRewardVideoAd("box_reward", count);
    // Cancel closes the request on the game's side. The host may still send its answer, which then
    // finds nothing waiting on the channel.
    cancelled.Cancel();
    EXPECT_FALSE(cancelled.IsOpen());
    { const auto dropped = system.GameShowRewardVideoAd("common-reward", count); }
    system.NativeShowRewardVideoAd(R"({"isSuccess":1,"channel":"box_reward"})");
    system.NativeShowRewardVideoAd(R"({"isSuccess":1,"channel":"common-reward"})");
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(engine::logContains(R"(GameShowRewardVideoAd - withdrawn: "box_reward")"));

    // Moving a handle keeps the request; the moved-from handle withdraws nothing.
    auto moved = system.GameShowRewardVideoAd("box_reward", count);
    auto kept = std::move(moved);
    // Cancelling the emptied handle must not reach the request that now belongs to kept.
    moved.Cancel();
    EXPECT_TRUE(kept.IsOpen());
    system.NativeShowRewardVideoAd(R"({"isSuccess":1,"channel":"box_reward"})");
    // The count rises from 0 to 1, so the two withdrawn requests on these channels left nothing
    // behind that could run as well.
    EXPECT_EQ(runs, 1);
}

// A callback may ask for the next video on its own channel; the answer that settled it cannot
// reach the new request.
TEST_F(HostBridgeTest, ACallbackMayAskForTheNextVideoOnItsChannel) {
    auto& host = hosted();
    LumoSystem& system = makeSystem();
    std::vector<int> got;
    // Declared outside the callback so that the new request's handle outlives it. A handle local
    // to the callback would withdraw the request on return.
    lumo::RewardVideoRequest next;
    const auto first = system.GameShowRewardVideoAd("box_reward", [&](int ok, const std::string&) {
        got.push_back(ok);
        // This is accepted only because the first request is settled before its callback runs. If
        // it still counted as waiting, the new one would be refused.
        next = system.GameShowRewardVideoAd(
            "box_reward", [&got](int ok2, const std::string&) { got.push_back(10 + ok2); });
    });
    system.NativeShowRewardVideoAd(R"({"isSuccess":0,"channel":"box_reward"})");
    // The same answer must not go on to the request just opened, or 10 would follow the 0.
    EXPECT_EQ(got, std::vector<int>{0});
    EXPECT_TRUE(next.IsOpen());
    EXPECT_EQ(host.methods().size(), 2u);
    system.NativeShowRewardVideoAd(R"({"isSuccess":1,"channel":"box_reward"})");
    // The second callback adds 10, so 11 means that it ran with success 1.
    EXPECT_EQ(got, (std::vector<int>{0, 11}));
}

TEST_F(HostBridgeTest, OnAnotherPlatformARewardedVideoNeverCompletes) {
    // There is no transport here, so the request must be opened without using one.
    LumoAppInteraction::Configure(RunMode::OtherPlatform, lumo::HostPlatform::Other, nullptr);
    LumoSystem& system = makeSystem();
    bool ran = false;
    const auto request =
        system.GameShowRewardVideoAd("box_reward", [&ran](int, const std::string&) { ran = true; });
    frames(3);
    EXPECT_FALSE(ran);
    // The request is neither answered nor refused, so code that waits for the callback must cope
    // with its never coming.
    EXPECT_TRUE(request.IsOpen());
}

// A message text and what its callback should receive. The number and textArg fields count only
// where runs is true.
struct MessageCase {
    const char* text;
    bool runs;
    int number;
    const char* textArg;
};

TEST_F(HostBridgeTest, VideoAndWindowMessagesRunTheirSlotOnlyWhenReadable) {
    // isSuccess may come as a number or as numeric text, so "1" is read as 1. A message that
    // cannot be read, or whose channel does not match, leaves the request waiting.
    const MessageCase video[] = {
        {R"({"isSuccess":0,"channel":"box_reward"})", true, 0, "box_reward"},
        {R"({"isSuccess":"1","channel":"box_reward"})", true, 1, "box_reward"},
        // Without the channel of the waiting request it answers nothing.
        {R"({"isSuccess":1})", false, 0, ""},
        {R"({"isSuccess":1,"channel":null})", false, 0, ""},
        {R"({"isSuccess":2.0,"channel":5})", false, 0, ""},
        {R"({"channel":"box_reward"})", false, 0, ""},
        {R"({"isSuccess":"yes"})", false, 0, ""},
        // A fraction converts to the nearest 32-bit integer, halves to even.
        {R"({"isSuccess":1.5,"channel":"box_reward"})", true, 2, "box_reward"},
        {R"({"isSuccess":3000000000})", false, 0, ""},
        {R"({"isSuccess":[1]})", false, 0, ""},
        {R"({"isSuccess":1,"channel":{}})", false, 0, ""},
        {R"([1])", false, 0, ""},
        {R"(not json)", false, 0, ""},
        {"", false, 0, ""},
    };
    // The amount is required and must be a whole readable number, also as text with spaces around
    // it. The format is optional and becomes an empty text.
    const MessageCase window[] = {
        {R"({"rewardCashAmount":500,"rewardCashFormat":"₹5"})", true, 500, "₹5"},
        {R"({"rewardCashAmount":" -20 "})", true, -20, ""},
        {R"({"rewardCashFormat":"₹5"})", false, 0, ""},
        {R"({"rewardCashAmount":null})", false, 0, ""},
        {R"({"rewardCashAmount":"5x"})", false, 0, ""},
    };
    LumoSystem& system = makeSystem();
    std::optional<std::pair<int, std::string>> got;
    auto record = [&got](int n, const std::string& t) { got.emplace(n, t); };
    system.SetNativeShowRewardWindowCallback(record);
    // Without hosted mode each video request would be answered at once, filling got before the
    // message under test is handled.
    hosted();
    // Runs one row through the given handler. The request lives only as long as this call: when it
    // returns, an unanswered request is withdrawn, which frees "box_reward" for the next row.
    auto check = [&](const MessageCase& c, void (LumoSystem::*handler)(const std::string&)) {
        // Cleared for each row, or a value from the row before would pass for this one's.
        got.reset();
        // A fresh request on "box_reward" waits for each video message.
        const auto request = system.GameShowRewardVideoAd("box_reward", record);
        (system.*handler)(c.text);
        if (c.runs) {
            // Number and text are compared together with the fact that the callback ran.
            EXPECT_EQ(got, std::make_optional(std::make_pair(c.number, std::string(c.textArg))))
                << c.text;
        } else {
            EXPECT_FALSE(got) << c.text;
        }
    };
    for (const MessageCase& c : video) check(c, &LumoSystem::NativeShowRewardVideoAd);
    for (const MessageCase& c : window) check(c, &LumoSystem::NativeShowRewardWindow);
}

TEST_F(HostBridgeTest, SettingASlotReplacesItsCallback) {
    LumoSystem& system = makeSystem();
    std::vector<std::string> got;
    // Each slot holds one callback, so a second registration takes the place of the first instead
    // of adding to it. The window slot and the user info slot are independent.
    system.SetNativeShowRewardWindowCallback(
        [&got](int, const std::string&) { got.push_back("a"); });
    system.SetNativeShowRewardWindowCallback(
        [&got](int, const std::string&) { got.push_back("b"); });
    system.SetOnUserInfoUpdatedCallback([&got] { got.push_back("c"); });
    system.SetOnUserInfoUpdatedCallback([&got] { got.push_back("d"); });
    system.NativeShowRewardWindow(R"({"rewardCashAmount":1})");
    // An environment without any fields still counts as applied, so the notification runs.
    system.NativeSetUserInfo(R"({"environment":{}})");
    EXPECT_EQ(got, (std::vector<std::string>{"b", "d"}));
}

TEST_F(HostBridgeTest, MessagesBeforeAnyRegistrationDoNothing) {
    LumoSystem& system = makeSystem();
    // No callback is set and no request is open, so each handler has to check before it calls.
    system.NativeShowRewardWindow(R"({"rewardCashAmount":1})");
    system.NativeShowRewardVideoAd(R"({"isSuccess":1})");
    system.NativeSetUserInfo(R"({"environment":{}})");
    // The empty environment leaves the country at its default.
    EXPECT_EQ(lumo::LumoAppEnvironment::country, "us");
}

TEST_F(HostBridgeTest, UserInfoNotificationRunsOnlyForAnAppliedMessage) {
    LumoSystem& system = makeSystem();
    int runs = 0;
    system.SetOnUserInfoUpdatedCallback([&runs] { ++runs; });
    // A message is applied only if it is an object with a readable environment. A missing
    // environment, a token of the wrong kind, a bare text or JSON that is cut off runs no
    // notification.
    const std::pair<const char*, int> cases[] = {
        {R"({"fake":false,"environment":{"deviceCountry":"in"}})", 1},
        {R"({"fake":false})", 0},
        {R"({"environment":{"token":[]}})", 0},
        {R"("just a text")", 0},
        {R"({"environment":)", 0},
    };
    for (const auto& [text, expected] : cases) {
        runs = 0;
        system.NativeSetUserInfo(text);
        EXPECT_EQ(runs, expected) << text;
    }
}

TEST_F(HostBridgeTest, UserInfoIsLoggedWithItsSecretsRedacted) {
    LumoSystem& system = makeSystem();
    system.NativeSetUserInfo(R"({"environment":{"token":"TOKEN-123","mac":"MAC-456"}})");
    // This message breaks off inside the mac value, so it is not valid JSON. Its secrets must stay
    // out of the log all the same, although its fields cannot be parsed for redaction.
    system.NativeSetUserInfo(R"({"environment":{"token":"TOKEN-789","mac":"MAC-0)");
    EXPECT_TRUE(
        engine::logContains(R"(NativeSetUserInfo{"environment":{"token":"***","mac":"***"}})"));
    for (const char* secret : {"TOKEN-123", "MAC-456", "TOKEN-789", "MAC-0"})
        EXPECT_FALSE(engine::logContains(secret)) << secret;
    // Redaction touches the log text only: the real token is stored. The broken message applied
    // nothing, so the token of the first one stays.
    EXPECT_EQ(lumo::LumoAppEnvironment::token, "TOKEN-123");
}

TEST_F(HostBridgeTest, UnknownObjectsAndMethodsChangeNothing) {
    LumoSystem& system = makeSystem();
    int runs = 0;
    system.SetNativeShowRewardWindowCallback([&runs](int, const std::string&) { ++runs; });
    // sendMessage reports false both for an object name that does not exist and for a method the
    // object does not have.
    EXPECT_FALSE(
        engine().sendMessage("Nobody", "NativeShowRewardWindow", R"({"rewardCashAmount":1})"));
    EXPECT_FALSE(engine().sendMessage("LumoSystem", "NativeNothing", R"({"rewardCashAmount":1})"));
    EXPECT_EQ(runs, 0);
}

// --- the protocol lines and the standard-input transport ------------------------------------

struct LineCase {
    // A protocol line and whether the parser should accept it.
    const char* line;
    bool ok;
};

TEST(HostLineTest, OnlyTheTwoFormsAreAccepted) {
    // An answer needs an id that is a whole number, not negative and not too large, with a result
    // that is text or null. A message needs object, method and text, all three as text. Unknown
    // extra keys and a trailing carriage return are tolerated.
    const LineCase cases[] = {
        {R"({"id":3,"result":"1"})", true},
        {R"({"id":3,"result":null})", true},
        {"{\"id\":3,\"result\":\"1\"}\r", true},
        {R"({"object":"LumoSystem","method":"NativeSetUserInfo","text":"{}","extra":1})", true},
        {R"({"id":-1,"result":"1"})", false},
        {R"({"id":"3","result":"1"})", false},
        {R"({"id":1.5,"result":"1"})", false},
        {R"({"id":18446744073709551615,"result":"1"})", false},
        {R"({"id":3})", false},
        {R"({"id":3,"result":1})", false},
        {R"({"object":"LumoSystem","method":"NativeSetUserInfo"})", false},
        {R"({"object":"LumoSystem","method":1,"text":""})", false},
        {R"({"object":null,"method":"m","text":""})", false},
        {R"(["object"])", false},
        {"", false},
        {"{\"id\":3,", false},
    };
    for (const LineCase& c : cases) {
        std::string error;
        // The error text is printed with the line, so a failing row shows the parser's reason.
        EXPECT_EQ(HostLine::Parse(c.line, error).has_value(), c.ok) << c.line << " " << error;
    }
    std::string error;
    auto message = HostLine::Parse(R"({"object":"A","method":"B","text":"C"})", error);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->kind, HostLine::Kind::Message);
    // Joining the three fields checks them in one go: a swapped pair would not give "ABC".
    EXPECT_EQ(message->object + message->method + message->text, "ABC");
    auto result = HostLine::Parse(R"({"id":9,"result":null})", error);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->kind, HostLine::Kind::Result);
    EXPECT_EQ(result->id, 9);
    // A null result stays an absent value, which the 16-bit conversion turns into 0, whereas an
    // empty text is refused there.
    EXPECT_EQ(result->result, std::nullopt);
}

// Lines over the limit are dropped whole, reported by size once, and reading resumes after them;
// a line is the same however the stream is cut into reads.
TEST(HostLineSplitterTest, DropsLongLinesWholeAndResumesAtTheNextNewline) {
    // Lists the pieces of a stream as they are read and the lines and drops that must come out, in
    // order.
    struct Case {
        std::vector<std::string> reads;
        std::vector<std::string> events;  // "L:<line>" or "D:<bytes>"
    };
    // With a limit of 8, "12345678" passes and nine characters are dropped. The reported size
    // covers the whole line without its newline, also across reads: 4 + 5 + 4 gives D:13.
    const Case cases[] = {
        {{"abc\n"}, {"L:abc"}},
        {{"ab", "c\nde", "f\n"}, {"L:abc", "L:def"}},
        {{"\n\n"}, {"L:", "L:"}},
        {{"12345678\n"}, {"L:12345678"}},
        {{"123456789\nok\n"}, {"D:9", "L:ok"}},
        {{"1234", "56789", "0123\n", "ok"}, {"D:13", "L:ok"}},
        {{"1234567", "8", "9", "\n", "x\n"}, {"D:9", "L:x"}},
        {{"123456789"}, {"D:9"}},
        {{"a\n123456789012345678901234\nb"}, {"L:a", "D:24", "L:b"}},
    };
    for (const Case& c : cases) {
        lumo::HostLineSplitter splitter(8);
        std::vector<std::string> events;
        auto onLine = [&events](std::string line) { events.push_back("L:" + line); };
        auto onDrop = [&events](std::size_t bytes) {
            events.push_back("D:" + std::to_string(bytes));
        };
        for (const std::string& read : c.reads) {
            splitter.feed(read, onLine, onDrop);
            // Even in the middle of a long line no more than the limit is held, so the rest is
            // counted and not stored.
            EXPECT_LE(splitter.pendingBytes(), 8u);
        }
        // The end of the stream closes the last line: "ok" without a newline is still delivered,
        // an overlong rest is reported as dropped, and nothing is added after a final newline.
        splitter.finish(onLine, onDrop);
        EXPECT_EQ(events, c.events) << ::testing::PrintToString(c.reads);
    }
}

// Two pipes standing in for the host: the test writes the host's lines and reads the game's.
class StdioTransportTest : public ::testing::Test {
  protected:
    // The game reads from toGame_[0] and writes to fromGame_[1]; the test holds the other two
    // ends. The handlers are complete before start, since the reader thread may use them at once.
    void SetUp() override {
        ASSERT_EQ(::pipe(toGame_), 0);
        ASSERT_EQ(::pipe(fromGame_), 0);
        lumo::StdioHostTransport::Handlers handlers;
        // Runs on the transport's reader thread while the test may read the list, hence the lock.
        handlers.onMessage = [this](std::string o, std::string m, std::string t) {
            std::lock_guard lock(mutex_);
            messages_.push_back(o + "." + m + "(" + t + ")");
        };
        // A promise can be set only once, so a second report of the end would throw instead of
        // passing unseen.
        handlers.onEndOfInput = [this] { ended_.set_value(); };
        transport_ = std::make_unique<lumo::StdioHostTransport>(toGame_[0], fromGame_[1], handlers);
        transport_->start();
    }
    void TearDown() override {
        // The transport goes first: its reader uses the descriptors closed below, and its handlers
        // use the mutex, list and promise, which are declared after it and would be destroyed
        // before it.
        transport_.reset();
        for (int fd : {toGame_[0], toGame_[1], fromGame_[0], fromGame_[1]})
            if (fd >= 0) ::close(fd);
    }
    // The pipe blocks when it is full, so a text larger than its buffer gets through only while
    // the transport's reader is draining it.
    void hostWrites(const std::string& text) {
        ASSERT_EQ(::write(toGame_[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    void hostCloses() {
        ::close(toGame_[1]);
        // Marks the end as closed, so TearDown does not close the same number a second time.
        toGame_[1] = -1;
    }
    // Reads what the game wrote so far, up to `count` lines.
    std::vector<std::string> gameLines(size_t count) {
        std::vector<std::string> lines;
        std::string current;
        char c;
        // The read blocks while the pipe is empty and open, so count must not exceed the number of
        // lines the game really sends.
        while (lines.size() < count && ::read(fromGame_[0], &c, 1) == 1) {
            if (c == '\n') {
                lines.push_back(current);
                current.clear();
            } else {
                current += c;
            }
        }
        return lines;
    }
    // Returns a copy made under the lock, which the test can then check without holding it.
    std::vector<std::string> messages() {
        std::lock_guard lock(mutex_);
        return messages_;
    }

    // In each pair, index 0 is the reading end and 1 the writing end; -1 stands for not open.
    int toGame_[2] = {-1, -1};
    int fromGame_[2] = {-1, -1};
    std::unique_ptr<lumo::StdioHostTransport> transport_;
    std::mutex mutex_;
    std::vector<std::string> messages_;
    // Set when the reader meets the end of input. Waiting for it before calling messages makes
    // sure that all lines were handled.
    std::promise<void> ended_;
};

TEST_F(StdioTransportTest, SpeaksTheProtocolAndAnswersOnItsOwnThread) {
    // Carries the result and the id of the thread that delivered it back to the test.
    std::promise<std::pair<std::optional<std::string>, std::thread::id>> answered;
    transport_->call("gameInitCompleted", {});
    transport_->callForResult("gameObtainRemoteConfig",
                              {lumo::HostArg{std::string("remote_show_mrec")}},
                              [&answered](std::optional<std::string> result) {
                                  answered.set_value({result, std::this_thread::get_id()});
                              });
    transport_->call("gameEnterLevel", {lumo::HostArg{int32_t{3}}});
    // Calls go out in the order they were made. Only the one that expects a result carries an id,
    // and numbering starts at 1.
    EXPECT_EQ(gameLines(3),
              (std::vector<std::string>{
                  R"({"call":"gameInitCompleted","args":[]})",
                  R"({"call":"gameObtainRemoteConfig","args":["remote_show_mrec"],"id":1})",
                  R"({"call":"gameEnterLevel","args":[3]})"}));

    // None of these three may disturb the reader: a line that is not JSON, an answer to an id
    // nobody waits for, and JSON that is not an object.
    hostWrites("garbage\n{\"id\":42,\"result\":\"7\"}\n[]\n");
    // One message is split over two writes, and the second write also holds the whole answer, so
    // lines must be found by newline and not by read.
    hostWrites("{\"object\":\"LumoSystem\",\"method\":\"NativeShowRewardWindow\",");
    hostWrites("\"text\":\"{}\"}\n{\"id\":1,\"result\":\" 5\"}\n");
    auto future = answered.get_future();
    // The time limit turns a lost answer into a failure instead of a test that hangs.
    ASSERT_EQ(future.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    const auto [result, thread] = future.get();
    // The transport passes the text on as it came, space included; trimming is left to the 16-bit
    // conversion.
    EXPECT_EQ(result, " 5");
    // Callbacks run on the reader thread, so whatever they share with the game needs its own
    // protection.
    EXPECT_NE(thread, std::this_thread::get_id());
    // Checked as soon as the callback has spoken, so the entry must be removed before the callback
    // runs.
    EXPECT_EQ(transport_->pendingResults(), 0u);

    // The end of input (with a last line lacking its newline) ends the reader once.
    hostWrites(R"({"object":"X","method":"Y","text":"Z"})");
    hostCloses();
    ASSERT_EQ(ended_.get_future().wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(messages(),
              (std::vector<std::string>{"LumoSystem.NativeShowRewardWindow({})", "X.Y(Z)"}));
}

TEST_F(StdioTransportTest, ALineOverOneMebibyteIsDroppedByItsSizeAndTheNextOneRead) {
    // This fixture starts no engine, so the test turns log capture on itself and off again at the
    // end.
    engine::setLogCapture(true);
    engine::clearCapturedLog();
    const std::size_t limit = lumo::HostLineSplitter::kMaxLineBytes;
    auto message = [](const std::string& text) {
        return R"({"object":"O","method":"M","text":")" + text + "\"}";
    };
    // The size of a message with empty text is the fixed frame around it. Filling the text with
    // limit - prefix.size() letters makes the line exactly as long as the limit.
    const std::string prefix = message("");
    // Exactly at the limit: read. One byte over, or far over: dropped, the next line read.
    const std::string atLimit = message(std::string(limit - prefix.size(), 'a'));
    // The six letters of SECRET come on top of a full line, giving limit + 6 bytes, and mark the
    // content so that it can be looked for in the log.
    const std::string overLimit = message("SECRET" + std::string(limit - prefix.size(), 'b'));
    hostWrites(atLimit + "\n");
    hostWrites(overLimit + "\n" + message("next") + "\n");
    hostWrites(std::string(3 * limit, '{') + "\n" + message("after") + "\n");
    // This line has no newline, so its drop is reported when the input ends.
    hostWrites(std::string(limit + 1, 'x'));  // and one cut off by the end of input
    hostCloses();
    ASSERT_EQ(ended_.get_future().wait_for(std::chrono::seconds(20)), std::future_status::ready);
    const auto got = messages();
    // Three messages arrive: the one at the limit and the two that follow dropped lines.
    ASSERT_EQ(got.size(), 3u);
    // The handler stores "O.M(" + text + ")", that is 5 characters plus the letters, so an equal
    // size shows that nothing was cut off.
    EXPECT_EQ(got[0].size(), std::string("O.M()").size() + limit - prefix.size());
    EXPECT_EQ(got[1], "O.M(next)");
    EXPECT_EQ(got[2], "O.M(after)");
    for (const std::size_t bytes : {overLimit.size(), 3 * limit, limit + 1})
        EXPECT_TRUE(engine::logContains("host line dropped: " + std::to_string(bytes) + " bytes"))
            << bytes;
    // A dropped line is logged by its size only; none of its content may appear.
    EXPECT_FALSE(engine::logContains("SECRET"));
    engine::setLogCapture(false);
}

// The reader is waiting for input that does not come, so stop has to wake it without any help from
// the host.
TEST_F(StdioTransportTest, StopsWhileTheHostStaysSilent) {
    transport_->stop();
    // A second stop must do nothing, and TearDown then destroys a transport that is already
    // stopped.
    transport_->stop();
    EXPECT_EQ(transport_->pendingResults(), 0u);
}

}  // namespace
