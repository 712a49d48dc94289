// The cash fly: the counter, the number of notes, their paths, the country's picture and the
// overlay's two seconds.

#include <gtest/gtest.h>

#include <set>

#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "rewards/RewardWindowFixture.h"
#include "sdk/rewards/CashIncreaseFly.h"
#include "sdk/rewards/CashIncreaseFlyController.h"
#include "sdk/rewards/IconCash.h"

namespace lumo::test {
namespace {

// Starts a flight with CashIncreaseFlyController::OnShow, advances time with frames() or
// seconds(), then reads the resulting window tree: texts, positions, sprites and which notes are
// alive. Time moves only through those two calls in the tests, so the order of waits and checks is
// what places each check on the flight's timeline. CounterText and MiddleX are checked directly,
// without a window. Amounts are in ZED, 200 to the cent except where a test switches the country
// to "in", where 10 make one.
class CashFlyTest : public RewardWindowFixture {
  protected:
    // Notes flying now (the inactive template is not one).
    int flyingIcons() {
        engine::GameObject* main = element("CashIncreaseFly", "main");
        int n = 0;
        if (!main) return 0;
        // A name must begin with "icon" and be longer than it, which leaves out the template and
        // the counter area. A note already marked for destruction can still be among the children,
        // so it is excluded too.
        for (const auto& child : main->children())
            n += child->name().rfind("icon", 0) == 0 && child->name() != "icon" &&
                 child->activeSelf() && !child->destroyPending();
        return n;
    }
    // Returns the most notes seen in the air at once, not a running total, so it equals the number
    // launched only while the first is still flying when the last leaves. The final two seconds
    // let this flight end before the next call counts.
    int iconsLaunched(int zed) {
        CashIncreaseFlyController::OnShow(zed);
        int most = 0;
        for (int i = 0; i < 50; ++i) {
            frames(1);
            most = std::max(most, flyingIcons());
        }
        seconds(2.0);
        return most;
    }
};

// The value is in hundredths: a fraction of one is cut off, not rounded (4.7 gives +0.04), and
// trailing zeros are dropped (1250 gives +12.5).
TEST_F(CashFlyTest, CounterText) {
    const std::pair<float, const char*> cases[] = {
        {0.0f, "+0"},       {5.0f, "+0.05"}, {4.7f, "+0.04"},         {1250.0f, "+12.5"},
        {10000.0f, "+100"}, {10.0f, "+0.1"}, {123456.0f, "+1234.56"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(CashIncreaseFly::CounterText(value), text);
}

TEST_F(CashFlyTest, AnAmountBelowOneCentShowsPlusZeroFliesNothingAndHidesAfter2s) {
    CashIncreaseFlyController::OnShow(199);
    EXPECT_EQ(CashIncreaseFly::instance->IncrByCashAmount(), 0);
    EXPECT_EQ(text("CashIncreaseFly", "main/cashAmountArea/textCashAmount"), "+0");
    EXPECT_EQ(element("CashIncreaseFly", "main/cashAmountArea")->rect().position,
              CashIncreaseFly::kAreaFrom);
    seconds(0.6);
    EXPECT_EQ(element("CashIncreaseFly", "main/cashAmountArea")->rect().position,
              CashIncreaseFly::kAreaTo);
    EXPECT_EQ(flyingIcons(), 0);
    // 1.95 s have now passed, just short of the two seconds; the next 0.1 s crosses them.
    seconds(1.35);
    EXPECT_TRUE(window("CashIncreaseFly")->activeSelf());
    seconds(0.1);
    EXPECT_FALSE(window("CashIncreaseFly")->activeSelf());
    EXPECT_EQ(text("CashIncreaseFly", "main/cashAmountArea/textCashAmount"), "+0");
}

TEST_F(CashFlyTest, OneNotePerCentUpToTen) {
    EXPECT_EQ(iconsLaunched(3 * 200), 3);
    EXPECT_EQ(iconsLaunched(25 * 200), 10);
    // At 10 ZED a unit, 70 ZED make 7 notes; at 200 they would make none.
    LumoAppEnvironment::country = "in";
    EXPECT_EQ(iconsLaunched(7 * 10), 7);
}

TEST_F(CashFlyTest, TheCounterRunsFrom700msForOneSecondAndEndsOnTheAmount) {
    CashIncreaseFlyController::OnShow(5 * 200);
    seconds(0.69);
    EXPECT_EQ(text("CashIncreaseFly", "main/cashAmountArea/textCashAmount"), "+0");
    // Now at 1.19 s, inside the count from 0.7 to 1.7 s; the last wait reaches 1.74 s.
    seconds(0.5);
    const std::string midway = text("CashIncreaseFly", "main/cashAmountArea/textCashAmount");
    EXPECT_NE(midway, "+0");
    seconds(0.55);
    EXPECT_EQ(text("CashIncreaseFly", "main/cashAmountArea/textCashAmount"), "+0.05");
}

TEST_F(CashFlyTest, NotesLeaveAt50msIntervalsAndSwingToBothSidesOnTheirWayUp) {
    CashIncreaseFlyController::OnShow(10 * 200);
    std::set<std::string> seenNames;
    // Starting values that fail both side checks if no note is ever measured.
    float leftmost = 1e9f, rightmost = -1e9f;
    for (int frame = 0; frame < 70; ++frame) {
        frames(1);
        engine::GameObject* main = element("CashIncreaseFly", "main");
        for (const auto& child : main->children()) {
            if (child->name() == "icon" || child->name().rfind("icon", 0) != 0) continue;
            seenNames.insert(child->name());
            const engine::Vec2 p = child->rect().position;
            if (p.y > 300.0f && p.y < 600.0f) {
                leftmost = std::min(leftmost, p.x);
                rightmost = std::max(rightmost, p.x);
            }
            // On its way (started), a note shows the country's picture.
            if (p.y > 0.0f) {
                EXPECT_EQ(child->getComponent<engine::Image>()->sprite, "IconCash_us");
            }
        }
        if (frame == 3) {
            EXPECT_LE(seenNames.size(), 1u);  // the first leaves at 50 ms
        }
    }
    EXPECT_EQ(seenNames.size(), 10u);
    // Middle points lie at 340..539 or at -60..139: with ten notes both sides show (seeded).
    EXPECT_LT(leftmost, 200.0f);
    // The limits 200 and 280 leave about 60 of slack from 139 and 340, so a path need not touch
    // its middle point.
    EXPECT_GT(rightmost, 280.0f);
    seconds(0.5);
    EXPECT_EQ(flyingIcons(), 0);  // each note is gone after its path and its bounce
}

TEST_F(CashFlyTest, MiddlePointsStayInTheirTwoRanges) {
    engine::Random random(99);
    int left = 0, right = 0;
    for (int i = 0; i < 400; ++i) {
        const int x = CashIncreaseFly::MiddleX(random);
        const bool inLeft = x >= -60 && x <= 139, inRight = x >= 340 && x <= 539;
        EXPECT_TRUE(inLeft || inRight) << x;
        left += inLeft;
        right += inRight;
    }
    // The ranges cannot overlap, so 400 valid draws split between them, about 200 each if even.
    EXPECT_GT(left, 150);
    EXPECT_GT(right, 150);
}

TEST_F(CashFlyTest, ALaterFlightIsNotCutShortByAnEarlierOnesEnd) {
    CashIncreaseFlyController::OnShow(1000);
    seconds(1.5);
    // The flights would end at 2.0 s and 3.5 s; the checks fall at 2.5 s and 3.6 s.
    CashIncreaseFlyController::OnShow(2000);
    seconds(1.0);  // the first flight's end has passed
    EXPECT_TRUE(window("CashIncreaseFly")->activeSelf());
    seconds(1.1);
    EXPECT_FALSE(window("CashIncreaseFly")->activeSelf());
    // The later amount alone, 10 cents; a sum of both flights would read +0.15.
    EXPECT_EQ(text("CashIncreaseFly", "main/cashAmountArea/textCashAmount"), "+0.1");
}

TEST_F(CashFlyTest, ThePictureFollowsTheCountry) {
    for (const char* country : {"us", "in", "cn"}) {
        LumoAppEnvironment::country = country;
        engine::GameObject* o = engine().sceneRoot().addChild("note");
        auto* image = o->addComponent<engine::Image>();
        o->addComponent<IconCash>();
        frames(1);
        EXPECT_EQ(image->sprite, std::string("IconCash_") + country);
        o->destroy();
        frames(1);
    }
}

}  // namespace
}  // namespace lumo::test
