// Pointer hit-testing, buttons, fade groups and the recycling list.

#include <gtest/gtest.h>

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
