// The layout check: overlapping buttons, texts wider than their boxes, texts that run into a
// button they do not label and texts too small to read are faults; neighbours that only touch, a
// button inside another, a label lying on its button and what is hidden are not.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/LayoutCheck.h"
#include "game/ui/Widgets.h"
#include "support/EngineFixture.h"

namespace lumo::test {
namespace {

// Runs a table of small layouts through LayoutCheck::Faults and compares the complete list of
// messages with the expected one. Each case builds its widgets in its own window under the
// fixture's scene root, one frame runs, and the check then looks at that window. Cases with a
// fault sit beside near misses with an empty list, so both a missed fault and a false alarm fail
// the test.
class LayoutCheckTest : public EngineFixture {};

TEST_F(LayoutCheckTest, FindsWhatAPlayerWouldMeetAndNothingElse) {
    using engine::GameObject;
    struct Case {
        const char* name;
        // Receives the empty window and adds the case's widgets to it.
        std::function<void(GameObject&)> build;
        // Compared as a whole vector, so wording, order and count must all match; empty means the
        // layout must pass.
        std::vector<std::string> faults;
    };
    // The headless renderer measures half the font size per byte.
    const std::vector<Case> cases = {
        {"overlapping buttons",
         [](GameObject& w) {
             ui::AddButton(w, "A", "", {300, 100}, {0, 0});
             // Centres 80 apart with heights of 100 leave a 20-unit overlap.
             ui::AddButton(w, "B", "", {300, 100}, {0, -80});
         },
         {"button A overlaps button B"}},
        {"neighbours that touch",
         [](GameObject& w) {
             ui::AddButton(w, "A", "", {300, 100}, {0, 0});
             // The offset equals the height, so the two share an edge but no area.
             ui::AddButton(w, "B", "", {300, 100}, {0, -100});
         },
         {}},
        {"a button inside another",
         [](GameObject& w) {
             GameObject& card = ui::AddButton(w, "Card", "", {600, 300}, {0, 0})->gameObject();
             // Around the card's centre this spans x 210 to 290 and y 60 to 140, inside the card's
             // half size of 300 x 150.
             ui::AddButton(card, "Close", "", {80, 80}, {250, 100});
         },
         {}},
        {"a hidden button",
         [](GameObject& w) {
             ui::AddButton(w, "A", "", {300, 100}, {0, 0});
             // Would overlap A by 50 units if it were active.
             ui::AddButton(w, "B", "", {300, 100}, {0, -50})->gameObject().setActive(false);
         },
         {}},
        {"a text wider than its box",
         [](GameObject& w) {
             // 20 bytes at half of 40 give 400 units, over the box's 300; the height of 48 still
             // fits in 60.
             ui::AddLabel(w, "T", "twenty characters!!!", 40.0f, engine::Color::white(), {300, 60});
         },
         {"text T (\"twenty characters!!!\") takes 400 x 48 in a box of 300 x 60"}},
        {"a text that fits",
         [](GameObject& w) {
             ui::AddLabel(w, "T", "ten chars!", 40.0f, engine::Color::white(), {300, 60});
         },
         {}},
        {"a text running under a button",
         [](GameObject& w) {
             ui::AddLabel(w, "T", "ten chars!", 40.0f, engine::Color::white(), {300, 60});
             ui::AddButton(w, "B", "", {300, 100}, {0, -60});
         },
         {"text T (\"ten chars!\") runs into button B"}},
        {"a text smaller than a player can read (12 px at 540 x 960)",
         [](GameObject& w) {
             ui::AddLabel(w, "T", "small", 22.0f, engine::Color::white(), {300, 60});
         },
         {"text T (\"small\") is 22.0 units high, under the 24 of a readable text"}},
        {"a small text inside a panel scaled down",
         [](GameObject& w) {
             GameObject* panel = ui::AddObject(w, "Panel", {600, 300}, {0, 0});
             // The check counts the scale of parents: 40 x 0.5 = 20, under the limit although the
             // font size alone passes.
             panel->rect().scale = {0.5f, 0.5f};
             ui::AddLabel(*panel, "T", "small", 40.0f, engine::Color::white(), {300, 60});
         },
         {"text Panel/T (\"small\") is 20.0 units high, under the 24 of a readable text"}},
        {"a text of the smallest readable size",
         [](GameObject& w) {
             // Exactly at the limit, which is inclusive.
             ui::AddLabel(w, "T", "small", 24.0f, engine::Color::white(), {300, 60});
         },
         {}},
        {"a text lying on a button",
         [](GameObject& w) {
             ui::AddButton(w, "B", "", {400, 100}, {0, 0});
             // A sibling of the button, not its child; the 200-unit text lies wholly within the
             // 400-unit button, so it counts as its label.
             ui::AddLabel(w, "T", "ten chars!", 40.0f, engine::Color::white(), {300, 60});
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* window = engine().sceneRoot().addChild(std::string("Window ") + c.name);
        // Twice 540 x 960, so 24 units here come to 12 px there.
        window->rect().sizeDelta = {1080, 1920};
        c.build(*window);
        frames(1);
        EXPECT_EQ(LayoutCheck::Faults(engine(), *window), c.faults);
        // Windows stay in the scene after their case, so each is hidden before the next is built.
        window->setActive(false);
    }
}

}  // namespace
}  // namespace lumo::test
