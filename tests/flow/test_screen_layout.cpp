// The puzzle screens and their popups as the shipped game shows them, at a small and at a tall
// display: no button overlaps another and every text fits its box (the driver's `layout`).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Math.h"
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

// The rectangle of the visible object whose id ends in "/" + `suffix` in a dump, in canvas units.
engine::Rect RectOf(const engine::Json& dump, const std::string& suffix) {
    const engine::Json* o = GameRun::object(dump, suffix);
    if (!o) return {};
    const engine::Json& r = (*o)["rect"];
    return {r.value("x", 0.0f), r.value("y", 0.0f), r.value("w", 0.0f), r.value("h", 0.0f)};
}

// How many pack cards lie whole inside the pack list's viewport.
int WholePackCards(const engine::Json& dump) {
    const engine::Rect view = RectOf(dump, "PackList");
    int whole = 0;
    for (const auto& o : dump["objects"]) {
        const std::string name = o.value("name", "");
        if (name.rfind("Pack_", 0) != 0 || o.value("path", "").find("/Packs/") == std::string::npos)
            continue;
        const engine::Json& r = o["rect"];
        const float y = r.value("y", 0.0f), h = r.value("h", 0.0f);
        if (y >= view.y - 0.5f && y + h <= view.y + view.h + 0.5f) ++whole;
    }
    return whole;
}

// A window taller than 9:16 is filled: the canvas is as tall as the window (1080 x 2400 pixels are
// 1080 x 2400 units), the bars keep their places at its edges and the lists and the board between
// them take the extra height. On a tall display (`--screen`) the top bar stands lower by the
// display's offset.
TEST(ScreenLayout, TallWindowsKeepTheBarsAtTheEdgesAndGiveTheContentTheExtraHeight) {
    const std::vector<std::string> script = {
        "frames 3",       "wait 1",   "settle 3",
        "key back",       "wait 0.8", "dump",
        "tap Pack_b1p01", "wait 0.8", "dump",
        "tap Level1",     "wait 0.6", "tap LevelConfirm/Panel/PlayButton",
        "wait 0.8",       "dump",     "quit"};
    struct Display {
        int height;
        std::string screen;
        float topBarGap;  // from the canvas's top edge to the top bar's
    };
    struct Seen {
        float top, bottom;  // the canvas's edges
        engine::Rect topBar, bottomBar, packList, levelList;
        int wholeCards;
        engine::Rect counters, board, cell, buttons;
    };
    std::vector<Seen> seen;
    for (const Display& display :
         {Display{1920, "1080x1920", 0.0f}, Display{2400, "1080x1920", 0.0f},
          Display{2400, "1080x2400", 120.0f}}) {
        SCOPED_TRACE(std::to_string(display.height) + " " + display.screen);
        TempDir dir;
        const GameRun run = RunGame(dir.path() / "data", script,
                                    {"--window-width", "1080", "--window-height",
                                     std::to_string(display.height), "--screen", display.screen});
        ASSERT_EQ(run.exitCode, 0) << run.log;
        const engine::Json home = run.answer(6);
        const engine::Json levels = run.answer(9);
        const engine::Json game = run.answer(14);
        for (const engine::Json* answer : {&home, &levels, &game})
            ASSERT_TRUE(answer->value("ok", false)) << answer->dump();
        // One unit is one pixel at this width: the canvas's top edge is the window's.
        const float top = display.height / 2.0f, bottom = -top;
        Seen s{top,
               bottom,
               RectOf(home, "TopBar"),
               RectOf(home, "BottomBar"),
               RectOf(home, "PackList"),
               RectOf(levels, "LevelList"),
               WholePackCards(home),
               RectOf(game, "game/Counters"),
               RectOf(game, "game/Board"),
               RectOf(game, "Board/Cells/GridCell"),
               RectOf(game, "Buttons/UndoButton")};
        EXPECT_NEAR(s.topBar.y + s.topBar.h, top - display.topBarGap, 1.0f);
        EXPECT_NEAR(s.topBar.w, 1080.0f, 1.0f);
        // The lists lie between the bars.
        for (const engine::Rect& list : {s.packList, s.levelList}) {
            EXPECT_GE(list.y, s.bottomBar.y + s.bottomBar.h - 0.5f);
            EXPECT_LE(list.y + list.h, s.topBar.y + 0.5f);
        }
        EXPECT_GT(s.cell.w, 0.0f);
        seen.push_back(s);
    }
    const Seen& base = seen[0];
    for (size_t i = 1; i < seen.size(); ++i) {
        const Seen& tall = seen[i];
        SCOPED_TRACE(i);
        // The bottom bar keeps its distance from the bottom edge.
        EXPECT_NEAR(tall.bottomBar.y - tall.bottom, base.bottomBar.y - base.bottom, 1.0f);
        // Each list is taller by the extra height, less what the lowered top bar takes.
        const float extra = (tall.top - base.top) * 2.0f - (i == 2 ? 120.0f : 0.0f);
        EXPECT_NEAR(tall.packList.h, base.packList.h + extra, 1.0f);
        EXPECT_NEAR(tall.levelList.h, base.levelList.h + extra, 1.0f);
        EXPECT_GT(tall.wholeCards, base.wholeCards);
        // The board's area grows; a square board is as wide as before, its width holds it.
        EXPECT_GT(tall.board.h, base.board.h + 100.0f);
        EXPECT_NEAR(tall.cell.w, base.cell.w, 0.01f);
        // The in-level buttons lie on the canvas, no nearer its bottom edge than on a 9:16 window.
        EXPECT_GE(tall.buttons.y, tall.bottom);
        EXPECT_GE(tall.buttons.y - tall.bottom, base.buttons.y - base.bottom - 0.5f);
    }
    // On the same display, the counters keep their distance from the top edge.
    EXPECT_NEAR(seen[1].top - (seen[1].counters.y + seen[1].counters.h),
                base.top - (base.counters.y + base.counters.h), 1.0f);
}

}  // namespace
}  // namespace lumo::test
