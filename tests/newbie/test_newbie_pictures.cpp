// The newbie withdraw window and its claim popup drawn by the real offscreen renderer.

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "sdk/base/LumoAppEnvironment.h"
#include "sdk/base/Toast.h"
#include "sdk/newbwithdraw/NewbWithDrawRewardUIWindow.h"
#include "sdk/newbwithdraw/NewbWithdraw.h"
#include "sdk/newbwithdraw/NewbWithdrawLocalPrefsConstants.h"
#include "sdk/newbwithdraw/NewbWithdrawLocalPrefsManager.h"
#include "sdk/newbwithdraw/NewbWithdrawLocalization.h"
#include "sdk/newbwithdraw/NewbWithdrawTaskRules.h"
#include "sdk/newbwithdraw/NewbWithdrawUIWindow.h"
#include "sdk/newbwithdraw/TaskElement.h"

using namespace lumo;
using K = NewbWithdrawLocalPrefsConstants;
using Prefs = NewbWithdrawLocalPrefsManager;

namespace {

namespace fs = std::filesystem;

// Draws the window and its claim popup once for each of three countries and checks that the red of
// their panels covers enough of each picture. The test seeds the stored values, opens a window
// through its static entry point, steps the engine until the animations are over, saves a PNG and
// measures that file again from disk. The windows are reached through static Instance pointers, so
// one country's windows have to be destroyed before the next country can build its own.
class NewbiePicturesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::EngineOptions options;
        options.headless = true;
        options.needPicture = true;
        options.seed = 1;
        options.startTime = engine::Clock::parseIso8601("2026-03-01T10:00:00");
        std::string error;
        engine_ = engine::Engine::create(options, error);
        ASSERT_TRUE(engine_) << error;
        LumoAppEnvironment::Reset();
        LumoAppEnvironment::isFake = false;
        Toast::RegisterTemplate(engine_->templates());
        NewbWithdraw::RegisterTemplates(engine_->templates());
    }
    void TearDown() override { engine_.reset(); }

    std::string shot(const std::string& name) {
        // The process id in the name keeps parallel test runs from overwriting each other's
        // pictures.
        const fs::path path = fs::path(testing::TempDir()) /
                              ("lumo_newbie_" + std::to_string(::getpid()) + "_" + name + ".png");
        std::string error;
        EXPECT_TRUE(engine_->saveScreenshot(path.string(), error)) << error;
        return path.string();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine_->step();
    }

    std::unique_ptr<engine::Engine> engine_;
};

// Share of the picture's pixels close to `rgb`.
double share(const std::string& png, uint32_t rgb) {
    // A picture that cannot be loaded counts as a share of 0, so the caller's lower bound fails
    // instead of passing by accident.
    SDL_Surface* loaded = IMG_Load(png.c_str());
    if (!loaded) return 0;
    // RGBA32 fixes the byte order in memory to red, green, blue, alpha on every platform, which
    // the indexing below depends on.
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    const int want[3] = {static_cast<int>(rgb >> 16 & 0xFF), static_cast<int>(rgb >> 8 & 0xFF),
                         static_cast<int>(rgb & 0xFF)};
    long hits = 0;
    const auto* px = static_cast<const uint8_t*>(s->pixels);
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            // Rows are stepped by pitch because a surface may pad its rows beyond four bytes per
            // pixel.
            const uint8_t* p = px + y * s->pitch + x * 4;
            // The three channel differences are summed and must stay below 24. For 0xC2362B, which
            // is 194, 54, 43, a pixel of 200, 60, 50 differs by 19 and counts.
            hits +=
                std::abs(p[0] - want[0]) + std::abs(p[1] - want[1]) + std::abs(p[2] - want[2]) < 24;
        }
    const double result = static_cast<double>(hits) / (s->w * s->h);
    SDL_FreeSurface(s);
    return result;
}

TEST_F(NewbiePicturesTest, WindowAndPopupAreDrawn) {
    for (const char* country : {"us", "in", "cn"}) {
        LumoAppEnvironment::country = country;
        LumoAppEnvironment::isOversea = std::string(country) != "cn";
        Prefs::ClearData();
        // Three full days plus a minute puts the window on day 3, clear of the day boundary.
        Prefs::SetIntData(K::FIRST_LOGIN_TIME, Prefs::GetNowTime() - 3 * 86400 - 60);
        Prefs::SetIntData(K::WITHDRAW_PROGRESS, 38);
        NewbWithdraw::IncrTaskProgress(0, 17, false);
        NewbWithdraw::IncrTaskProgress(1, 12, false);
        NewbWithdraw::IncrTaskProgress(3, 5, false);
        NewbWithdraw::OnShow();
        frames(40);
        const std::string window = shot(std::string("window_") + country);
        // The red panel fills a good part of the picture.
        EXPECT_GT(share(window, 0xC2362B), 0.12) << window;

        NewbWithdrawUIWindow::Instance->TaskElementList.at(0)->GetButton->click();
        frames(40);
        const std::string popup = shot(std::string("popup_") + country);
        EXPECT_GT(share(popup, 0xC2362B), 0.05) << popup;
        engine::log().info("pictures: {} {}", window, popup);
        NewbWithDrawRewardUIWindow::Instance->Close();
        NewbWithdrawUIWindow::Instance->Close();
        // Lets both closing animations finish before the objects they move are destroyed.
        frames(40);
        // The next country builds its own windows.
        NewbWithdrawUIWindow::Instance->gameObject().destroy();
        NewbWithDrawRewardUIWindow::Instance->gameObject().destroy();
        frames(1);
    }
}

}  // namespace
