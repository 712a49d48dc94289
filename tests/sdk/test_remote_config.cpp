/*
 * Checks the remote settings in three situations: untouched defaults, fetched through a host app,
 * and fetched with no host attached. The settings are static atomics that the tests read by key
 * through value(). With a host, InitRemoteConfig() sends one request per key and returns at once;
 * the answers arrive later, matched by request id, and may come from another thread.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "BaseFixture.h"
#include "engine/core/Log.h"
#include "sdk/base/RemoteConfigController.h"

namespace {

using RC = lumo::RemoteConfigController;

// Looks the key up in a table of pointers, so the load sees the setting as it is at the call. An
// unknown key records a failure without stopping the test and returns -1, a value no test here
// expects.
int32_t value(const char* key) {
    const std::pair<const char*, std::atomic<int32_t>*> fields[] = {
        {"remote_home_level_entrance_decoration", &RC::remote_home_level_entrance_decoration},
        {"remote_game_interstitial_until_level", &RC::remote_game_interstitial_until_level},
        {"remote_unity_show_banner", &RC::remote_unity_show_banner},
        {"remote_speed_up_withdrawal", &RC::remote_speed_up_withdrawal},
        {"remote_show_mrec", &RC::remote_show_mrec},
        {"remote_interstitial_ad_interval", &RC::remote_interstitial_ad_interval},
        {"remote_activity_lottery_entry_on", &RC::remote_activity_lottery_entry_on},
    };
    for (const auto& [name, field] : fields)
        if (std::string(name) == key) return field->load();
    ADD_FAILURE() << "no field " << key;
    return -1;
}

// The fetch order of start-up.
const char* const kOrder[] = {
    "remote_game_interstitial_until_level",
    "remote_unity_show_banner",
    "remote_show_mrec",
    "remote_speed_up_withdrawal",
    "remote_home_level_entrance_decoration",
    "remote_interstitial_ad_interval",
    "remote_activity_lottery_entry_on",
};

class RemoteConfigTest : public lumo::test::BaseFixture {};

TEST_F(RemoteConfigTest, StartsWithTheDefaults) {
    const std::pair<const char*, int32_t> defaults[] = {
        {"remote_home_level_entrance_decoration", 1},
        {"remote_game_interstitial_until_level", 0},
        {"remote_unity_show_banner", 1},
        {"remote_speed_up_withdrawal", 1},
        {"remote_show_mrec", 1},
        {"remote_interstitial_ad_interval", 60},
        {"remote_activity_lottery_entry_on", 1},
    };
    for (const auto& [key, expected] : defaults) EXPECT_EQ(value(key), expected) << key;
}

TEST_F(RemoteConfigTest, HostedFetchesInOrderAndStoresAnswersFromTheHostThread) {
    auto& host = hosted();
    RC::InitRemoteConfig();
    const auto calls = host.calls();
    // Stops the test on a wrong count, since the loop below indexes kOrder, which has seven
    // entries.
    ASSERT_EQ(calls.size(), 7u);
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].method, "gameObtainRemoteConfig");
        EXPECT_EQ(std::get<std::string>(calls[i].args.at(0)), kOrder[i]);
    }
    EXPECT_EQ(value("remote_interstitial_ad_interval"), 60);  // nothing answered yet

    // Answers in no particular order, on another thread, one of them unusable.
    const auto ids = host.pendingIds();
    // The ids follow the fetch order, so ids[6] belongs to kOrder[6]. ids[4] gets no answer, and
    // its setting must stay at 1.
    std::thread hostThread([&] {
        host.answer(ids[6], "2");           // lottery entry: stored, and only 1 means on
        host.answer(ids[1], "0");           // banner off
        host.answer(ids[5], " 30 ");        // interval
        host.answer(ids[3], "2");           // speed-up: stored, counts as off
        host.answer(ids[0], "letters");     // keeps its default
        host.answer(ids[2], std::nullopt);  // no result counts as 0
    });
    // The values are read straight after the join with no frame run in between, so an answer must
    // take effect without help from the frame loop.
    hostThread.join();
    EXPECT_EQ(value("remote_activity_lottery_entry_on"), 2);
    EXPECT_EQ(value("remote_unity_show_banner"), 0);
    EXPECT_EQ(value("remote_interstitial_ad_interval"), 30);
    EXPECT_EQ(value("remote_speed_up_withdrawal"), 2);
    // The default is 0 as well, so this value cannot tell a kept default from a stored 0; the
    // absent log line checked below does.
    EXPECT_EQ(value("remote_game_interstitial_until_level"), 0);
    EXPECT_EQ(value("remote_show_mrec"), 0);
    EXPECT_EQ(value("remote_home_level_entrance_decoration"), 1);  // never answered
    EXPECT_TRUE(engine::logContains("远程配置读取 - remote_unity_show_banner - 0"));
    EXPECT_TRUE(engine::logContains("远程配置读取 - remote_interstitial_ad_interval - 30"));
    EXPECT_FALSE(engine::logContains("远程配置读取 - remote_game_interstitial_until_level"));
}

TEST_F(RemoteConfigTest, OffHostEveryKeyIsZeroWhenInitReturns) {
    for (auto mode : {lumo::RunMode::Development, lumo::RunMode::OtherPlatform}) {
        // The first mode leaves every setting at 0, so without this the second would pass even if
        // it stored nothing.
        RC::RestoreDefaults();
        lumo::LumoAppInteraction::Configure(mode, lumo::HostPlatform::Other, nullptr);
        RC::InitRemoteConfig();
        for (const char* key : kOrder) EXPECT_EQ(value(key), 0) << key;
    }
}

}  // namespace
