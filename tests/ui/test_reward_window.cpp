// The reward-window base: made from its template on first use, hidden until shown, above
// everything while shown, dimming and taking every pointer event, listed for automation.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "game/ui/GameAutomation.h"
#include "game/ui/RewardWindow.h"
#include "support/EngineFixture.h"

namespace lumo {
namespace {

// Passes the base the same string that SetUp registers its template under. The tests use that one
// string to make the window, find it again and recognise it in the automation list.
class SampleWindow : public RewardWindow {
  public:
    SampleWindow() : RewardWindow("SampleWindow") {}
};
class OtherWindow : public RewardWindow {
  public:
    OtherWindow() : RewardWindow("OtherWindow") {}
};

// Loads a scene with one large button and registers two window templates, so each test can make
// windows above something that counts its clicks. Two window types are needed to check stacking
// order.
class RewardWindowTest : public test::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The builder runs when scene 0 is loaded below, so the button and its click counter exist
        // before any window is made.
        engine().scenes().registerScene(0, "Test", [this](engine::Scene& scene) {
            // A button of the scene below the windows.
            engine::GameObject* below = scene.root().addChild("Below");
            // Spans x from -540 to 540 and y from -960 to 960 around the centre, so each tap aimed
            // at the scene in these tests lands on it unless something above takes the pointer.
            below->rect().setSize({1080, 1920});
            below->addComponent<engine::Image>();
            belowButton = below->addComponent<engine::Button>([this] { ++belowClicks; });
        });
        engine().scenes().loadSceneNow(0);
        RewardWindow::RegisterTemplate(engine().templates(), "SampleWindow", {800, 900},
                                       [](engine::GameObject& root, engine::GameObject& main) {
                                           // Hung under main and not under root, which gives it
                                           // the path "main/OnObtain" that the tests look up and
                                           // makes it scale together with the window's content.
                                           engine::GameObject* ok = main.addChild("OnObtain");
                                           ok->rect().setSize({300, 120});
                                           ok->addComponent<engine::Image>();
                                           ok->addComponent<engine::Button>();
                                           // The window component has to sit on the root, because
                                           // make() asks the root object for its RewardWindow.
                                           root.addComponent<SampleWindow>();
                                       });
        RewardWindow::RegisterTemplate(engine().templates(), "OtherWindow", {600, 600},
                                       [](engine::GameObject& root, engine::GameObject&) {
                                           root.addComponent<OtherWindow>();
                                       });
    }

    // Looks the component up by its base type, so one helper serves both window classes. It
    // returns null when no object could be made from the name.
    RewardWindow* make(const std::string& name) {
        engine::GameObject* root = RewardWindow::Instantiate(engine(), name);
        return root ? root->getComponent<RewardWindow>() : nullptr;
    }
    // Queues the press and the release together and then runs one frame, so a click has been
    // delivered by the time this returns.
    void tap(engine::Vec2 at) {
        engine().input().injectPointer(engine::PointerPhase::Down, 0, at);
        engine().input().injectPointer(engine::PointerPhase::Up, 0, at);
        frames(1);
    }
    // WindowsState writes its list into the object it is given. The names come back bottom window
    // first, so the last one is on top.
    std::vector<std::string> stateWindows() {
        engine::Json state = engine::Json::object();
        WindowsState(state);
        return state["windows"].get<std::vector<std::string>>();
    }

    engine::Button* belowButton = nullptr;
    int belowClicks = 0;
};

TEST_F(RewardWindowTest, MadeHiddenFromItsTemplateWithTheAutomationNames) {
    RewardWindow* window = make("SampleWindow");
    ASSERT_TRUE(window);
    engine::GameObject& root = window->gameObject();
    EXPECT_EQ(root.name(), "SampleWindow");
    EXPECT_EQ(root.parent()->name(), RewardWindow::kLayerName);
    EXPECT_FALSE(root.activeSelf());
    EXPECT_FALSE(window->IsShown());
    EXPECT_TRUE(root.find("dim"));
    EXPECT_EQ(window->main.get(), root.find("main"));
    EXPECT_TRUE(root.find("main/OnObtain"));
    EXPECT_EQ(RewardWindow::Find("SampleWindow"), window);
    EXPECT_TRUE(stateWindows().empty());
    // A name without a template gives null and no half-made object.
    EXPECT_FALSE(RewardWindow::Instantiate(engine(), "NoSuchWindow"));
}

TEST_F(RewardWindowTest, ScalesInWithAnOvershootAndSettlesAtOne) {
    RewardWindow* window = make("SampleWindow");
    ASSERT_TRUE(window);
    window->ShowWindow();
    engine::GameObject& main = *window->main.get();
    // Checked before a frame runs: ShowWindow itself sets the scale to zero, so the window is
    // never drawn at full size before it grows.
    EXPECT_FLOAT_EQ(main.rect().scale.x, 0.0f);
    // The overshoot exists only in the middle of the animation, so the largest scale of all frames
    // is kept. At 60 frames a second, 21 frames make the 0.35 s.
    float largest = 0.0f;
    for (int i = 0; i < 21; ++i) {  // 0.35 s
        frames(1);
        largest = std::max(largest, main.rect().scale.x);
    }
    // An easing that only climbs to 1 would fail here; the scale has to pass 1.02 on the way and
    // still end at exactly 1.
    EXPECT_GT(largest, 1.02f);
    EXPECT_FLOAT_EQ(main.rect().scale.x, 1.0f);
    EXPECT_NEAR(window->dim->color.a, RewardWindow::kDimAlpha, 1e-4f);
}

