/*
 * Exercises three helpers for list screens on real engine objects: the row pool, the vertical
 * layout and the animated text swap. Each test builds its objects under the scene root, calls the
 * helper directly and checks the objects afterwards; where an effect needs time or a frame to
 * arrive, the test advances the engine first.
 */
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/ui/ObjectPool.h"
#include "game/ui/UiAnimations.h"
#include "game/ui/VerticalLayout.h"
#include "support/EngineFixture.h"

namespace lumo::test {
namespace {

class ListHelpersTest : public EngineFixture {};

TEST_F(ListHelpersTest, PoolReusesRowsInsteadOfMakingNewOnes) {
    engine::GameObject& container = *engine().sceneRoot().addChild("Container");
    engine::GameObject& other = *engine().sceneRoot().addChild("Other");
    // Counts calls of the factory, which is how the test tells a reused row from a new one.
    int made = 0;
    ObjectPool pool(
        container,
        [&](engine::GameObject& parent) {
            ++made;
            return parent.addChild("Row");
        },
        1);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(pool.ActiveCount(), 0u);
    EXPECT_FALSE(container.child(0)->activeSelf());  // made in advance, hidden

    auto* a = pool.Get();
    auto* b = pool.Get();
    auto* c = pool.Get(other);
    EXPECT_EQ(made, 3);
    EXPECT_EQ(c->parent(), &other);
    EXPECT_EQ(pool.ActiveRows(), (std::vector<engine::GameObject*>{a, b, c}));

    pool.ReleaseAll();
    EXPECT_EQ(pool.ActiveCount(), 0u);
    EXPECT_FALSE(a->activeSelf());
    auto* again = pool.Get();
    pool.Get();
    EXPECT_EQ(made, 3);  // switching content creates nothing new
    EXPECT_TRUE(again->activeSelf());
    // Whichever row comes back, it must hang under the default container, even if it last served
    // under Other.
    EXPECT_EQ(again->parent(), &container);

    pool.Release(again);
    EXPECT_EQ(pool.ActiveCount(), 1u);
    // Destruction is carried out by the engine's frame, so the pool's size is read only after one
    // has run.
    c->destroy();
    frames(1);
    EXPECT_EQ(pool.Size(), 2u);  // a row destroyed elsewhere is forgotten
}

TEST_F(ListHelpersTest, VerticalLayoutStacksActiveRowsFromTheTop) {
    engine::GameObject& content = *engine().sceneRoot().addChild("Content");
    auto* layout = content.addComponent<VerticalLayout>();
    layout->spacing = 10;
    layout->padding = 5;
    std::vector<engine::GameObject*> rows;
    for (float h : {100.0f, 50.0f, 70.0f}) {
        rows.push_back(content.addChild("Row"));
        rows.back()->rect().setSize({200, h});
    }
    rows[1]->setActive(false);
    // The hidden 50 high row adds neither its height nor a gap, so the sum is 190.
    EXPECT_FLOAT_EQ(layout->Layout(), 5 + 100 + 10 + 70 + 5);
    EXPECT_FLOAT_EQ(rows[0]->rect().position.y, -5);
    // Y falls downwards from the top: -5 of padding, -100 for the first row and -10 of spacing
    // give -115.
    EXPECT_FLOAT_EQ(rows[2]->rect().position.y, -115);
    EXPECT_FLOAT_EQ(content.rect().sizeDelta.y, 190);
}

TEST_F(ListHelpersTest, TextSwapFadesOutReplacesAndFadesIn) {
    engine::GameObject& object = *engine().sceneRoot().addChild("Header");
    auto* text = object.addComponent<engine::Text>("BUNDLES");
    ui::SwapText(*text, "Forest", true);
    // The text is replaced between 0.2 s and 0.3 s, once the old one has mostly faded.
    seconds(0.2);
    EXPECT_EQ(text->text, "BUNDLES");
    EXPECT_LT(text->color.a, 0.5f);
    seconds(0.1);
    EXPECT_EQ(text->text, "Forest");
    // A swap that starts during another takes over; the last text wins.
    ui::SwapText(*text, "LEVEL 4", true);
    seconds(0.6);
    EXPECT_EQ(text->text, "LEVEL 4");
    EXPECT_FLOAT_EQ(text->color.a, 1.0f);
    // Without animation the text changes within the call, with no frame in between.
    ui::SwapText(*text, "at once", false);
    EXPECT_EQ(text->text, "at once");
}

}  // namespace
}  // namespace lumo::test
