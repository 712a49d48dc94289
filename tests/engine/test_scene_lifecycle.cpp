// Object tree, component life cycle, scenes, templates and the message path.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/scene/SoleInstance.h"
#include "support/EngineFixture.h"

namespace {

using namespace engine;

// Drives the scene layer from outside: tests build objects under the scene root, step the engine
// with frames(n) and compare what small probe components recorded. Recorder instances all append
// to this one log, so the position of an entry shows the order of callbacks across objects.
// SceneTest empties the log and loads scene 0 before each test body, because the log outlives a
// single engine. Messages, posted callbacks, templates, layout and the sole-instance pointer are
// checked the same way: act, step a frame where the work is deferred, then look.
std::vector<std::string> g_events;

class Recorder : public Component {
  public:
    explicit Recorder(std::string tag) : tag_(std::move(tag)) {}
    void awake() override { g_events.push_back(tag_ + ".awake"); }
    void onEnable() override { g_events.push_back(tag_ + ".enable"); }
    void start() override { g_events.push_back(tag_ + ".start"); }
    void update(float) override {
        // Logs just the first update, so a test can step further frames without extra entries; the
        // counter itself keeps rising.
        if (++updates_ <= 1) g_events.push_back(tag_ + ".update");
    }
    void onDisable() override { g_events.push_back(tag_ + ".disable"); }
    void onDestroy() override { g_events.push_back(tag_ + ".destroy"); }

  private:
    std::string tag_;
    int updates_ = 0;
};

class Thrower : public Component {
  public:
    int updates = 0;
    void update(float) override {
        // Counts before throwing, so the number shows how often update was entered although no
        // call returns normally.
        ++updates;
        throw std::runtime_error("boom");
    }
};

class Receiver : public Component {
  public:
    std::vector<std::string> got;
    void awake() override {
        // The handler exists once awake has run, so on an inactive object it is registered at the
        // first activation. It captures this and writes to the component's own list.
        registerMessage("Hello", [this](const std::string& text) { got.push_back(text); });
    }
};

// Whether the instance was still this object while its onDestroy ran.
bool g_soleSetInOnDestroy = false;

class Sole : public SoleInstance<Sole> {
  public:
    Sole* seenInAwake = nullptr;
    // Copies the static pointer while awake runs, which shows that it is set before the body of
    // awake and not after it.
    void awake() override { seenInAwake = instance; }
    // The result goes to a global because the component is already gone when the test gets to look
    // at it.
    void onDestroy() override { g_soleSetInOnDestroy = instance == this; }
};

class SceneTest : public lumo::test::EngineFixture {
  protected:
    // The base SetUp must come first, as the lines after it use engine(). Loading scene 0 here
    // also counts as one load in loadCount().
    void SetUp() override {
        EngineFixture::SetUp();
        g_events.clear();
        engine().scenes().registerScene(0, "Start", [](Scene&) {});
        engine().scenes().registerScene(1, "Game", [](Scene& s) { s.root().addChild("GameRoot"); });
        engine().scenes().loadSceneNow(0);
    }
};

TEST_F(SceneTest, LifeCycleRunsInDocumentedOrder) {
    GameObject* object = engine().sceneRoot().addChild("A");
    // On an active object addComponent runs awake and enable before it returns; the check below
    // passes without a frame in between.
    object->addComponent<Recorder>("a");
    GameObject* child = object->addChild("B");
    child->addComponent<Recorder>("b");
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.awake", "a.enable", "b.awake", "b.enable"}));

    frames(1);  // start of every pending component, then updates, tree order
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.awake", "a.enable", "b.awake", "b.enable",
                                                  "a.start", "b.start", "a.update", "b.update"}));
    g_events.clear();
    // Switching the parent reaches the child too, parent first both ways. Awake and start do not
    // run again on the second activation.
    object->setActive(false);
    object->setActive(true);
    EXPECT_EQ(g_events,
              (std::vector<std::string>{"a.disable", "b.disable", "a.enable", "b.enable"}));
    g_events.clear();
    object->destroy();
    EXPECT_TRUE(g_events.empty());  // deferred to the end of the frame
    frames(1);
    // Teardown goes children first, and each component gets its disable directly before its
    // destroy.
    EXPECT_EQ(g_events,
              (std::vector<std::string>{"b.disable", "b.destroy", "a.disable", "a.destroy"}));
    EXPECT_EQ(engine().sceneRoot().findChild("A"), nullptr);
}

