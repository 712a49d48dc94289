#pragma once
// A headless engine on a chosen local time, with a real prefs store in a temporary data
// directory that a test can reopen (a restart), and the lucky draw's caches forgotten.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "sdk/base/LumoAppEnvironment.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivityArchive.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivityLocalization.h"

namespace lumo::test {

class LuckyDrawFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device seed;
        dataDir_ = std::filesystem::temp_directory_path() /
                   ("lumo-luckydraw-" + std::to_string(seed()) + std::to_string(seed()));
        std::filesystem::create_directories(dataDir_);
        LumoAppEnvironment::Reset();
        LumoAppEnvironment::environment = "production";
        engine::setLogCapture(true);
        engine::clearCapturedLog();
        Start("2021-03-05T10:30:45");
    }
    void TearDown() override {
        engine_.reset();
        LumoAppLuckyDrawActivityArchive::Unload();
        LumoAppLuckyDrawActivityLocalization::Unload();
        LumoAppEnvironment::Reset();
        engine::setLogCapture(false);
        std::error_code ec;
        std::filesystem::remove_all(dataDir_, ec);
    }

    /// (Re)starts the engine at local time `now` on the same data directory: a new process as
    /// far as the lucky draw is concerned.
    void Start(const std::string& now) {
        engine_.reset();
        LumoAppLuckyDrawActivityArchive::Unload();
        LumoAppLuckyDrawActivityLocalization::Unload();
        engine::EngineOptions options;
        options.headless = true;
        options.seed = 7;
        options.dataDir = dataDir_.string();
        options.startTime = engine::Clock::parseIso8601(now);
        std::string error;
        engine_ = engine::Engine::create(options, error);
        ASSERT_TRUE(engine_) << error;
    }
    /// Moves the clock to local time `now` without a restart.
    void SetNow(const std::string& now) {
        engine_->clock().setNow(*engine::Clock::parseIso8601(now));
    }

    engine::Engine& engine() { return *engine_; }
    void frames(int count) {
        for (int i = 0; i < count; ++i) engine_->step();
    }

    std::filesystem::path dataDir_;
    std::unique_ptr<engine::Engine> engine_;
};

}  // namespace lumo::test
