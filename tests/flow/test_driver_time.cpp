// The automation driver's time is the script's time: between two commands no frame runs, so a
// script gives the same answers however fast or slow the machine runs it or its writer is.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "support/DrivenGame.h"

namespace lumo::test {
namespace {

namespace fs = std::filesystem;

TEST(DriverTime, NoFrameRunsAndTheClockStandsStillBetweenCommands) {
    char pattern[] = "/tmp/lumo-driver-time-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    {
        DrivenGame game(
            {"--headless", "--data-dir", (dir / "data").string(), "--now", "2026-05-04T09:00:00"});
        const auto first = game.command("frames 30");
        const auto clockBefore = game.command("clock");
        ASSERT_TRUE(first && clockBefore);
        std::this_thread::sleep_for(std::chrono::seconds(2));  // a slow writer
        const auto state = game.command("state");
        const auto clockAfter = game.command("clock");
        ASSERT_TRUE(state && clockAfter);
        EXPECT_EQ((*state)["frame"], (*first)["frame"]);
        EXPECT_EQ((*clockAfter)["now"], (*clockBefore)["now"]);
        // Time passes through the commands that ask for it.
        const auto waited = game.command("wait 1");
        const auto clockLater = game.command("clock");
        ASSERT_TRUE(waited && clockLater);
        EXPECT_EQ((*waited)["frame"].get<int>(), (*first)["frame"].get<int>() + 60);
        EXPECT_EQ((*clockLater)["now"], "2026-05-04T09:00:01");
        ASSERT_TRUE(game.command("quit"));
        EXPECT_EQ(game.waitExit(std::chrono::seconds(20)), 0);
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace lumo::test
