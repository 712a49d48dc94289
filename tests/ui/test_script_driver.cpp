/*
 * Runs the engine from text scripts and checks the JSON answers that the ScriptDriver writes, one
 * line per command. The fixture builds a small scene, writes the script to a temporary directory,
 * attaches the driver and steps frames until the engine is asked to quit, which happens when the
 * script runs out. A separate thread reads the script, so the stepping loops sleep briefly between
 * frames and give up after 20 seconds instead of hanging. Other tests feed commands through a
 * FIFO, register commands of their own, save a picture, or ask the game for its current screen.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <httplib.h>

#include <chrono>
#include <sstream>
#include <thread>

#include "engine/automation/ScriptDriver.h"
#include "engine/net/HttpClient.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"
#include "game/ui/GameAutomation.h"
#include "support/EngineFixture.h"
#include "ui/ScreenScene.h"
#include "ui/TempDir.h"

namespace lumo::test {
namespace {

// Records the pointer events that reach it.
class PointerRecorder : public engine::Component, public engine::PointerHandler {
  public:
    std::vector<std::string> events;
    void onPointerDown(const engine::PointerEvent& e) override { record("down", e); }
    void onPointerMove(const engine::PointerEvent& e) override { record("move", e); }
    void onPointerUp(const engine::PointerEvent& e) override { record("up", e); }
    bool raycastTarget() const override { return true; }

  private:
    // Gives text such as "down 3 -300 600": what happened, the pointer id, then the position.
    // Stream output prints whole floats without decimals, so the expected strings stay short.
    void record(const char* what, const engine::PointerEvent& e) {
        std::ostringstream out;
        out << what << " " << e.pointerId << " " << e.position.x << " " << e.position.y;
        events.push_back(out.str());
    }
};

// Counts the frames in which the back key was down.
class BackKeyCounter : public engine::Component {
  public:
    int count = 0;
    void update(float) override {
        // Polled once a frame, so a press that lasted two frames would count as 2.
        if (engine().input().backPressed()) ++count;
    }
};

class ScriptDriverTest : public EngineFixture {
  protected:
    // The scene name "Tiny" becomes the first part of the ids and paths in the tests. loadSceneNow
    // calls build before it returns, so the widget pointers are set when a test body starts.
    void SetUp() override {
        EngineFixture::SetUp();
        engine().scenes().registerScene(0, "Tiny",
                                        [this](engine::Scene& scene) { build(scene.root()); });
        engine().scenes().loadSceneNow(0);
    }

    // Lays out one object for each situation the commands must tell apart: a button with a text
    // child, an inactive button, two siblings with the same name, and a pad that records pointer
    // events.
    void build(engine::GameObject& root) {
        engine::GameObject* play = root.addChild("PlayButton");
        play->rect().setSize({300, 120});
        play->rect().position = {100, 200};
        play->addComponent<engine::Image>(engine::Color::hex(0x33aa55));
        playButton = play->addComponent<engine::Button>();
        // The label has no button of its own, which lets a test tap a child and see the parent
        // clicked.
        play->addChild("Label")->addComponent<engine::Text>("Play");

        engine::GameObject* hidden = root.addChild("HiddenButton");
        hidden->addComponent<engine::Button>();
        hidden->setActive(false);

        engine::GameObject* list = root.addChild("List");
        list->rect().position = {0, -400};
        for (int i = 0; i < 2; ++i) {
            // Both rows get the same name on purpose, so that name and path are ambiguous and only
            // the id tells them apart.
            engine::GameObject* row = list->addChild("Row");
            row->rect().setSize({200, 80});
            // The rows are 100 apart and 80 high, so they don't overlap and a tap at the centre of
            // one cannot land on the other.
            row->rect().position = {0, -100.0f * i};
            rows.push_back(row->addComponent<engine::Button>());
        }

        engine::GameObject* pad = root.addChild("Pad");
        pad->rect().setSize({200, 200});
        // Centred here with a size of 200, the pad covers x from -400 to -200 and y from 500 to
        // 700, so the press at -300 600 and the move to -250 610 both fall inside it.
        pad->rect().position = {-300, 600};
        pad->addComponent<engine::Image>();
        recorder = pad->addComponent<PointerRecorder>();
        keys = root.addComponent<BackKeyCounter>();
    }

    // Runs the script through a driver and returns its answers.
    std::vector<engine::Json> runScript(const std::string& script) {
        TempDir::write(dir / "script.txt", script);
        std::string error;
        driver = engine::ScriptDriver::attach(engine(), (dir / "script.txt").string(),
                                              (dir / "out.jsonl").string(), error);
        // ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // here and the next line leaves early with no answers.
        EXPECT_TRUE(driver) << error;
        if (!driver) return {};
        stepUntil([&] { return engine().quitRequested(); });
        // stepUntil also returns when its time is up; this check turns such a timeout into a
        // failure.
        EXPECT_TRUE(engine().quitRequested());
        return answers();
    }
    // Steps frames until `done` holds, giving the reader thread time; at most 20 s.
    template <class Done>
    void stepUntil(Done done) {
        // The steady clock is used so that a change of the system time can neither cut the wait
        // short nor stretch it.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < end) {
            engine().step();
            usleep(50);
        }
    }
    // Reads the whole output file again on each call, so it also serves for polling while the
    // driver is still running. Each line must be a JSON object of its own.
    std::vector<engine::Json> answers() const {
        std::vector<engine::Json> out;
        std::istringstream in(TempDir::read(dir / "out.jsonl"));
        for (std::string line; std::getline(in, line);) {
            auto json = engine::parseJsonObject(line);
            EXPECT_TRUE(json) << line;
            if (json) out.push_back(*json);
        }
        return out;
    }

    TempDir dir;
    engine::ScriptDriver* driver = nullptr;
    engine::Button* playButton = nullptr;
    std::vector<engine::Button*> rows;
    PointerRecorder* recorder = nullptr;
    BackKeyCounter* keys = nullptr;
};

TEST_F(ScriptDriverTest, DumpListsVisibleObjectsWithIdsTextsButtonsAndRectangles) {
    auto out = runScript("dump\n");
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0]["cmd"], "dump");
    EXPECT_EQ(out[0]["ok"], true);
    std::map<std::string, engine::Json> byId;
    // Indexed by id because names and paths can repeat; the two rows would otherwise overwrite
    // each other.
    for (const auto& o : out[0]["objects"]) byId[o["id"].get<std::string>()] = o;
    ASSERT_TRUE(byId.count("Tiny/PlayButton"));
    const auto& play = byId["Tiny/PlayButton"];
    EXPECT_EQ(play["name"], "PlayButton");
    EXPECT_EQ(play["path"], "Tiny/PlayButton");
    EXPECT_EQ(play["button"], true);
    EXPECT_TRUE(play["text"].is_null());
    // The rectangle is given by its lower corner: centre 100, 200 minus half of 300 by 120 gives
    // -50, 140.
    EXPECT_EQ(play["rect"], (engine::Json{{"x", -50.0}, {"y", 140.0}, {"w", 300.0}, {"h", 120.0}}));
    EXPECT_EQ(byId["Tiny/PlayButton/Label"]["text"], "Play");
    EXPECT_EQ(byId["Tiny/PlayButton/Label"]["button"], false);
    EXPECT_FALSE(byId.count("Tiny/HiddenButton"));
    EXPECT_TRUE(byId.count("Tiny/List/Row"));
    // The "#2" that tells the second row from the first appears in the id only; the path stays the
    // same for both.
    EXPECT_EQ(byId["Tiny/List/Row#2"]["path"], "Tiny/List/Row");
    // The driver lives on an object in the scene graph too, and it must not list itself.
    EXPECT_FALSE(byId.count("DontDestroyOnLoad/ScriptDriver"));
}

TEST_F(ScriptDriverTest, TapClicksTheObjectByIdOrUniqueName) {
    // The first, second and last lines name exactly one visible object and succeed. The other four
    // are ambiguous, hidden or lack a target, and must answer with an error without clicking
    // anything.
    auto out = runScript(
        "tap PlayButton\n"
        "tap Tiny/List/Row#2\n"
        "tap Row\n"
        "tap HiddenButton\n"
        "tap\n"
        "tap List/Row\n"
        "tap PlayButton/Label\n");
    ASSERT_EQ(out.size(), 7u);
    EXPECT_EQ(out[0]["ok"], true);
    EXPECT_EQ(out[0]["id"], "Tiny/PlayButton");
    EXPECT_EQ(out[0]["hit"], "Tiny/PlayButton");
    // The tap lands at the centre of the object, which is the position build gave the button.
    EXPECT_EQ(out[0]["x"], 100.0);
    EXPECT_EQ(out[0]["y"], 200.0);
    EXPECT_EQ(playButton->clickCount, 2);  // with the tap on its label below
    EXPECT_EQ(out[1]["ok"], true);
    EXPECT_EQ(rows[0]->clickCount, 0);
    EXPECT_EQ(rows[1]->clickCount, 1);
    EXPECT_EQ(out[2]["ok"], false);  // two rows share the name
    EXPECT_NE(out[2]["error"].get<std::string>().find("2 visible objects"), std::string::npos);
    EXPECT_EQ(out[3]["ok"], false);
    EXPECT_EQ(out[3]["error"], "no visible object HiddenButton");
    EXPECT_EQ(out[4]["ok"], false);
    EXPECT_EQ(out[5]["ok"], false);  // both rows have the path Tiny/List/Row
    // The id names the object that was asked for, while hit names the one that received the tap.
    EXPECT_EQ(out[6]["id"], "Tiny/PlayButton/Label");
    EXPECT_EQ(out[6]["hit"], "Tiny/PlayButton");  // the label takes no input: the button gets it
}

// The engine advances 60 frames per second of its own time, so "wait 0.5" takes 30 frames and
// "wait 1" takes 60, however fast the loop really runs.
TEST_F(ScriptDriverTest, FramesAndWaitTakeExactlyTheirTime) {
    auto out = runScript("frames 0\nframes 10\nwait 0.5\nwait 1\nframes 1\n");
    ASSERT_EQ(out.size(), 5u);
    // Each answer carries the frame in which its command ended, so the difference between
    // neighbours is the length of the later one. The leading "frames 0" only supplies a starting
    // point.
    std::vector<int> gaps;
    for (size_t i = 1; i < out.size(); ++i)
        gaps.push_back(out[i]["frame"].get<int>() - out[i - 1]["frame"].get<int>());
    EXPECT_EQ(gaps, (std::vector<int>{10, 30, 60, 1}));
    for (size_t i = 0; i < out.size(); ++i) EXPECT_EQ(out[i]["line"], i + 1);
}

TEST_F(ScriptDriverTest, SettleWaitsForServerAnswers) {
    // A loopback port that accepts and answers after a while.
    httplib::Server server;
    server.set_keep_alive_max_count(1);  // no connection left open to wait for at stop()
    server.Get("/slow", [](const httplib::Request&, httplib::Response& response) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        response.set_content("{}", "application/json");
    });
    // Binding before the thread starts makes the port known here and leaves only the accept loop
    // to the other thread.
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    bool answered = false;
    engine::HttpRequest request;
    request.url = "http://127.0.0.1:" + std::to_string(port) + "/slow";
    // Sent before the script is attached, so the request is already in flight when "settle" runs.
    engine().http().send(request, [&](engine::HttpResponse) { answered = true; });
    auto out = runScript("settle\nsettle 0\nsettle x\n");
    // The thread must be joined before the server goes out of scope, since it is still running
    // inside the server's listen call until stop ends it.
    server.stop();
    serving.join();
    ASSERT_EQ(out.size(), 3u);
    // The slow handler takes 300 ms, so the first settle has to hold the script back while frames
    // go on.
    EXPECT_EQ(out[0]["ok"], true) << out[0];
    EXPECT_TRUE(answered);
    EXPECT_EQ(out[1]["ok"], true);  // nothing in flight: at once
    EXPECT_EQ(out[2]["ok"], false);
}

TEST_F(ScriptDriverTest, BadCommandsAnswerWithAnErrorAndChangeNothing) {
    auto out = runScript(
        "# a comment, and a blank line, get no answer\n"
        "\n"
        "bogus 1 2\n"
        "frames\n"
        "frames -3\n"
        "frames 1.5\n"
        "wait soon\n"
        "press 1\n"
        "press a b\n"
        "press 1 2 9999\n"
        "move 1 2\n"
        "release\n"
        "key home\n"
        "dump now\n"
        "screenshot\n"
        "frames 2\n");
    // Sixteen lines go in, and the comment and the blank line get no answer, which leaves
    // fourteen.
    ASSERT_EQ(out.size(), 14u);
    // Stops before the last answer, which belongs to the valid "frames 2" and shows that the
    // driver carries on after a run of errors.
    for (size_t i = 0; i + 1 < out.size(); ++i) {
        EXPECT_EQ(out[i]["ok"], false) << out[i].dump();
        EXPECT_TRUE(out[i]["error"].is_string());
    }
    // Skipped lines still count, so the first command reports its true place in the script.
    EXPECT_EQ(out[0]["line"], 3);
    EXPECT_EQ(out[0]["cmd"], "bogus");
    EXPECT_EQ(out[0]["error"], "unknown command: bogus");
    EXPECT_EQ(out.back()["ok"], true);
    // Together with the key count below, this shows that a rejected command is refused before it
    // has touched the input state.
    EXPECT_TRUE(recorder->events.empty());
    EXPECT_EQ(keys->count, 0);
}

// "release" takes no position, so the up event must repeat the last one, -250 610 from the move.
// The single "key back" must be seen in exactly one frame.
TEST_F(ScriptDriverTest, PointerCommandsAndTheBackKey) {
    auto out =
        runScript("press -300 600 3\nmove -250 610 3\nrelease 3\nkey back\nquit\nframes 1\n");
    ASSERT_EQ(out.size(), 5u);  // nothing runs after quit
    for (const auto& a : out) EXPECT_EQ(a["ok"], true) << a.dump();
    EXPECT_EQ(recorder->events,
              (std::vector<std::string>{"down 3 -300 600", "move 3 -250 610", "up 3 -250 610"}));
    EXPECT_EQ(keys->count, 1);
    EXPECT_EQ(out[4]["cmd"], "quit");
}

// Here the engine runs without the needPicture option that the successful screenshot test sets, so
// the command must fail and leave no file behind.
TEST_F(ScriptDriverTest, ScreenshotWithoutAPictureIsAnError) {
    auto out = runScript("screenshot " + (dir / "shot.png").string() + "\n");
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0]["ok"], false);
    EXPECT_FALSE(std::filesystem::exists(dir / "shot.png"));
}

TEST_F(ScriptDriverTest, MissingScriptEndsTheRunWithALogLine) {
    std::string error;
    driver = engine::ScriptDriver::attach(engine(), (dir / "absent.txt").string(),
                                          (dir / "out.jsonl").string(), error);
    // Attaching succeeds even though the script is absent; the failure shows up only while frames
    // run, as a log line and a request to quit.
    ASSERT_TRUE(driver) << error;
    stepUntil([&] { return engine().quitRequested(); });
    EXPECT_TRUE(engine().quitRequested());
    EXPECT_TRUE(engine::logContains("cannot open the script"));
    // An output path that can't be opened is reported by attach itself, through its result.
    EXPECT_FALSE(
        engine::ScriptDriver::attach(engine(), "x", (dir / "no/such/dir/out").string(), error));
}

TEST_F(ScriptDriverTest, RegisteredCommandsRunAlongTheBuiltIns) {
    TempDir::write(dir / "script.txt", "hello world  wide\ncount 3\nframes 1\n");
    std::string error;
    driver = engine::ScriptDriver::attach(engine(), (dir / "script.txt").string(),
                                          (dir / "out.jsonl").string(), error);
    ASSERT_TRUE(driver);
    // Registering after attach is early enough, because no frame has been stepped yet and so no
    // command has run. The argument rest keeps the text as typed, including the double space,
    // while words splits it into two.
    driver->registerCommand("hello", [](const engine::CommandArgs& a) {
        return engine::CommandResult::done({{"rest", a.rest}, {"words", a.words.size()}});
    });
    // A command that runs over several frames.
    driver->registerCommand("count", [this](const engine::CommandArgs& a) {
        // The counter must outlive this call and keep its value from one poll to the next, so the
        // pending function shares ownership of it.
        auto left = std::make_shared<int>(std::stoi(a.words.at(0)));
        const auto start = engine().time().frameCount();
        return engine::CommandResult::pending([this, left,
                                               start]() -> std::optional<engine::CommandResult> {
            // An empty result means "ask again next frame". With count 3 the counter goes to 2, 1
            // and 0, so the third poll finishes the command and took is 3.
            if (--*left > 0) return std::nullopt;
            return engine::CommandResult::done({{"took", engine().time().frameCount() - start}});
        });
    });
    stepUntil([&] { return engine().quitRequested(); });
    auto out = answers();
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0]["rest"], "world  wide");
    EXPECT_EQ(out[0]["words"], 2);
    EXPECT_EQ(out[1]["took"], 3);
}

// Opening a FIFO for reading blocks until someone opens it for writing. That wait has to happen on
// the reader thread, so the engine must go on stepping before any writer exists.
TEST_F(ScriptDriverTest, ReadsAFifoWithoutBlockingTheFrameLoop) {
    const auto fifo = dir / "commands";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string error;
    driver =
        engine::ScriptDriver::attach(engine(), fifo.string(), (dir / "out.jsonl").string(), error);
    ASSERT_TRUE(driver) << error;
    // No writer yet: frames keep coming.
    for (int i = 0; i < 20; ++i) engine().step();
    EXPECT_FALSE(engine().quitRequested());

    const int writer = ::open(fifo.c_str(), O_WRONLY);  // the reader thread is waiting for us
    ASSERT_GE(writer, 0);
    auto send = [&](const std::string& text) {
        ASSERT_EQ(::write(writer, text.data(), text.size()), (ssize_t)text.size());
    };
    // Returns the number of answers actually found, so the checks below also notice an answer too
    // many.
    auto stepUntilAnswers = [&](size_t count) {
        stepUntil([&] { return answers().size() >= count; });
        return answers().size();
    };
    send("frames 3\n");
    EXPECT_EQ(stepUntilAnswers(1), 1u);
    send("tap Play");  // a line arriving in pieces
    // Half a line must not be run as a command; thirty frames pass and the count of answers stays
    // at 1 until the newline arrives.
    for (int i = 0; i < 30; ++i) engine().step();
    EXPECT_EQ(answers().size(), 1u);
    send("Button\n");
    EXPECT_EQ(stepUntilAnswers(2), 2u);
    EXPECT_EQ(playButton->clickCount, 1);
    ::close(writer);  // end of input ends the run
    stepUntil([&] { return engine().quitRequested(); });
    EXPECT_TRUE(engine().quitRequested());
}

// With no writer, the reader thread is stuck opening the FIFO, and the driver has to wake it
// before it can join it.
TEST_F(ScriptDriverTest, DestroyingTheDriverReleasesAReaderWaitingForAWriter) {
    const auto fifo = dir / "commands";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::string error;
    driver = engine::ScriptDriver::attach(engine(), fifo.string(), "", error);
    ASSERT_TRUE(driver) << error;
    engine().step();
    driver->gameObject().destroy();
    engine().step();  // joins the reader thread; hangs here if it stays blocked
    EXPECT_EQ(engine::ScriptDriver::current(), nullptr);
}

// Builds its own engine because the picture must be asked for in the options when the engine is
// created.
TEST(ScriptDriverPicture, ScreenshotWritesThePngOfTheLastFrame) {
    TempDir dir;
    engine::EngineOptions options;
    options.headless = true;
    options.needPicture = true;
    options.windowWidth = 108;
    options.windowHeight = 192;
    std::string error;
    auto engine = engine::Engine::create(options, error);
    ASSERT_TRUE(engine) << error;
    // Placed under the persistent root, so no scene has to be loaded to have something to draw.
    engine->persistentRoot().addChild("Square")->addComponent<engine::Image>(
        engine::Color::hex(0xff0000));
    const auto shot = dir / "shot.png";
    TempDir::write(dir / "script.txt", "frames 2\nscreenshot " + shot.string() + "\n");
    ASSERT_TRUE(engine::ScriptDriver::attach(*engine, (dir / "script.txt").string(),
                                             (dir / "out.jsonl").string(), error));
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!engine->quitRequested() && std::chrono::steady_clock::now() < end) {
        engine->step();
        usleep(50);
    }
    const std::string answers = TempDir::read(dir / "out.jsonl");
    EXPECT_NE(answers.find("\"cmd\":\"screenshot\",\"ok\":true"), std::string::npos) << answers;
    // Every PNG file starts with these eight bytes, so the format can be checked without decoding
    // the picture.
    EXPECT_EQ(TempDir::read(shot).substr(0, 8), "\x89PNG\r\n\x1a\n");
}

// The game's `state` command reads the screen framework.
TEST(GameAutomationState, ReportsTheCurrentScreen) {
    TempDir dir;
    engine::EngineOptions options;
    options.headless = true;
    options.seed = 1;
    std::string error;
    auto engine = engine::Engine::create(options, error);
    ASSERT_TRUE(engine) << error;
    TempDir::write(dir / "script.txt", "state\nframes 5\nstate\n");
    ASSERT_TRUE(AttachAutomation(*engine, (dir / "script.txt").string(),
                                 (dir / "out.jsonl").string(), error));
    auto answers = [&] {
        std::istringstream in(TempDir::read(dir / "out.jsonl"));
        std::vector<engine::Json> out;
        for (std::string line; std::getline(in, line);) out.push_back(engine::Json::parse(line));
        return out;
    };
    ScreenScene scene;
    // Stays at -1 until the screens are loaded, then holds the step at which that happened.
    int loadedAt = -1;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int i = 0; !engine->quitRequested() && std::chrono::steady_clock::now() < end; ++i) {
        engine->step();
        // Loading waits for the first answer, so "state" is certain to have run with no screen
        // present. One step later, once the scene has had a frame, the game screen is shown, well
        // within the script's "frames 5".
        if (loadedAt < 0 && answers().size() == 1) {  // the first state came before any screen
            scene.load(*engine);
            loadedAt = i;
        } else if (loadedAt >= 0 && i == loadedAt + 1) {
            scene.manager->Show("game");
        }
        usleep(100);
    }
    const auto out = answers();
    ASSERT_EQ(out.size(), 3u);
    // Without a screen the field is still there, holding a JSON null.
    EXPECT_EQ(out[0]["state"], (engine::Json{{"screen", nullptr}}));
    EXPECT_EQ(out[2]["state"], (engine::Json{{"screen", "game"}}));
}

}  // namespace
}  // namespace lumo::test
