// lumo-replay end to end: a script on standard input, JSON lines on standard output.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/formats/Json.h"
#include "tests/flow/GameRun.h"
#include "tests/game/BoardFixtures.h"

namespace {

namespace fs = std::filesystem;

// The path is built from the build directory, so the tests do not depend on where they are
// started.
const fs::path kReplay = fs::path(LUMO_BINARY_DIR) / "tools" / "lumo-replay";

// Each test gets an empty directory for its level and script, runs the built tool through a shell
// and looks at the lines that come back. Nothing here calls the tool's code directly.
class ReplayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running. It returns before dir_ is set,
        // which is why TearDown tests for an empty path.
        if (!fs::exists(kReplay)) GTEST_SKIP() << "lumo-replay is not built: " << kReplay;
        // The process id keeps test programs that run at the same time apart. Tests within one
        // process reuse the name one after another, because TearDown removes the directory each
        // time.
        dir_ = fs::temp_directory_path() / ("lumo-replay-test-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    // Runs the tool on `level` with `script`; returns standard output's lines.
    std::vector<std::string> Run(const std::string& level, const std::string& script,
                                 const std::string& options = "", int* status = nullptr) {
        // The stream is a temporary, so it is flushed and closed at the end of the statement. The
        // tool would otherwise be able to start before the text is on disk.
        std::ofstream(dir_ / "level.txt") << level;
        std::ofstream(dir_ / "script.txt") << script;
        // Paths stand in single quotes so that spaces in them survive the shell. The options stay
        // unquoted because the shell has to split them into separate arguments.
        const std::string command = "'" + kReplay.string() + "' '" + (dir_ / "level.txt").string() +
                                    "' " + options + " < '" + (dir_ / "script.txt").string() +
                                    "' 2>/dev/null";
        FILE* pipe = popen(command.c_str(), "r");
        std::vector<std::string> lines;
        // A line longer than 65535 bytes, line feed included, would be returned as several
        // entries.
        char buffer[65536];
        while (pipe && fgets(buffer, sizeof buffer, pipe)) {
            std::string line(buffer);
            if (!line.empty() && line.back() == '\n') line.pop_back();
            lines.push_back(line);
        }
        // pclose waits for the command to end, so the status is known only after all output has
        // been read. A pipe that did not open, or a shell that did not exit normally, gives -1,
        // which no real exit code equals.
        const int rc = pipe ? pclose(pipe) : -1;
        if (status) *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
        return lines;
    }

    fs::path dir_;
};

TEST_F(ReplayTest, PrintsEventsSoundsHostCallsAndState) {
    // The second state is asked for while the second line is still held. Both lines are connected
    // there, but the expected moves and linesText still count one. The last state comes after a
    // reset and two more lines: its 2 moves show that the count began again at zero.
    const auto out = Run(lumo::test::TwoLines3x3(),
                         "state\n"
                         "down 0 0\ndrag 1 0\ndrag 2 0\nup\n"
                         "down 0 2\ndrag 1 2\ndrag 1 1\ndrag 2 1\n"
                         "state\nup\n"
                         "undo\n"
                         "wait 30\nreset\n"
                         "down 0 0\ndrag 0 1\ndrag 1 1\ndrag 1 0\ndrag 2 0\nup\n"
                         "down 0 2\ndrag 1 2\ndrag 2 2\ndrag 2 1\nup\n"
                         "state\n");
    // The fill agrees with counting cells that are not dots: nine cells less four dots leave five,
    // and the paths 0,0 to 2,0 and 0,2 to 2,1 pass through one and two of them, so 3 / 5 gives
    // 60%.
    const std::vector<std::string> expected = {
        R"({"lines":[[[0,0],[2,0]],[[0,2],[2,1]]],"connected":[false,false],"cut":[],"moves":0,"linesText":"0/2","fillText":"0%","fillTip":false,"undo":false,"complete":false})",
        R"({"sound":"connect","index":0})",
        R"({"sound":"connect","index":1})",
        R"({"lines":[[[0,0],[1,0],[2,0]],[[0,2],[1,2],[1,1],[2,1]]],"connected":[true,true],"cut":[],"moves":1,"linesText":"1/2","fillText":"60%","fillTip":false,"undo":true,"complete":false})",
        R"({"call":"gameLogEvent","args":["custom_click_undobtn",""]})",
        R"({"call":"gameShowInterstitialAd","args":["{\"channel\":\"click_replaybtn_ad_playcount\"}"]})",
        R"({"call":"gameLogEvent","args":["custom_click_replaybtn",""]})",
        R"({"sound":"connect","index":0})",
        R"({"sound":"connect","index":1})",
        R"({"event":"ActiveLevelCompleted","data":[2]})",
        R"({"lines":[[[0,0],[0,1],[1,1],[1,0],[2,0]],[[0,2],[1,2],[2,2],[2,1]]],"connected":[true,true],"cut":[],"moves":2,"linesText":"2/2","fillText":"100%","fillTip":false,"undo":true,"complete":true})",
    };
    // The whole list is compared, so an additional line or a changed order of sounds, calls and
    // events fails as well.
    EXPECT_EQ(out, expected);
}