TEST_F(SceneTest, InactiveObjectWakesOnFirstActivationAndStartsNextFrame) {
    GameObject* object = engine().sceneRoot().addChild("Hidden");
    // Deactivated before the component is added; otherwise awake and enable would run inside
    // addComponent.
    object->setActive(false);
    object->addComponent<Recorder>("h");
    frames(2);
    EXPECT_TRUE(g_events.empty());
    object->setActive(true);
    EXPECT_EQ(g_events, (std::vector<std::string>{"h.awake", "h.enable"}));
    frames(1);
    // After this frame the log holds awake, enable, start, update, so start is at index 2 and
    // update is last.
    EXPECT_EQ(g_events.back(), "h.update");
    EXPECT_EQ(g_events[2], "h.start");
}

TEST_F(SceneTest, ExceptionInUpdateIsLoggedAndLoopGoesOn) {
    auto* thrower = engine().sceneRoot().addChild("T")->addComponent<Thrower>();
    frames(3);
    // One call per frame: a component that throws stays enabled and is updated again on the next
    // frame.
    EXPECT_EQ(thrower->updates, 3);
    EXPECT_TRUE(logContains("update threw: boom"));
}

TEST_F(SceneTest, PersistentObjectSurvivesSceneChange) {
    GameObject* keeper = engine().sceneRoot().addChild("Keeper");
    keeper->addComponent<Recorder>("k");
    keeper->dontDestroyOnLoad();
    GameObject* doomed = engine().sceneRoot().addChild("Doomed");
    doomed->addComponent<Recorder>("d");
    // The references can be tested after the scene change, when the raw pointer to the destroyed
    // object must no longer be used.
    ObjectRef keeperRef(keeper), doomedRef(doomed);
    engine().scenes().loadScene(1);
    EXPECT_EQ(engine().scenes().activeScene()->buildIndex(), 0);  // loads at the end of the frame
    frames(1);
    EXPECT_EQ(engine().scenes().activeScene()->buildIndex(), 1);
    EXPECT_TRUE(keeperRef);
    EXPECT_FALSE(doomedRef);
    EXPECT_NE(engine().find("GameRoot"), nullptr);
    EXPECT_EQ(engine().find("Keeper"), keeper);
    // The load in SetUp is the first, the change to scene 1 the second.
    EXPECT_EQ(engine().scenes().loadCount(), 2);
}

TEST_F(SceneTest, MessagePathReachesNamedActiveObjectOnly) {
    auto* receiver = engine().sceneRoot().addChild("LumoSystem")->addComponent<Receiver>();
    // sendMessage runs the handler before it returns. Its result is true when both object and
    // handler are found; the next two calls miss first the handler, then the object.
    EXPECT_TRUE(engine().sendMessage("LumoSystem", "Hello", "one"));
    EXPECT_FALSE(engine().sendMessage("LumoSystem", "Missing", "x"));
    EXPECT_FALSE(engine().sendMessage("Nobody", "Hello", "x"));
    std::thread other([this] { engine().postMessage("LumoSystem", "Hello", "two"); });
    // Joining first makes sure the message is already queued, so a size of 1 below proves that it
    // waits for a frame and is not just late.
    other.join();
    EXPECT_EQ(receiver->got.size(), 1u);  // posted: delivered on the next frame, main thread
    frames(1);
    EXPECT_EQ(receiver->got, (std::vector<std::string>{"one", "two"}));
    receiver->gameObject().setActive(false);
    EXPECT_FALSE(engine().sendMessage("LumoSystem", "Hello", "three"));
    EXPECT_TRUE(logContains("unknown object Nobody"));
}

TEST_F(SceneTest, TemplatesInstantiateOnDemand) {
    int built = 0;
    engine().templates().add("Toast", [&](GameObject& root) {
        ++built;
        root.addChild("Text");
    });
    GameObject* toast = engine().templates().instantiate("Toast", engine().sceneRoot());
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->name(), "Toast");
    EXPECT_NE(toast->find("Text"), nullptr);
    // Would be 2 if add() ran the builder as well; it runs on instantiate alone.
    EXPECT_EQ(built, 1);
    EXPECT_EQ(engine().templates().instantiate("Nope", engine().sceneRoot()), nullptr);
}

