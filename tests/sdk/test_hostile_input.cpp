// Hostile or broken texts from the host and the reward server, each a row of one table: what
// reaches the callback, and what reaches the log (never a secret, never an unreadable text).

#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "BaseFixture.h"
#include "engine/core/Log.h"
#include "sdk/base/LumoAppEnvironment.h"
#include "sdk/base/LumoAppInteraction.h"
#include "sdk/base/LumoSystem.h"

namespace {

using lumo::LumoAppEnvironment;
using lumo::LumoSystem;

enum class Entry { UserInfo, Video, Window, Login };

struct HostileCase {
    const char* name;
    Entry entry;
    std::string text;
    /// The callback's (number, text), or nullopt when it must not run. For user info and the
    /// login: whether it applied (number 1).
    std::optional<std::pair<int, std::string>> runs;
    /// Must appear in the log (empty: nothing required).
    std::string logged;
    /// Must not appear in the log.
    std::string neverLogged;
};

// Printed in test names and failures instead of the raw bytes of the case.
void PrintTo(const HostileCase& c, std::ostream* os) {
    *os << c.name;
}

std::string Nested(int depth, const std::string& inner) {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

// About 66,000 nested arrays around a secret: a 132 KB line.
const std::string kDeep = Nested(66'000, "\"SECRET-DEEP\"");

// An object of `head` and `members` more members "key<i>":0 (80k make an 890 KB line).
std::string Wide(const std::string& head, int members) {
    std::string text = "{" + head;
    for (int i = 0; i < members; ++i) text += ",\"key" + std::to_string(i) + "\":0";
    return text + "}";
}

class HostileInputTest : public lumo::test::BaseFixture,
                         public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileInputTest, NeitherCrashesNorLeaks) {
    const HostileCase& c = GetParam();
    LumoSystem& system =
        *engine().sceneRoot().addChild(LumoSystem::kObjectName)->addComponent<LumoSystem>();
    std::optional<std::pair<int, std::string>> got;
    auto record = [&got](int n, const std::string& t) { got.emplace(n, t); };
    // A video request that waits on the channel "c": nothing answers on another platform.
    lumo::LumoAppInteraction::Configure(lumo::RunMode::OtherPlatform, lumo::HostPlatform::Other,
                                        nullptr);
    const lumo::RewardVideoRequest request = system.GameShowRewardVideoAd("c", record);
    lumo::LumoAppInteraction::Configure(lumo::RunMode::Development, lumo::HostPlatform::Editor,
                                        nullptr);
    system.SetNativeShowRewardWindowCallback(record);
    system.SetOnUserInfoUpdatedCallback([&got] { got.emplace(1, ""); });
    engine::clearCapturedLog();

    switch (c.entry) {
        case Entry::UserInfo:
            system.NativeSetUserInfo(c.text);
            break;
        case Entry::Video:
            system.NativeShowRewardVideoAd(c.text);
            break;
        case Entry::Window:
            system.NativeShowRewardWindow(c.text);
            break;
        case Entry::Login:
            if (LumoSystem::ApplyLoginResponse(c.text)) got.emplace(1, "");
            break;
    }
    EXPECT_EQ(got, c.runs);
    if (!c.logged.empty()) {
        EXPECT_TRUE(engine::logContains(c.logged)) << c.logged;
    }
    if (!c.neverLogged.empty()) {
        EXPECT_FALSE(engine::logContains(c.neverLogged)) << c.neverLogged;
    }
}

const auto kNo = std::nullopt;
std::optional<std::pair<int, std::string>> Runs(int n, std::string t = "") {
    return std::make_pair(n, std::move(t));
}

INSTANTIATE_TEST_SUITE_P(
    Table, HostileInputTest,
    ::testing::Values(
        // Deep nesting: refused before anything recursive runs; only the size is logged.
        HostileCase{"deep_user_info", Entry::UserInfo, kDeep, kNo,
                    "NativeSetUserInfo<" + std::to_string(kDeep.size()) + " bytes, not JSON>",
                    "SECRET-DEEP"},
        HostileCase{"deep_user_info_member", Entry::UserInfo,
                    "{\"environment\":{\"token\":" + Nested(66'000, "1") + "}}", kNo,
                    "nested deeper than 64", "[[[["},
        HostileCase{"deep_login_answer", Entry::Login, kDeep, kNo, "userinfo: <", "SECRET-DEEP"},
        HostileCase{"deep_login_object", Entry::Login,
                    "{\"token\":\"T\",\"mac_key\":\"K\",\"x\":" + Nested(70'000, "0") + "}", kNo,
                    "nested deeper than 64", "[[[["},
        HostileCase{"deep_video", Entry::Video, "{\"isSuccess\":1,\"x\":" + kDeep + "}", kNo,
                    "nested deeper than 64", ""},
        HostileCase{"deep_window", Entry::Window, kDeep, kNo, "nested deeper than 64", ""},
        // Just inside the limit: read as usual.
        HostileCase{"user_info_at_the_depth_limit", Entry::UserInfo,
                    "{\"environment\":{\"x\":" + Nested(62, "1") + "}}", Runs(1), "", ""},
        // Texts that do not parse are never logged, whatever a pattern would have missed.
        HostileCase{"escaped_key_cut_off", Entry::UserInfo,
                    R"({"environment":{"\u0074oken":"SECRET-ESC","mac":"M)", kNo,
                    "NativeSetUserInfo<50 bytes, not JSON>", "SECRET-ESC"},
        HostileCase{"single_quoted_keys", Entry::UserInfo,
                    R"({'environment':{'token':'SECRET-SQ'}})", kNo, "bytes, not JSON>",
                    "SECRET-SQ"},
        HostileCase{"login_not_json", Entry::Login, R"({token:SECRET-LOGIN, mac_key:K})", kNo,
                    "userinfo: <", "SECRET-LOGIN"},
        // An escaped key that parses is a secret like any other.
        HostileCase{"escaped_key_parsed", Entry::UserInfo,
                    R"({"environment":{"\u0074oken":"SECRET-OK"}})", Runs(1),
                    R"(NativeSetUserInfo{"environment":{"token":"***"}})", "SECRET-OK"},
        // Objects wider than any real message: refused before they are built, by their width.
        HostileCase{"many_keys_user_info", Entry::UserInfo,
                    Wide(R"("environment":{"token":"SECRET-WIDE"})", 80'000), kNo,
                    "NativeSetUserInfo: an object with more than 1000 members", "SECRET-WIDE"},
        HostileCase{"many_keys_login_answer", Entry::Login,
                    Wide(R"("token":"SECRET-WIDE","mac_key":"K")", 90'000), kNo,
                    "login: an object with more than 1000 members", "key1"},
        HostileCase{"many_keys_video", Entry::Video, Wide(R"("isSuccess":1)", 1'000), kNo,
                    "an object with more than 1000 members", "key999"},
        HostileCase{"keys_within_the_limit", Entry::Window, Wide(R"("rewardCashAmount":7)", 999),
                    Runs(7), "", ""},
        // Outside text in the log is escaped: a newline (white space to JSON) forges no line.
        HostileCase{"newline_in_video_answer", Entry::Video,
                    "{\"isSuccess\":1,\"channel\":\"c\",\n\"x\":\"[error] FORGED LINE\"}",
                    Runs(1, "c"), R"(NativeShowRewardVideoAd - {"isSuccess":1,"channel":"c",\n"x")",
                    "\n"},
        HostileCase{"newline_in_window_text", Entry::Window, "{\"rewardCashAmount\":1}\r\nX", kNo,
                    R"(NativeShowRewardWindow - {"rewardCashAmount":1}\r\nX)", "\n"},
        // ... and cut, with its length told.
        HostileCase{"long_user_info", Entry::UserInfo,
                    R"({"environment":{"token":"SECRET-LONG","appChannel":")" +
                        std::string(2 << 20, 'x') + "\"}}",
                    Runs(1), "xxx... (2097" /* the redacted text's size */, std::string(201, 'x')},
        HostileCase{
            "long_login_answer", Entry::Login,
            R"({"token":"SECRET-LONG","mac_key":"K","motd":")" + std::string(5000, 'y') + "\"}",
            Runs(1), R"(userinfo: {"token":"***","mac_key":"***","motd":"yyy)",
            std::string(201, 'y')},
        // Fractional numbers convert to 32 bits: nearest, halves to even.
        HostileCase{"fractional_is_success", Entry::Video, R"({"isSuccess":1.5,"channel":"c"})",
                    Runs(2, "c"), "", ""},
        HostileCase{"fractional_is_success_below_a_half", Entry::Video,
                    R"({"isSuccess":1.25,"channel":"c"})", Runs(1, "c"), "", ""},
        HostileCase{"fractional_reward_amount", Entry::Window,
                    R"({"rewardCashAmount":12.5,"rewardCashFormat":"f"})", Runs(12, "f"), "", ""},
        HostileCase{"fractional_reward_amount_odd_half", Entry::Window,
                    R"({"rewardCashAmount":13.5})", Runs(14), "", ""},
        HostileCase{"negative_half", Entry::Window, R"({"rewardCashAmount":-2.5})", Runs(-2), "",
                    ""},
        HostileCase{"fraction_past_32_bits", Entry::Window, R"({"rewardCashAmount":2147483647.5})",
                    kNo, "not a 32-bit integer", ""},
        HostileCase{"fractional_text_stays_refused", Entry::Window,
                    R"({"rewardCashAmount":"12.5"})", kNo, "not a 32-bit integer", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
