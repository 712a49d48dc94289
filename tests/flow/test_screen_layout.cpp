// The puzzle screens and their popups as the shipped game shows them, at a small and at a tall
// display: no button overlaps another and every text fits its box (the driver's `layout`).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/GameRun.h"
#include "ui/TempDir.h"

namespace lumo::test {
namespace {

TEST(ScreenLayout, EveryButtonAndTextOfTheScreensHasItsOwnPlace) {
    struct Display {
        std::vector<std::string> args;
    };
    const std::vector<Display> displays = {
        {{"--window-width", "540", "--window-height", "960"}},
        {{"--window-width", "1080", "--window-height", "2400", "--screen", "1080x2400"}},
    };
    // Home, settings, a pack's levels, the unlock popup of a pack held by its stars too, a win.
    const std::vector<std::string> script = {"frames 3",
                                             "wait 1",
                                             "settle 3",
                                             "key back",
                                             "wait 0.8",
                                             "layout",
                                             "tap SettingsButton",
                                             "wait 0.6",
                                             "layout",
                                             "settings close",
                                             "wait 0.4",
                                             "tap Pack_b1p01",
                                             "wait 0.8",
                                             "layout",
                                             "tap Level1",
                                             "wait 0.6",
                                             "layout",
                                             "tap LevelConfirm/Panel/CloseButton",
                                             "wait 0.4",
                                             "key back",
                                             "wait 0.8",
                                             "press 0 -400",
                                             "move 0 -300",
                                             "move 0 -200",
                                             "move 0 -100",
                                             "release",
                                             "wait 1",
                                             "tap Pack_b1p04/UnlockButton",
                                             "wait 0.6",
                                             "layout",
                                             "tap UnlockPopup/Panel/CloseButton",
                                             "wait 0.4",
                                             "tap ContinueButton",
                                             "wait 0.8",
                                             "board solve",
                                             "wait 1.9",
                                             "layout",
                                             "quit"};
    for (const Display& display : displays) {
        SCOPED_TRACE(display.args[1]);
        TempDir dir;
        const GameRun run = RunGame(dir.path() / "data", script, display.args);
        ASSERT_EQ(run.exitCode, 0) << run.log;
        int looks = 0;
        for (const auto& answer : run.answers) {
            EXPECT_TRUE(answer.value("ok", false)) << answer.dump();
            if (answer.value("cmd", "") != "layout") continue;
            ++looks;
            EXPECT_EQ(answer.value("faults", engine::Json::array()), engine::Json::array())
                << "line " << answer.value("line", 0);
        }
        EXPECT_EQ(looks, 6);
    }
}

}  // namespace
}  // namespace lumo::test
