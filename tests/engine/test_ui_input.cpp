// Pointer hit-testing, buttons, fade groups and the recycling list.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/ScrollView.h"
#include "support/EngineFixture.h"

namespace {

using namespace engine;

// Feeds pointer events into a headless engine and checks which button, if any, gets the click.
// makeButton builds a clickable object whose handler bumps the caller's counter, and tap sends a
// press and a release before stepping one frame, so both are handled in that frame. Positions are
// canvas units with the origin at the centre and y pointing up. The last test drives a list that
// reuses a few row objects for many indices.
class UiTest : public lumo::test::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine().scenes().registerScene(0, "Start", [](Scene&) {});
        engine().scenes().loadSceneNow(0);
    }
    Button* makeButton(GameObject& parent, const std::string& name, Vec2 pos, Vec2 size,
                       int* clicks) {
        GameObject* o = parent.addChild(name);
        o->rect().position = pos;
        o->rect().setSize(size);
        o->addComponent<Image>();
        auto* b = o->addComponent<Button>();
        // Holds the caller's pointer, so the counter must live as long as the button can be
        // clicked.
        b->onClick = [clicks] { ++*clicks; };
        return b;
    }
    void tap(Vec2 p, int id = 0) {
        engine().input().injectPointer(PointerPhase::Down, id, p);
        engine().input().injectPointer(PointerPhase::Up, id, p);
        frames(1);
    }
};

TEST_F(UiTest, OverlappingButtonsTopmostWins) {
    int under = 0, over = 0;
    makeButton(engine().sceneRoot(), "Under", {0, 0}, {400, 400}, &under);
    makeButton(engine().sceneRoot(), "Over", {100, 0}, {200, 200}, &over);  // drawn later: on top
    // Inside both buttons: Under spans x -200..200 and Over 0..200. The later tap at -150 lies in
    // Under alone.
    tap({150, 0});
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);
    tap({-150, 0});
    EXPECT_EQ(under, 1);
    // The persistent root is drawn above the scene.
    int top = 0;
    makeButton(engine().persistentRoot(), "Top", {150, 0}, {50, 50}, &top);
    tap({150, 0});
    EXPECT_EQ(top, 1);
    EXPECT_EQ(over, 1);
}

TEST_F(UiTest, ReleaseOutsideOrBlockedGroupDoesNotClick) {
    int clicks = 0;
    Button* b = makeButton(engine().sceneRoot(), "B", {0, 0}, {100, 100}, &clicks);
    engine().input().injectPointer(PointerPhase::Down, 3, {0, 0});
    // The button covers -50..50 on both axes, so the press starts on it and the release lands
    // outside.
    engine().input().injectPointer(PointerPhase::Up, 3, {300, 300});
    frames(1);
    EXPECT_EQ(clicks, 0);
    auto* group = b->gameObject().addComponent<FadeGroup>();
    group->blocksRaycasts = false;
    tap({0, 0});
    EXPECT_EQ(clicks, 0);
    group->blocksRaycasts = true;
    // The two flags are tested one at a time; either one being false is enough to stop the click.
    group->interactable = false;
    tap({0, 0});
    EXPECT_EQ(clicks, 0);
    group->interactable = true;
    tap({0, 0});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, PixelAndCanvasMappingRoundTrip) {
    const Canvas& canvas = engine().canvas();
    EXPECT_EQ(canvas.pixelToCanvas({270, 480}, 540, 960), (Vec2{0, 0}));
    // The canvas is 1080x1920, so at 540x960 a pixel is two units. Pixel y grows downwards, which
    // puts pixel (0, 0) at the top left, (-540, 960).
    EXPECT_EQ(canvas.pixelToCanvas({0, 0}, 540, 960), (Vec2{-540, 960}));
    const Vec2 p = canvas.canvasToPixel({100, -200}, 540, 960);
    EXPECT_EQ(canvas.pixelToCanvas(p, 540, 960), (Vec2{100, -200}));
}