TEST_F(SceneTest, PostQueueFedFromAnotherThreadRunsOnMainThreadInOrder) {
    std::vector<int> seen;
    std::vector<std::thread::id> threads;
    std::thread producer([&] {
        for (int i = 0; i < 100; ++i)
            engine().post([&, i] {
                seen.push_back(i);
                threads.push_back(std::this_thread::get_id());
            });
    });
    producer.join();
    // Queued last, so the single frame below has to drain 101 callbacks, and the exception must
    // end up in the log instead of leaving frames().
    engine().post([] { throw std::runtime_error("posted failure"); });
    frames(1);
    ASSERT_EQ(seen.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(seen[i], i);
    for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_TRUE(logContains("posted failure"));
}

TEST_F(SceneTest, LayoutPlacesChildByAnchorsPivotAndScale) {
    GameObject* panel = engine().sceneRoot().addChild("Panel");
    panel->rect().setSize({400, 200});
    panel->rect().position = {100, 50};
    panel->rect().scale = {2, 2};
    GameObject* corner = panel->addChild("Corner");
    corner->rect().anchorMin = corner->rect().anchorMax = {1, 1};  // top-right of the panel
    corner->rect().pivot = {1, 1};
    corner->rect().setSize({50, 20});
    // The panel's top-right corner is (500, 250), and anchor and pivot of {1, 1} pin the child's
    // own top-right corner there. The parent's scale doubles the child from 50x20 to 100x40, so it
    // covers x 400..500 and y 210..250.
    const Rect r = corner->worldRect();
    // Panel spans x 100-400..100+400, y 50-200..50+200 in canvas units.
    EXPECT_FLOAT_EQ(r.x + r.w, 500.0f);
    EXPECT_FLOAT_EQ(r.y + r.h, 250.0f);
    EXPECT_FLOAT_EQ(r.w, 100.0f);
    EXPECT_FLOAT_EQ(r.h, 40.0f);
}

}  // namespace

namespace {

TEST_F(SceneTest, SoleInstanceIsSetWhenAwakeAndClearedWhenDestroyed) {
    // The pointer is static and shared by all tests in the process, so a leftover from an earlier
    // one would spoil the checks below.
    ASSERT_EQ(Sole::instance, nullptr);
    GameObject* hidden = engine().sceneRoot().addChild("Hidden");
    hidden->setActive(false);
    Sole* first = hidden->addComponent<Sole>();
    EXPECT_EQ(Sole::instance, nullptr);  // not awake yet
    hidden->setActive(true);
    EXPECT_EQ(Sole::instance, first);
    EXPECT_EQ(first->seenInAwake, first);

    // The newest to wake wins; the older one going away leaves it in place.
    Sole* second = engine().sceneRoot().addChild("Second")->addComponent<Sole>();
    EXPECT_EQ(Sole::instance, second);
    // The first component is no longer the current instance, so its end must not clear the pointer
    // that now belongs to the second.
    hidden->destroy();
    frames(1);
    EXPECT_EQ(Sole::instance, second);

    // Removes the component alone; its object stays in the tree.
    second->gameObject().destroyComponent(second);
    frames(1);
    EXPECT_EQ(Sole::instance, nullptr);

    // Going with the engine clears it as well.
    Sole* third = engine().sceneRoot().addChild("Third")->addComponent<Sole>();
    third->gameObject().dontDestroyOnLoad();
    EXPECT_EQ(Sole::instance, third);
    // Destroys the engine inside the test. From here on engine() and the third pointer must not be
    // used; the static is all that can still be read.
    engine_.reset();
    EXPECT_EQ(Sole::instance, nullptr);
}

TEST_F(SceneTest, SoleInstanceIsStillSetDuringItsOwnOnDestroy) {
    // Reset by hand because the global keeps its value from earlier tests.
    g_soleSetInOnDestroy = false;
    engine().sceneRoot().addChild("S")->addComponent<Sole>()->gameObject().destroy();
    frames(1);
    EXPECT_TRUE(g_soleSetInOnDestroy);
    EXPECT_EQ(Sole::instance, nullptr);
}

}  // namespace
