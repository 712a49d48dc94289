// Delayed calls on game time, tweens, eases and sequences.

#include <gtest/gtest.h>

#include "engine/tween/TweenManager.h"
#include "engine/ui/FadeGroup.h"
#include "support/EngineFixture.h"

namespace {

using namespace engine;

// Checks everything that runs on engine time by stepping simulated frames, 60 to the second, and
// comparing values at chosen moments. TimeTest loads an empty scene so that tests have a root to
// hang tween targets and task owners on. Scheduled calls and tweens are started first, then
// frames() or seconds() moves time on, and the captured flags and rect values show what ran. The
// clock and random tests at the end need no engine and use plain TEST.
class TimeTest : public lumo::test::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine().scenes().registerScene(0, "Start", [](Scene&) {});
        engine().scenes().loadSceneNow(0);
    }
};

TEST_F(TimeTest, DelayedCallFollowsTimeScale) {
    struct Case {
        float scale;
        bool unscaled;
        double waitSeconds;
        bool expectRun;
    };
    // The delay is always 1 second, so what counts is wait times scale: 0.52 s at scale 2 gives
    // 1.04 and runs, 1.5 s at 0.5 gives 0.75 and does not. Unscaled calls run even at scale 0.
    const Case cases[] = {
        {1.0f, false, 0.98, false}, {1.0f, false, 1.02, true}, {2.0f, false, 0.52, true},
        {0.0f, false, 10.0, false}, {0.0f, true, 1.02, true},  {0.5f, false, 1.5, false},
    };
    for (const auto& c : cases) {
        engine().time().setTimeScale(c.scale);
        bool ran = false;
        engine().schedule(
            1.0f, nullptr, [&] { ran = true; }, c.unscaled);
        seconds(c.waitSeconds);
        EXPECT_EQ(ran, c.expectRun)
            << "scale " << c.scale << " unscaled " << c.unscaled << " wait " << c.waitSeconds;
        // Back to 1 before draining, since a scaled call would stay pending at scale 0. The drain
        // must finish within this pass because the callback holds a reference to this pass's ran.
        engine().time().setTimeScale(1.0f);
        seconds(5.0);  // let any pending call drain
    }
}

TEST_F(TimeTest, PauseHoldsGameTimeAndDestroyedOwnerDropsTask) {
    GameObject* owner = engine().sceneRoot().addChild("Owner");
    int ownedRuns = 0, pausedRuns = 0;
    engine().schedule(0.5f, owner, [&] { ++ownedRuns; });
    engine().time().setPaused(true);
    engine().schedule(0.1f, nullptr, [&] { ++pausedRuns; });
    seconds(1.0);
    EXPECT_EQ(pausedRuns, 0);
    EXPECT_EQ(ownedRuns, 0);
    // Destroyed while its task is still pending. The second of game time that follows would cover
    // the 0.5 s delay, so a count of 0 means that the task was dropped.
    owner->destroy();
    engine().time().setPaused(false);
    seconds(1.0);
    EXPECT_EQ(pausedRuns, 1);
    EXPECT_EQ(ownedRuns, 0);
}

TEST_F(TimeTest, EasesAtKnownPoints) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    // The Back eases leave the 0..1 range: OutBack at 0.5 is 1 - 2.70158 * 0.125 + 1.70158 * 0.25
    // = 1.0876975, and InBack is its mirror, 1 - 1.0876975.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},      {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InQuad, 0.5f, 0.25f},       {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},     {Ease::OutBack, 0.0f, 0.0f},
        {Ease::OutBack, 1.0f, 1.0f},       {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(evaluateEase(c.ease, c.t), c.expected, 1e-5f) << static_cast<int>(c.ease);
}

TEST_F(TimeTest, MoveTweenTimingWithDefaultEase) {
    GameObject* o = engine().sceneRoot().addChild("Mover");
    bool done = false;
    engine().tweens().move(*o, {100, 0}, 1.0f)->onComplete([&] { done = true; });
    frames(30);  // half way: out-quad gives 0.75
    EXPECT_NEAR(o->rect().position.x, 75.0f, 0.01f);
    EXPECT_FALSE(done);
    frames(30);
    EXPECT_FLOAT_EQ(o->rect().position.x, 100.0f);
    EXPECT_TRUE(done);
}

