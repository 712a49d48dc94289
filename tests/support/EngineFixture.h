#pragma once
// A headless engine for tests: fixed 1/60 s steps, silent audio, a manual clock and a seeded
// random generator, so every run is the same.

#include <gtest/gtest.h>

#include <memory>

#include "app/lumo/GameWiring.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace lumo::test {

class EngineFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::EngineOptions options;
        options.headless = true;
        options.seed = 1234;
        options.startTime = engine::Clock::parseIso8601("2026-03-01T10:00:00");
        std::string error;
        engine_ = engine::Engine::create(options, error);
        ASSERT_TRUE(engine_) << error;
        // The screens read the game's own tables, as in the game.
        app::UseLanguageTables();
        engine::setLogCapture(true);
        engine::clearCapturedLog();
    }
    void TearDown() override {
        engine_.reset();
        engine::setLogCapture(false);
    }

    engine::Engine& engine() { return *engine_; }
    /// Runs `count` frames.
    void frames(int count) {
        for (int i = 0; i < count; ++i) engine_->step();
    }
    /// Runs frames covering `seconds` of unscaled time (rounded up to whole frames).
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.999)); }

    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace lumo::test