TEST_F(ReplayTest, CutsAndTheBrokenSound) {
    // The second line is dragged onto the first at 2 2 and not released, so the state shows the
    // cut while the drag is still under way.
    const auto out = Run(lumo::test::Crossing4x8(),
                         "down 2 0\ndrag 2 6\ndrag 2 7\nup\n"
                         "down 1 2\ndrag 2 2\nstate\n");
    ASSERT_GE(out.size(), 3u);
    EXPECT_EQ(out[1], R"({"sound":"lineBroken"})");
    EXPECT_NE(out[2].find(R"("cut":[[2,1],[2,2]])"), std::string::npos) << out[2];
}

TEST_F(ReplayTest, GuideLevelTakesItsStartCell) {
    // The press on 1 1 and the drag to 1 0 leave nothing in the path. The line is unfinished: its
    // last entry, 2,2, is the other dot, just as an undrawn line lists its two dots.
    const auto out =
        Run(lumo::test::OneLine3x3(), "down 1 1\nup\ndown 0 0\ndrag 1 0\ndrag 0 2\nup\nstate\n",
            "--playing-level 0 --start-cell 0,0");
    // One line of output means that neither a sound nor an event was printed before the state.
    ASSERT_EQ(out.size(), 1u);
    EXPECT_NE(out[0].find(R"("lines":[[[0,0],[0,1],[0,2],[2,2]]])"), std::string::npos) << out[0];
}

TEST_F(ReplayTest, BadInputIsReportedNotFatal) {
    int status = 0;
    const auto out = Run(lumo::test::OneLine3x3(), "jump 1 1\ndown x\nstate\n", "", &status);
    // Both bad commands are passed over and the state is still answered, but the exit status
    // remembers the error.
    EXPECT_EQ(out.size(), 1u);
    EXPECT_EQ(status, 1);
    Run("not a level", "state\n", "", &status);
    EXPECT_EQ(status, 1);
}

// `lumo --level FILE` with the driver's board commands answers the same board state as the
// replay prints for the same moves.
TEST_F(ReplayTest, TheDriversBoardStateIsTheReplaysStateLine) {
    const fs::path game = fs::path(LUMO_BINARY_DIR) / "app" / "lumo";
    if (!fs::exists(game)) GTEST_SKIP() << "lumo is not built: " << game;
    // Three lines along the rows of a 3 x 3 board: passes the level tool's checks.
    const std::string level =
        "u1\n{\"rows\":3,\"cols\":3,\"cells\":[[0,0,0],[0,0,0],[0,0,0]],"
        "\"line_coords\":[[0,0,0,1,0,2],[1,0,1,1,1,2],[2,0,2,1,2,2]]}\n";
    // The five states cover a finished line, a partial one, its undo, a drag that goes on past the
    // dot at 2 2 to another line's dot, and a reset.
    const auto replayed = Run(level,
                              "down 0 0\ndrag 0 1\ndrag 0 2\nup\nstate\n"
                              "down 1 0\ndrag 1 1\nup\nstate\nundo\nstate\n"
                              "down 2 0\ndrag 2 1\ndrag 2 2\ndrag 1 2\nup\nstate\nreset\nstate\n");
    std::vector<std::string> replayStates;
    // Sounds, host calls and events are dropped, since only the board states are compared.
    for (const auto& line : replayed)
        if (line.rfind("{\"lines\"", 0) == 0) replayStates.push_back(line);
    ASSERT_EQ(replayStates.size(), 5u);

    std::ofstream(dir_ / "level.txt") << level;
    // These are the script's moves in the same order. Unlike the script's up, the driver's up
    // names a cell: the last one dragged to.
    const auto run =
        lumo::test::RunGame(dir_ / "data", {"board down 0 0", "board drag 0 1", "board drag 0 2",
                                            "board up 0 2",   "board state",    "board down 1 0",
                                            "board drag 1 1", "board up 1 1",   "board state",
                                            "board undo",     "board state",    "board down 2 0",
                                            "board drag 2 1", "board drag 2 2", "board drag 1 2",
                                            "board up 1 2",   "board state",    "board reset",
                                            "board state",    "board nothing",  "quit"},
                            {"--level", (dir_ / "level.txt").string()});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    std::vector<std::string> driverStates;
    // Answers are numbered by command, counting from 1, so these are the five "board state"
    // commands. Adding or removing a command above shifts them, and also the 20 below.
    for (int line : {5, 9, 11, 17, 19}) {
        engine::Json answer = run.answer(line);
        ASSERT_TRUE(answer.value("ok", false)) << answer.dump();
        // These members belong to the driver's answer and not to the board. What is left is
        // compared as text, so the order of the members has to match too.
        for (const char* key : {"line", "cmd", "ok", "frame"}) answer.erase(key);
        driverStates.push_back(engine::toCompactJson(answer));
    }
    EXPECT_EQ(driverStates, replayStates);
    // The unknown command must be refused. The default of true makes an answer without "ok" fail.
    EXPECT_FALSE(run.answer(20).value("ok", true));
}

}  // namespace