TEST_F(TimeTest, SequenceRunsStepsAndCallbacksInOrder) {
    // The toast's shape: fade in, stay, fade out, hide.
    GameObject* o = engine().sceneRoot().addChild("Toast");
    auto* group = o->addComponent<FadeGroup>(0.0f);
    std::vector<std::string> marks;
    auto seq = engine().tweens().sequence(o);
    // An appended tween waits its turn: the fade to 0 is created up front too, yet alpha is still
    // 1 after 1.85 s.
    seq->append(engine().tweens().fade(*o, 1.0f, 0.35f));
    seq->appendInterval(1.5f);
    seq->append(engine().tweens().fade(*o, 0.0f, 0.35f));
    seq->appendCallback([&] { marks.push_back("hide"); });
    // 0.35 + 1.5 + 0.35.
    EXPECT_FLOAT_EQ(seq->duration(), 2.2f);
    seconds(0.35);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    seconds(1.5);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_TRUE(marks.empty());
    // Slightly more than the 0.35 s left, bringing the total to 2.21 s, so that rounding in the
    // frame steps cannot leave the end unreached.
    seconds(0.36);
    EXPECT_FLOAT_EQ(group->alpha, 0.0f);
    EXPECT_EQ(marks, std::vector<std::string>{"hide"});
    EXPECT_EQ(engine().tweens().running(), 0u);
}

TEST_F(TimeTest, KillStopsTweensOfObjectAndDestroyedTargetStopsQuietly) {
    GameObject* a = engine().sceneRoot().addChild("A");
    GameObject* b = engine().sceneRoot().addChild("B");
    engine().tweens().scale(*a, 2.0f, 1.0f);
    bool completed = false;
    engine().tweens().move(*a, {10, 0}, 1.0f)->onComplete([&] { completed = true; });
    engine().tweens().scale(*b, 3.0f, 1.0f);
    // Passing true finishes the tweens instead of freezing them: the scale jumps to 2 and
    // onComplete fires. The count covers the two tweens on a and leaves out the one on b.
    EXPECT_EQ(engine().tweens().kill(*a, true), 2);
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(a->rect().scale.x, 2.0f);
    b->destroy();
    frames(2);
    EXPECT_EQ(engine().tweens().running(), 0u);
}

TEST_F(TimeTest, PathAndCounter) {
    const std::vector<Vec2> pts{{0, 0}, {100, 0}, {100, 100}};
    EXPECT_EQ(TweenManager::catmullRom(pts, 0.0f), (Vec2{0, 0}));
    // Three points make two segments, so 0.5 falls exactly on the middle point.
    EXPECT_EQ(TweenManager::catmullRom(pts, 0.5f), (Vec2{100, 0}));  // passes through the points
    EXPECT_EQ(TweenManager::catmullRom(pts, 1.0f), (Vec2{100, 100}));
    float last = -1.0f;
    engine()
        .tweens()
        .counter(nullptr, 0.0f, 300.0f, 0.5f, [&](float v) { last = v; })
        ->setEase(Ease::Linear);
    frames(15);
    EXPECT_NEAR(last, 150.0f, 0.01f);
    // 35 frames in all, five more than the tween needs; the value stops at its end and does not
    // run past it.
    frames(20);
    EXPECT_FLOAT_EQ(last, 300.0f);
}

TEST(ClockTest, InjectedManualClockAndIsoParsing) {
    Clock clock;
    auto start = Clock::parseIso8601("2026-12-31T23:59:30");
    ASSERT_TRUE(start);
    clock.setNow(*start);
    clock.setManual(true);
    EXPECT_EQ(clock.localNow().dateText(), "2026-12-31");
    // 23:59:30 plus 45 seconds crosses minute, day and year at once.
    clock.advance(std::chrono::seconds(45));
    EXPECT_EQ(clock.localNow().text(), "2027-01-01T00:00:15");
    EXPECT_EQ(Clock::parseIso8601("2026-01-01T00:00:00Z")->time_since_epoch(),
              std::chrono::system_clock::duration(std::chrono::seconds(1767225600)));
    // The offset is subtracted to get UTC: 02:00 at +02:00 is 00:00Z.
    EXPECT_EQ(*Clock::parseIso8601("2026-01-01T02:00:00+02:00"),
              *Clock::parseIso8601("2026-01-01T00:00:00Z"));
    for (const char* bad : {"", "2026-13-01", "yesterday", "2026-01-01T25:00"})
        EXPECT_FALSE(Clock::parseIso8601(bad)) << bad;
}

TEST(RandomTest, SeededGeneratorsRepeat) {
    Random a(7), b(7);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(a.range(0, 1000), b.range(0, 1000));
    Random c(1);
    for (int i = 0; i < 200; ++i) {
        const int v = c.range(3, 5);
        // The upper bound is exclusive, so range(3, 5) gives 3 or 4. An empty range such as (5, 5)
        // returns its lower bound.
        EXPECT_TRUE(v == 3 || v == 4);
    }
    EXPECT_EQ(c.range(5, 5), 5);
}

}  // namespace
