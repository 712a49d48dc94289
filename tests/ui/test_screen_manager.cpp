/*
 * Drives the screen and popup managers through whole sequences of operations in a test scene, then
 * compares the current screen, the back stack, the open popups and what each screen recorded. Most
 * tests send text operations through the fixture's run(), which lets transitions finish; tests
 * about a moment inside a switch call the manager directly and step frames themselves. Sources,
 * hooks and display sizes are static and outlive a test, so whoever changes them has to put them
 * back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "app/lumo/GameWiring.h"
#include "engine/ui/Button.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"
#include "game/flow/GameEventManager.h"
#include "game/ui/DisplayInfo.h"
#include "sdk/base/LumoAppInteraction.h"
#include "support/EngineFixture.h"
#include "ui/ScreenScene.h"

namespace lumo::test {
namespace {

class ScreenManagerTest : public EngineFixture {
  protected:
    // Also called by hand between the rows of a table. The scene is therefore replaced by an empty
    // one first, or it would keep pointers into the engine that was just torn down.
    void SetUp() override {
        EngineFixture::SetUp();
        scene = ScreenScene{};
        scene.load(engine());
        // The managers start during this frame: every screen is initialised and home is shown
        // before a test's first operation.
        frames(1);
    }

    // Runs one operation of a case: "show X", "back", "backto X", "home", "popup X", "key".
    void run(const std::string& op) {
        // Splits the text into a verb and an optional argument. For verbs such as "back" the
        // argument stays empty and is not used.
        std::istringstream in(op);
        std::string verb, arg;
        in >> verb >> arg;
        if (verb == "show")
            scene.manager->Show(arg);
        else if (verb == "back")
            scene.manager->Back();
        else if (verb == "backto")
            scene.manager->BackTo(arg);
        else if (verb == "home")
            scene.manager->Home();
        else if (verb == "popup")
            scene.popups->Show(arg);
        else if (verb == "key")
            engine().input().injectKey(engine::Key::Escape);
        else
            FAIL() << "unknown op " << op;
        // 30 frames are half a second. The injected key is also handled here, since it only waits
        // in the input until a frame runs.
        frames(30);  // transitions end
    }

    // Joins the ids with commas, oldest first, so "bundles,game" means that Back goes to game. An
    // empty stack gives an empty text.
    std::string stackText() const {
        std::string text;
        for (const auto& id : scene.manager->BackStack()) text += (text.empty() ? "" : ",") + id;
        return text;
    }

    ScreenScene scene;
};

TEST_F(ScreenManagerTest, StartInitialisesEveryScreenAndShowsHomeWithoutAnimation) {
    EXPECT_EQ(scene.manager->CurrentScreenId(), "bundles");
    EXPECT_TRUE(scene.manager->BackStack().empty());
    // Every screen, home included, is first hidden without animation. This is why home has two
    // recorded calls, a hide and then a show, while it has been shown only once.
    for (auto* s : scene.screens) {
        EXPECT_EQ(s->initializeCount, 1) << s->id;
        ASSERT_FALSE(s->calls.empty());
        EXPECT_EQ(s->calls[0].what, "hide") << s->id;
        EXPECT_TRUE(s->calls[0].immediate) << s->id;
    }
    RecordingScreen* home = scene.screen("bundles");
    ASSERT_EQ(home->calls.size(), 2u);
    EXPECT_EQ(home->calls[1].what, "show");
    EXPECT_FALSE(home->calls[1].back);
    EXPECT_TRUE(home->calls[1].immediate);
    EXPECT_TRUE(home->gameObject().activeSelf());
    EXPECT_FALSE(scene.screen("game")->gameObject().activeSelf());
    EXPECT_FALSE(scene.popups->AnyOpen());
    EXPECT_FALSE(scene.popups->GetPopup("pack_locked")->gameObject().activeSelf());
}

// Each row runs its operations on a fresh scene and then compares the current id, the stack and
// whether the game asked to quit. In short, Show pushes the screen being left, while Back and
// BackTo only take away: from bundles, showing pack_levels and then game gives the stack
// "bundles,pack_levels", and one Back leaves "bundles".
TEST_F(ScreenManagerTest, BackStackRules) {
    struct Case {
        const char* name;
        std::vector<std::string> ops;
        std::string current;
        std::string stack;
        bool quit = false;
    };
    const Case cases[] = {
        {"show pushes the current id", {"show pack_levels"}, "pack_levels", "bundles"},
        {"show of the current screen does nothing",
         {"show pack_levels", "show pack_levels"},
         "pack_levels",
         "bundles"},
        {"show of an unknown id does nothing",
         {"show pack_levels", "show nowhere"},
         "pack_levels",
         "bundles"},
        {"back pops and pushes nothing",
         {"show pack_levels", "show game", "back"},
         "pack_levels",
         "bundles"},
        {"back on an empty stack does nothing", {"back"}, "bundles", ""},
        {"backto an id on the stack",
         {"show pack_levels", "show game", "backto bundles"},
         "bundles",
         ""},
        {"backto the middle of the stack",
         {"show pack_levels", "show game", "backto pack_levels"},
         "pack_levels",
         "bundles"},
        {"backto an absent id goes home and empties the stack",
         {"show pack_levels", "show game", "backto nowhere"},
         "bundles",
         ""},
        {"home empties the stack", {"show pack_levels", "show game", "home"}, "bundles", ""},
        {"a screen may come back on the stack",
         {"show pack_levels", "show game", "show pack_levels"},
         "pack_levels",
         "bundles,pack_levels,game"},
        {"back key elsewhere goes back",
         {"show pack_levels", "show game", "key"},
         "pack_levels",
         "bundles"},
        {"back key with a popup only closes it",
         {"show pack_levels", "popup pack_locked", "key"},
         "pack_levels",
         "bundles"},
        {"back key on home quits", {"key"}, "bundles", "", true},
        {"back key on home with a popup does not quit",
         {"popup pack_locked", "key"},
         "bundles",
         "",
         false},
        {"back key back to home, then quits",
         {"show pack_levels", "key", "key"},
         "bundles",
         "",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Restarts the fixture by hand so that no row inherits a stack or popup. The calls still
        // pair up: the first row tears down what the framework set up, and the framework tears
        // down what the last row set up.
        TearDown();
        SetUp();
        for (const auto& op : c.ops) run(op);
        EXPECT_EQ(scene.manager->CurrentScreenId(), c.current);
        EXPECT_EQ(stackText(), c.stack);
        EXPECT_EQ(scene.quitAsked, c.quit);
        // Holds for the popup rows as well, because the back key in them has closed the popup by
        // now.
        EXPECT_FALSE(scene.popups->AnyOpen());
        // Exactly the current screen is visible once transitions have ended.
        for (auto* s : scene.screens)
            EXPECT_EQ(s->gameObject().activeSelf(), s->id == c.current) << s->id;
    }
}

TEST_F(ScreenManagerTest, ShowsCarryTheDirection) {
    run("show pack_levels");
    run("show game");
    run("back");
    run("backto nowhere");
    // The calls on this screen run in order: 0 is the hide at the start, 1 the first show, 2 the
    // hide when game covers it, and 3 the show on the way back.
    const auto& levels = scene.screen("pack_levels")->calls;
    ASSERT_GE(levels.size(), 3u);
    EXPECT_EQ(levels[1].what, "show");
    EXPECT_FALSE(levels[1].back);
    EXPECT_FALSE(levels[1].immediate);
    EXPECT_EQ(levels[3].what, "show");  // back from the game screen
    EXPECT_TRUE(levels[3].back);
    const auto& home = scene.screen("bundles")->calls;
    // BackTo with an absent id goes home, and that counts as going back too, so home is shown in
    // the back direction.
    EXPECT_EQ(home.back().what, "show");
    EXPECT_TRUE(home.back().back);
}

TEST_F(ScreenManagerTest, SwitchListenersHearEverySwitchButNotTheStart) {
    std::vector<std::string> heard;
    // The listener is tied to this object and lives only as long as it does, which the end of the
    // test relies on.
    engine::GameObject* owner = engine().sceneRoot().addChild("Listener");
    scene.manager->AddSwitchListener(owner, [&](const std::string& from, const std::string& to) {
        // Notes the screen left, the screen entered and the current id at that moment, such as
        // "bundles>pack_levels@bundles".
        heard.push_back(from + ">" + to + "@" + scene.manager->CurrentScreenId());
    });
    run("show pack_levels");
    // Shows the screen that is already current. That is no switch, so the five operations give
    // four entries.
    run("show pack_levels");
    run("show game");
    run("back");
    run("backto nowhere");
    // The current id still names the screen being left while listeners run.
    EXPECT_EQ(heard, (std::vector<std::string>{
                         "bundles>pack_levels@bundles", "pack_levels>game@pack_levels",
                         "game>pack_levels@game", "pack_levels>bundles@pack_levels"}));
    owner->destroy();
    frames(1);
    run("show game");
    EXPECT_EQ(heard.size(), 4u);  // a destroyed owner's listener is gone
}

TEST_F(ScreenManagerTest, LogLinesOfMissingScreensAndEmptyStack) {
    // Starting the scene has logged lines as well; they are removed so that only the operations
    // below can match.
    engine::clearCapturedLog();
    // One failed Show logs three lines: the attempt, the transition controller that has no such
    // screen, and the manager that gives up.
    run("show nowhere");
    EXPECT_TRUE(engine::logContains("[ScreenController] Showing screen nowhere"));
    EXPECT_TRUE(
        engine::logContains("[ScreenTransitionController] No Screen exists with the id nowhere"));
    EXPECT_TRUE(engine::logContains(
        "[ScreenController] Could not find screen with the given screenId: nowhere"));
    run("back");
    EXPECT_TRUE(engine::logContains(
        "[ScreenController] There is no screen on the back stack to go back to."));
    run("popup nothing");
    EXPECT_TRUE(engine::logContains("[PopupController] Popup with id nothing does not exist"));
    EXPECT_FALSE(scene.popups->AnyOpen());
}

// The listener asks for game while the switch to pack_levels is still under way. The request waits
// until that switch is complete, so pack_levels becomes current first and is then pushed. Run at
// once, it would have started from bundles and left another stack.
TEST_F(ScreenManagerTest, SwitchRequestedInsideASwitchRunsAfterIt) {
    scene.manager->AddSwitchListener(nullptr, [&](const std::string&, const std::string& to) {
        if (to == "pack_levels") scene.manager->Show("game");
    });
    run("show pack_levels");
    EXPECT_EQ(scene.manager->CurrentScreenId(), "game");
    EXPECT_EQ(stackText(), "bundles,pack_levels");
}

TEST_F(ScreenManagerTest, AHidingScreenTakesNoInput) {
    run("show pack_levels");
    // Called directly and not through run(), whose 30 frames would carry the transition past the
    // moment to be checked.
    scene.manager->Back();
    frames(1);  // mid-transition: both screens are still drawn
    auto* leaving = scene.screen("pack_levels");
    EXPECT_TRUE(leaving->gameObject().activeSelf());
    auto* fade = leaving->gameObject().getComponent<engine::FadeGroup>();
    ASSERT_TRUE(fade);
    // The leaving screen is still drawn but neither blocks the pointer nor reacts to it, so a tap
    // during the transition cannot press its buttons.
    EXPECT_FALSE(fade->blocksRaycasts);
    EXPECT_FALSE(fade->interactable);
    frames(30);
    EXPECT_FALSE(leaving->gameObject().activeSelf());
}

TEST_F(ScreenManagerTest, PopupsStackAndCloseTopmostFirst) {
    run("popup pack_locked");
    run("popup settings");
    EXPECT_EQ(scene.popups->OpenStack(), (std::vector<std::string>{"pack_locked", "settings"}));
    // The back key closes one popup per press, the topmost, and leaves the others open.
    run("key");
    EXPECT_EQ(scene.popups->OpenStack(), (std::vector<std::string>{"pack_locked"}));
    EXPECT_FALSE(scene.popups->GetPopup("settings")->gameObject().activeSelf());
    // The popup's own button closes it through the manager.
    auto* close = scene.popups->GetPopup("pack_locked")->gameObject().find("Panel/CloseButton");
    ASSERT_TRUE(close);
    // Clicks the button itself without a pointer. The popup then has to leave the manager's stack
    // as well, not just disappear.
    close->getComponent<engine::Button>()->click();
    frames(30);
    EXPECT_FALSE(scene.popups->AnyOpen());
    // Home is the current screen here, where the back key would quit. With a popup open the key
    // was used up by closing it.
    EXPECT_FALSE(scene.quitAsked);
}

// A popup of the puzzle's screens lies outside the manager's object: added to the manager it is
// opened on top of the stack, the back key closes it first, it goes at once, and it closes when
// the screen changes under it while the framework's own popups stay open.
TEST_F(ScreenManagerTest, AnAddedScreenPopupStacksAndClosesWithItsScreen) {
    engine::GameObject* object = engine().sceneRoot().addChild("LevelConfirm");
    object->rect().stretchToParent();
    engine::GameObject* panel = object->addChild("Panel");
    // The popup is made by hand, with its panel and both flags set before Add hands it to the
    // manager.
    auto* popup = object->addComponent<Popup>("LevelConfirm");
    popup->panel = panel;
    popup->fadesOut = false;
    popup->closesOnScreenSwitch = true;
    scene.popups->Add(*popup);
    // Adding a popup hides it, although its object was active until then.
    EXPECT_FALSE(object->activeSelf());

    run("popup settings");
    popup->Open();
    frames(30);
    EXPECT_EQ(scene.popups->OpenStack(), (std::vector<std::string>{"settings", "LevelConfirm"}));
    run("key");
    EXPECT_EQ(scene.popups->OpenStack(), (std::vector<std::string>{"settings"}));
    EXPECT_FALSE(object->activeSelf());

    popup->Open();
    frames(30);
    popup->Close();
    // No frame runs between Close and this check, so the object must be gone at once. A popup that
    // fades would still be active here.
    EXPECT_FALSE(object->activeSelf()) << "a popup that does not fade out goes at once";

    popup->Open();
    frames(30);
    run("show pack_levels");
    EXPECT_FALSE(object->activeSelf());
    // The added popup lay on top of settings. The switch removes only the one marked to close with
    // its screen and leaves the one below it open.
    EXPECT_EQ(scene.popups->OpenStack(), (std::vector<std::string>{"settings"}));
    EXPECT_TRUE(scene.popups->GetPopup("settings")->gameObject().activeSelf());
}

// Records the host calls, with the screen state at the moment of each.
class RecordingTransport : public HostTransport {
  public:
    explicit RecordingTransport(ScreenScene& scene) : scene_(scene) {}
    void call(const std::string& method, const std::vector<HostArg>& args) override {
        // The host gets other calls too; only logged events with at least one argument are
        // recorded.
        if (method != "gameLogEvent" || args.empty()) return;
        // An argument that is missing or not a string is recorded as "?", so a wrong call shows up
        // in the comparison instead of crashing the test.
        const auto* key = std::get_if<std::string>(&args[0]);
        const auto* json = args.size() > 1 ? std::get_if<std::string>(&args[1]) : nullptr;
        // Read at the moment of the call, since the order of event and show is what the test is
        // about. The first screen of the scene is home.
        const bool homeShown = scene_.screens.front()->IsShown();
        events.push_back((key ? *key : "?") + "|" + (json ? *json : "?") + "|" +
                         (homeShown ? "shown" : "hidden"));
    }
    // Drops the handler, so a caller that waits for a result from this host never gets one.
    void callForResult(const std::string&, const std::vector<HostArg>&, ResultHandler) override {}
    std::vector<std::string> events;

  private:
    ScreenScene& scene_;
};

// Builds its own engine instead of using the fixture, so that the event hook is in place before
// the first frame and the show at the start is recorded too.
TEST(ScreenManagerAnalytics, EnterGameMapIsSentBeforeEveryShowOfBundles) {
    ScreenScene scene;
    auto transport = std::make_shared<RecordingTransport>(scene);
    LumoAppInteraction::Configure(RunMode::Hosted, HostPlatform::Android, transport);
    engine::EngineOptions options;
    options.headless = true;
    options.seed = 1;
    std::string error;
    auto engine = engine::Engine::create(options, error);
    ASSERT_TRUE(engine) << error;
    scene.load(*engine);
    // As the game wires it: the manager's events go to the host.
    FlowHooks hooks = app::MakeFlowHooks(nullptr);
    // Set after loading but before the first step. Any later and the event of the first show would
    // be missed.
    scene.manager->logEvent = hooks.analyticsEvent;
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) engine->step();
    };
    frames(1);
    ScreenManager& m = *scene.manager;
    // No frames run between these calls. Each switch takes effect at once for the manager, even
    // though the transitions have not played.
    m.Show("pack_levels");
    m.Back();  // bundles
    m.Show("game");
    m.BackTo("bundles");  // on the stack
    m.Show("pack_levels");
    m.Show("game");
    m.BackTo("nowhere");  // absent: home
    m.Show("game");
    m.Home();
    m.Home();           // already home: no show
    m.Show("bundles");  // current: no show
    frames(1);
    // The host configuration is global. It is reset so that later tests do not send their calls to
    // this recorder, which refers to a scene that is about to go.
    LumoAppInteraction::Configure(RunMode::Development, HostPlatform::Editor, nullptr);
    // Start, Back, BackTo (present), BackTo (absent), Home: five shows, each announced while
    // the home screen is still hidden.
    const std::string expected = "custom_enter_game_map||hidden";
    EXPECT_EQ(transport->events, std::vector<std::string>(5, expected));
}

TEST_F(ScreenManagerTest, DecorationShowsOnlyOnDisplaysTallerThan1920) {
    struct Case {
        int width;
        int height;
        bool shown;
        const char* stars;
    };
    // 1920 itself is not taller, so the decoration stays hidden and the text keeps its "-". 1921
    // is enough even on a display 720 wide, which shows that the plain height decides and not the
    // width or the aspect ratio.
    const Case cases[] = {
        {1080, 1920, false, "-"}, {1080, 2340, true, "7"}, {720, 1921, true, "7"}};
    const auto savedSubscribe = Screen::subscribeStarsIncreased;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        DisplayInfo::width = c.width;
        DisplayInfo::height = c.height;
        int stars = 7;
        std::function<void()> refreshStars;
        Screen::starAmountSource = [&] { return stars; };
        // Catches the refresh function instead of connecting it to an event, so the test can see
        // whether the screen subscribed and can call the function itself.
        Screen::subscribeStarsIncreased = [&](engine::GameObject&, std::function<void()> refresh) {
            refreshStars = std::move(refresh);
        };
        engine::GameObject* object = engine().sceneRoot().addChild("decorated");
        // Held inactive while it is put together, so that the screen cannot start before its
        // decoration and text have been set.
        object->setActive(false);
        engine::GameObject* decoration = object->addChild("Decoration");
        auto* text = decoration->addChild("Stars")->addComponent<engine::Text>("-");
        auto* screen = object->addComponent<Screen>("decorated");
        screen->startObj = engine::ObjectRef(decoration);
        screen->starAmountText = engine::Ref<engine::Text>(text);
        object->setActive(true);
        frames(1);
        EXPECT_EQ(decoration->activeSelf(), c.shown);
        EXPECT_EQ(text->text, c.stars);
        // On a display that is not tall enough the screen does not subscribe at all, rather than
        // refreshing a text that nobody sees.
        EXPECT_EQ(static_cast<bool>(refreshStars), c.shown);
        if (refreshStars) {
            // The refresh asks the source again; the screen does not keep the 7 it read when it
            // started.
            stars = 8;
            refreshStars();
            EXPECT_EQ(text->text, "8");
        }
        object->destroy();
        frames(1);
        // The source refers to the local star count, which ends with this iteration. It has to be
        // replaced before then, or a later screen would read a dead variable.
        Screen::starAmountSource = [] { return 0; };
        Screen::subscribeStarsIncreased = savedSubscribe;
    }
    // The display size is static as well. Put back so that later tests do not run with the size of
    // the last row.
    DisplayInfo::width = 1080;
    DisplayInfo::height = 1920;
}

TEST_F(ScreenManagerTest, StarTextFollowsTheStarsIncreasedEvent) {
    // More than 1920, as otherwise the decoration would stay hidden and the text would not be
    // filled in.
    DisplayInfo::height = 2400;
    int stars = 2;
    Screen::starAmountSource = [&] { return stars; };
    auto* events = engine().sceneRoot().addChild("Events")->addComponent<GameEventManager>();
    engine::GameObject* object = engine().sceneRoot().addChild("decorated");
    engine::GameObject* decoration = object->addChild("Decoration");
    auto* text = decoration->addChild("Stars")->addComponent<engine::Text>("-");
    auto* screen = object->addComponent<Screen>("decorated");
    screen->startObj = engine::ObjectRef(decoration);
    screen->starAmountText = engine::Ref<engine::Text>(text);
    frames(2);
    EXPECT_EQ(text->text, "2");
    stars = 3;
    events->SendEvent(GameEventManager::StarsIncreased);
    // No frame has run since the event was sent, so the text is updated inside SendEvent itself.
    EXPECT_EQ(text->text, "3");
    // Replaces the source that refers to the local count before that count goes out of scope.
    Screen::starAmountSource = [] { return 0; };
    DisplayInfo::height = 1920;
}

}  // namespace
}  // namespace lumo::test
