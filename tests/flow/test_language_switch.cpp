// A country that changes after the game scene was built (the host's user info arriving late)
// redraws the screens in the new language, with nothing left in the old one.

#include <gtest/gtest.h>

#include "flow/FlowScene.h"
#include "game/screens/SettingsSheet.h"
#include "sdk/common/LanguageController.h"

namespace lumo::test {
namespace {

using LanguageSwitchTest = FlowTest;

TEST_F(LanguageSwitchTest, TheBuiltScreensFollowALateCountry) {
    Load();
    seconds(1.0);
    EXPECT_EQ(text("TopBar/Header"), "BUNDLES");
    EXPECT_EQ(text("Screens/bundles/FrontPage/ContinueButton/Label"), "Continue");
    EXPECT_EQ(text("BottomBar/MusicButton/Label"), "Music on");
    LumoAppEnvironment::country = "cn";
    seconds(1.0);
    EXPECT_EQ(text("TopBar/Header"), LanguageController::GetString(1000));
    EXPECT_EQ(text("TopBar/Header"), "关卡包");
    EXPECT_EQ(text("Screens/bundles/FrontPage/ContinueButton/Label"), "继续");
    EXPECT_EQ(text("BottomBar/MusicButton/Label"), "音乐 开");
    // A hidden sheet is redrawn as it opens.
    SettingsSheet::Open();
    seconds(0.5);
    EXPECT_EQ(text("Popups/settings/Panel/Title"), "设置");
}

}  // namespace
}  // namespace lumo::test