TEST_F(RewardWindowTest, WhileShownNothingBelowTakesThePointerEvenOutsideTheCanvas) {
    // Proves that the button does get taps while nothing covers it. Without this, the unchanged
    // count further down would prove nothing.
    tap({0, 0});
    EXPECT_EQ(belowClicks, 1);

    RewardWindow* window = make("SampleWindow");
    window->ShowWindow(false);
    frames(1);
    // Both points lie inside the button below, at most 500 across and 900 up or down, so either
    // tap would raise the count if the window let it through.
    tap({0, -700});
    tap({-500, 900});
    EXPECT_EQ(belowClicks, 1);
    // A point in the letterbox bar of a tall window, beyond the canvas, still hits the dim.
    engine::GameObject* hit =
        engine().canvas().raycast({0, 1500}, &engine().sceneRoot(), &engine().persistentRoot());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->name(), "dim");
    // The window's own button still works.
    auto* ok = window->gameObject().find("main/OnObtain")->getComponent<engine::Button>();
    tap(window->gameObject().find("main/OnObtain")->worldPosition());
    EXPECT_EQ(ok->clickCount, 1);

    // After hiding, the same tap must reach the button again: the count goes from 1 to 2.
    window->HideWindow();
    frames(1);
    tap({0, 0});
    EXPECT_EQ(belowClicks, 2);
}

// A press that began before a window opened is not a click below it when released, whether the
// window has finished scaling in or not; the same press with no window opened is one.
TEST_F(RewardWindowTest, APressHeldWhileAWindowOpensIsNoClickBelowIt) {
    RewardWindow* window = make("SampleWindow");
    // A layer over everything that lets the pointer through, as a toast does.
    engine::GameObject* passThrough = engine().sceneRoot().addChild("PassThrough");
    // This layer is drawn on top but does not block raycasts. It separates the two possible
    // causes: a held press is lost because something blocks the pointer, not merely because
    // something new lies above the button.
    passThrough->addComponent<engine::FadeGroup>()->blocksRaycasts = false;
    passThrough->addComponent<engine::Image>()->fillsOutput = true;
    passThrough->setActive(false);
    enum class Opens { Nothing, Window, PassThrough };
    struct Case {
        const char* name;
        Opens opens;
        float secondsBeforeRelease;
        int clicks;
    };
    const Case cases[] = {
        {"nothing opened", Opens::Nothing, 0.0f, 1},
        {"a window, released during its scale-in", Opens::Window, 0.0f, 0},
        {"a window, released once it settled", Opens::Window, RewardWindow::kScaleInSeconds + 0.1f,
         0},
        {"a layer that lets the pointer through", Opens::PassThrough, 0.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        belowClicks = 0;
        engine().input().injectPointer(engine::PointerPhase::Down, 0, {0, 0});
        // The press has to be handled before anything opens, so that it belongs to the button
        // below. Without this frame it would meet the new layer directly.
        frames(1);
        if (c.opens == Opens::Window) window->ShowWindow(true);
        if (c.opens == Opens::PassThrough) {
            passThrough->setActive(true);
            passThrough->setAsLastSibling();
        }
        frames(1);
        seconds(c.secondsBeforeRelease);
        engine().input().injectPointer(engine::PointerPhase::Up, 0, {0, 0});
        frames(1);
        EXPECT_EQ(belowClicks, c.clicks);
        // A press that yields no click must still end, or the pointer would count as held in the
        // next case.
        EXPECT_FALSE(engine().input().pointerHeld(0));
        // Both layers are put away whichever one the case opened, so the next case starts with the
        // button uncovered.
        window->HideWindow();
        passThrough->setActive(false);
        frames(1);
    }
    // A press on the window's own button is still its click.
    window->ShowWindow(false);
    frames(1);
    auto* ok = window->gameObject().find("main/OnObtain")->getComponent<engine::Button>();
    tap(window->gameObject().find("main/OnObtain")->worldPosition());
    EXPECT_EQ(ok->clickCount, 1);
}

TEST_F(RewardWindowTest, OpenWindowsAreListedTopmostLast) {
    RewardWindow* sample = make("SampleWindow");
    RewardWindow* other = make("OtherWindow");
    sample->ShowWindow();
    other->ShowWindow();
    EXPECT_EQ(stateWindows(), (std::vector<std::string>{"SampleWindow", "OtherWindow"}));
    sample->ShowWindow();  // brought back to the top
    EXPECT_EQ(stateWindows(), (std::vector<std::string>{"OtherWindow", "SampleWindow"}));
    // The layer holds two windows at indexes 0 and 1. Showing one again moves it to the end, so
    // its index becomes 1 and the list order follows.
    EXPECT_EQ(sample->gameObject().siblingIndex(), 1);
    other->HideWindow();
    EXPECT_EQ(stateWindows(), (std::vector<std::string>{"SampleWindow"}));
    // Destroyed while still shown. After a frame it must be gone from the list and from Find,
    // without a call to HideWindow first.
    sample->gameObject().destroy();
    frames(1);
    EXPECT_TRUE(stateWindows().empty());
    EXPECT_FALSE(RewardWindow::Find("SampleWindow"));
}

}  // namespace
}  // namespace lumo