// The canvas is 1080 units wide and fills a window taller than 9:16 (it grows as tall as the
// window); on a wider window it stays 1920 high between bands at the sides.
TEST_F(UiTest, TheCanvasFillsTallWindowsAndKeepsItsHeightOnWideOnes) {
    struct Case {
        int width, height;
        float canvasHeight;
        Rect pixels;  // where the whole canvas lies in the window
    };
    const float wide = 1013.0f / 1920.0f;
    for (const Case& c :
         {Case{540, 960, 1920, {0, 0, 540, 960}}, Case{1080, 1920, 1920, {0, 0, 1080, 1920}},
          Case{1080, 2400, 2400, {0, 0, 1080, 2400}}, Case{720, 1600, 2400, {0, 0, 720, 1600}},
          Case{601, 1013, 1920, {(601 - 1080 * wide) / 2, 0, 1080 * wide, 1013}},
          Case{1920, 1080, 1920, {(1920 - 1080 * 0.5625f) / 2, 0, 607.5f, 1080}}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const Vec2 size = Canvas::SizeFor(c.width, c.height);
        EXPECT_FLOAT_EQ(size.x, 1080.0f);
        EXPECT_FLOAT_EQ(size.y, c.canvasHeight);
        const Canvas& canvas = engine().canvas();
        const Rect all = canvas.toPixels({-540, -size.y / 2, 1080, size.y}, c.width, c.height);
        EXPECT_NEAR(all.x, c.pixels.x, 0.01f);
        EXPECT_NEAR(all.y, c.pixels.y, 0.01f);
        EXPECT_NEAR(all.w, c.pixels.w, 0.01f);
        EXPECT_NEAR(all.h, c.pixels.h, 0.01f);
        // The window's top-left pixel is the canvas's top-left corner on a tall window.
        const Vec2 corner = canvas.pixelToCanvas({c.pixels.x, 0}, c.width, c.height);
        EXPECT_NEAR(corner.x, -540.0f, 0.01f);
        EXPECT_NEAR(corner.y, size.y / 2, 0.01f);
    }
}

// The roots take the canvas's size for the output they are drawn to.
TEST(CanvasSize, TheRootsOfATallWindowAreAsTallAsIt) {
    EngineOptions options;
    options.headless = true;
    options.needPicture = true;
    options.windowWidth = 1080;
    options.windowHeight = 2400;
    std::string error;
    auto engine = Engine::create(options, error);
    ASSERT_TRUE(engine) << error;
    engine->scenes().registerScene(0, "Start", [](Scene&) {});
    engine->scenes().loadSceneNow(0);
    engine->step();
    EXPECT_EQ(engine->canvasSize(), (Vec2{1080, 2400}));
    EXPECT_EQ(engine->sceneRoot().size(), (Vec2{1080, 2400}));
    EXPECT_EQ(engine->persistentRoot().size(), (Vec2{1080, 2400}));
    // An object stretched over the scene reaches the window's top and bottom pixel rows.
    GameObject* page = engine->sceneRoot().addChild("Page");
    page->rect().stretchToParent();
    const Rect px = engine->canvas().toPixels(page->worldRect(), 1080, 2400);
    EXPECT_NEAR(px.y, 0.0f, 0.01f);
    EXPECT_NEAR(px.y + px.h, 2400.0f, 0.01f);
}

TEST_F(UiTest, DragInScrollViewCancelsRowButtonAndScrolls) {
    GameObject* view = engine().sceneRoot().addChild("List");
    view->rect().setSize({600, 1000});
    auto* list = view->addComponent<RecycleList>();
    list->rowHeight = 200;
    std::vector<int> clicked;
    list->setup(
        [&](GameObject& row) {
            row.addComponent<Image>();
            row.addComponent<Button>();
        },
        [&](GameObject& row, int index) {
            // Rows are reused, so each bind replaces onClick with one holding the new index by
            // value; a handler set once in the first callback would keep reporting an old row.
            row.getComponent<Button>()->onClick = [&clicked, index] { clicked.push_back(index); };
        });
    list->setCount(100);
    // 1000 / 200 gives five full rows, plus one spare for a row cut by the edge.
    EXPECT_LE(list->poolSize(), 6u);  // only visible rows exist
    tap({0, 400});                    // first row: y from 500 down to 300
    EXPECT_EQ(clicked, std::vector<int>{0});

    engine().input().injectPointer(PointerPhase::Down, 0, {0, 0});
    // Moves in ten steps of 100 while the pointer stays down. Dragging upwards raises the offset,
    // bringing later rows into view.
    for (int i = 1; i <= 10; ++i)
        engine().input().injectPointer(PointerPhase::Move, 0, {0, i * 100.0f});
    engine().input().injectPointer(PointerPhase::Up, 0, {0, 1000});
    frames(1);
    EXPECT_EQ(clicked.size(), 1u);       // the drag cancelled the row's press
    EXPECT_GE(list->offset(), 1000.0f);  // dragged 1000, then starts gliding
    frames(120);                         // glide settles, rows rebound
    // Offset / 200 is the row at the top edge, possibly cut off. The one after it must be bound:
    // at offset 1000 that is row 6, at 1200..1400 within the visible 1000..2000.
    ASSERT_NE(list->rowFor(static_cast<int>(list->offset() / 200) + 1), nullptr);
    EXPECT_LE(list->poolSize(), 7u);
}

}  // namespace
