// The selection screens in the real game scene: tabs and arrows, pack rows with their stored
// flags, the unlock popup, the level list with its four cell states, and the bars.

#include <gtest/gtest.h>

#include "app/lumo/RewardWindows.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "flow/FlowScene.h"
#include "game/screens/BundleScreen.h"
#include "game/screens/LevelBundleTab.h"
#include "game/screens/LevelConfirmController.h"
#include "game/screens/LevelListItem.h"
#include "game/screens/LevelListScreen.h"
#include "game/screens/PackListItem.h"
#include "game/screens/TopBar.h"
#include "game/screens/UnlockBundleController.h"
#include "game/ui/PopupManager.h"
#include "game/ui/RewardWindow.h"
#include "sdk/base/Toast.h"
#include "sdk/rewards/CommonRewardController.h"
#include "sdk/rewards/Wallet.h"

namespace lumo::test {
namespace {

constexpr const char* kPacks = "Screens/bundles/PackList/Packs/";
constexpr const char* kLevels = "Screens/pack_levels/LevelList/Levels/Row/";

class SelectionTest : public FlowTest {
  protected:
    void SetUp() override {
        FlowTest::SetUp();
        Load();
    }
    std::string row(const std::string& packId, const std::string& part = "") {
        return std::string(kPacks) + "Pack_" + packId + (part.empty() ? "" : "/" + part);
    }
    // The visible cell of level `number` (1-based), in whichever row it is.
    LevelListItem* cell(int number) {
        engine::GameObject* levels = find("Screens/pack_levels/LevelList/Levels");
        engine::GameObject* object =
            levels ? levels->findDeep("Level" + std::to_string(number)) : nullptr;
        return object && object->activeInHierarchy() ? object->getComponent<LevelListItem>()
                                                     : nullptr;
    }
    static bool shown(engine::GameObject& parent, const char* child) {
        engine::GameObject* object = parent.findChild(child);
        return object && object->activeInHierarchy();
    }
    void open(const std::string& packId) {
        click(row(packId));
        ASSERT_EQ(screen(), "pack_levels");
    }
    BundleScreen& bundles() { return *BundleScreen::instance; }
};

TEST_F(SelectionTest, OnAFreshInstallOnlyTheFirstPackOfEachBundleIsOpen) {
    for (const char* id : {"p0", "p1", "p2", "p3"}) {
        const bool first = std::string(id) == "p0";
        EXPECT_EQ(visible(row(id, "LockIcon")), !first) << id;
        EXPECT_EQ(visible(row(id, "UnlockButton")), !first) << id;
        EXPECT_EQ(visible(row(id, "Progress")), first) << id;
    }
    click(row("p2"));  // shut by its flag: nothing happens
    EXPECT_EQ(screen(), "bundles");
}

TEST_F(SelectionTest, PackRowsShowProgressOrWhatOpensThem) {
    flow().progress.SetLevelComplete(level(0, 0, 2), Progress::STATUS_COMPLETED);
    engine().prefs().setInt("p1", 0);
    engine().prefs().setInt("p3", 0);
    bundles().UpdateUI(false);
    EXPECT_EQ(text(row("p0", "Progress/ProgressText")), "3 / 6");
    EXPECT_EQ(text(row("p1", "Progress/CompleteText")), "0 / 3");  // its predecessor is unfinished
    EXPECT_EQ(text(row("p1", "Progress/ProgressText")), "");
    EXPECT_EQ(text(row("p3", "Progress/StarAmountText")), "Collect 5 \u2605");
    EXPECT_EQ(text(row("p0", "Name")), "Pack p0");
    EXPECT_EQ(text(row("p0", "Description")), "About p0");
    // Three backgrounds: the fourth row shows the first again.
    EXPECT_EQ(find(row("p3"))->getComponent<PackListItem>()->BackgroundIndex(), 0);
    EXPECT_EQ(find(row("p2"))->getComponent<PackListItem>()->BackgroundIndex(), 2);
}

TEST_F(SelectionTest, RuleLockedPacksStayShutEvenWithAnOpenFlag) {
    engine().prefs().setInt("p1", 0);
    engine().prefs().setInt("p3", 0);
    bundles().UpdateUI(false);
    click(row("p1"));  // Complete: does nothing
    EXPECT_EQ(screen(), "bundles");
    EXPECT_FALSE(PopupManager::instance->AnyOpen());
    click(row("p3"));  // Stars: the popup says so
    EXPECT_TRUE(PopupManager::instance->IsOpen("pack_locked"));
    EXPECT_EQ(text("Popups/pack_locked/Panel/Message"),
              "Collect 5 stars to open Pack p3. You have 0.");
    engine().input().injectKey(engine::Key::Escape);
    frames(20);
    EXPECT_FALSE(PopupManager::instance->AnyOpen());
    EXPECT_FALSE(quitAsked);  // the back key only closed the popup
    EXPECT_EQ(screen(), "bundles");
}

TEST_F(SelectionTest, ATapOnAShutPackAlwaysSaysWhy) {
    Toast::RegisterTemplate(engine().templates());
    // The cards of packs shut by their flags say what their rules ask for besides.
    EXPECT_EQ(text(row("p3", "Need")), "Needs 5 stars");
    EXPECT_TRUE(visible(row("p3", "Need")));
    EXPECT_EQ(text(row("p1", "Need")), "Finish Pack p0 first");
    EXPECT_EQ(text(row("p2", "Need")), "");

    // Shut by its flag only: the unlock popup, which names the other way in.
    click(row("p2"));
    ASSERT_TRUE(UnlockBundleController::instance->IsShown());
    EXPECT_EQ(text("UnlockPopup/Panel/Message"),
              "Watch a short video to open Pack p2 now, or finish Pack p1.");
    UnlockBundleController::instance->OnCloseBtnClick();

    // Held by an unfinished predecessor: a toast, whatever the flag.
    click(row("p1"));
    EXPECT_EQ(screen(), "bundles");
    ASSERT_NE(Toast::instance, nullptr);
    EXPECT_EQ(Toast::instance->textToast->text, "Finish Pack p0 to open Pack p1.");
    EXPECT_FALSE(UnlockBundleController::instance->IsShown());

    // Held by too few stars: the popup "pack_locked", even while the flag is shut.
    click(row("p3"));
    EXPECT_TRUE(PopupManager::instance->IsOpen("pack_locked"));
    EXPECT_EQ(text("Popups/pack_locked/Panel/Message"),
              "Collect 5 stars to open Pack p3. You have 0.");
    PopupManager::instance->CloseTopmost();
    frames(20);

    // Its unlock button tells that the video opens only the lock.
    click(row("p3", "UnlockButton"));
    ASSERT_TRUE(UnlockBundleController::instance->IsShown());
    EXPECT_EQ(text("UnlockPopup/Panel/Message"),
              "A short video opens the lock of Pack p3, but it also needs 5 stars. You have 0.");
}

TEST_F(SelectionTest, TheUnlockVideoOpensTheRowAtOnce) {
    click(row("p2", "UnlockButton"));
    ASSERT_TRUE(UnlockBundleController::instance->IsShown());
    // A cancelled video leaves the popup open and the flag shut.
    LumoAppInteraction::Configure(RunMode::Hosted, HostPlatform::Android, nullptr);
    click("UnlockPopup/Panel/WatchButton");
    LumoSystem::instance->NativeShowRewardVideoAd(
        R"({"isSuccess":0,"channel":"custom_unlock_ad_reward"})");
    EXPECT_TRUE(UnlockBundleController::instance->IsShown());
    EXPECT_EQ(flag("p2"), -1);
    // That answer settled the request: a success after it opens nothing.
    LumoSystem::instance->NativeShowRewardVideoAd(
        R"({"isSuccess":1,"channel":"custom_unlock_ad_reward"})");
    EXPECT_EQ(flag("p2"), -1);
    // A successful video asked for again opens it without a rebuild.
    click("UnlockPopup/Panel/WatchButton");
    LumoSystem::instance->NativeShowRewardVideoAd(
        R"({"isSuccess":1,"channel":"custom_unlock_ad_reward"})");
    EXPECT_FALSE(UnlockBundleController::instance->IsShown());
    EXPECT_EQ(flag("p2"), 0);
    EXPECT_FALSE(visible(row("p2", "LockIcon")));
    EXPECT_TRUE(visible(row("p2", "Progress")));
    open("p2");
}

TEST_F(SelectionTest, TheDeveloperSwitchOpensEveryPackInDebugOnly) {
    flow().progress.unlockAllPacks = true;
    bundles().UpdateUI(false);
    EXPECT_FALSE(visible(row("p3", "LockIcon")));
    open("p3");
    LumoAppEnvironment::environment = "production";
    ScreenManager::instance->Back();
    frames(20);
    EXPECT_TRUE(visible(row("p3", "LockIcon")));
}

TEST_F(SelectionTest, TabsAndArrowsAreOneSelection) {
    LevelBundleTab* tab0 = bundles().allTabs[0].get();
    LevelBundleTab* tab1 = bundles().allTabs[1].get();
    EXPECT_TRUE(tab0->IsOn());
    EXPECT_EQ(tab0->title->color, LevelBundleTab::kOnColor);
    EXPECT_FALSE(bundles().leftBundleButton->interactable);
    EXPECT_TRUE(bundles().rightBundleButton->interactable);

    click("Screens/bundles/BundleHeader/RightArrow");
    EXPECT_EQ(bundles().currentBundleIndex, 1);
    EXPECT_TRUE(visible(row("q0")));
    EXPECT_FALSE(visible(row("p0")));
    EXPECT_FALSE(bundles().rightBundleButton->interactable);
    // The arrow moved the highlight and bundleSelected with the list.
    EXPECT_TRUE(tab1->IsOn());
    EXPECT_FALSE(tab0->IsOn());
    EXPECT_EQ(GameManagerController::instance->bundleSelected, 1);
    seconds(0.6);
    EXPECT_EQ(text("Screens/bundles/BundleHeader/BundleTitle"), "Beta");

    click("Screens/bundles/Tabs/Tab0");
    EXPECT_TRUE(tab0->IsOn());
    EXPECT_EQ(GameManagerController::instance->bundleSelected, 0);
    click("Screens/bundles/Tabs/Tab1");
    EXPECT_TRUE(tab1->IsOn());
    EXPECT_FALSE(tab0->IsOn());
    EXPECT_EQ(tab0->title->color, LevelBundleTab::kOffColor);
    EXPECT_FALSE(tab0->glowLine->activeSelf());
    EXPECT_EQ(GameManagerController::instance->bundleSelected, 1);
    click("Screens/bundles/BundleHeader/LeftArrow");
    EXPECT_TRUE(tab0->IsOn());
    EXPECT_FALSE(tab1->IsOn());
    EXPECT_EQ(bundles().currentBundleIndex, 0);
    EXPECT_EQ(GameManagerController::instance->bundleSelected, 0);
    // Each bundle keeps its own pool of rows.
    EXPECT_EQ(bundles().packListPools[0]->Size(), 4u);
    EXPECT_EQ(bundles().packListPools[1]->Size(), 1u);
}

TEST_F(SelectionTest, LevelCellsShowOneOfFourStates) {
    flow().progress.SetLevelComplete(level(0, 0, 0), Progress::STATUS_STAR);
    flow().progress.SetLevelComplete(level(0, 0, 1), Progress::STATUS_COMPLETED);
    open("p0");
    using State = LevelListItem::State;
    const std::pair<int, State> expected[] = {{1, State::EarnedStar},
                                              {2, State::Completed},
                                              {3, State::Playable},
                                              {4, State::Locked},
                                              {6, State::Locked}};
    for (const auto& [number, state] : expected) {
        LevelListItem* item = cell(number);
        ASSERT_NE(item, nullptr) << number;
        EXPECT_EQ(item->CurrentState(), state) << number;
        engine::GameObject& object = item->gameObject();
        EXPECT_EQ(shown(object, "Star"), state == State::EarnedStar) << number;
        EXPECT_EQ(shown(object, "Passed"), state == State::EarnedStar || state == State::Completed)
            << number;
        EXPECT_EQ(shown(object, "Lock"), state == State::Locked) << number;
        EXPECT_EQ(shown(object, "Number"), state != State::Locked) << number;
    }
    EXPECT_EQ(text(std::string(kLevels) + "Level3/Number"), "3");
}

TEST_F(SelectionTest, LockedLevelsIgnoreTapsAndPlayableOnesAskFirst) {
    open("p0");
    click(std::string(kLevels) + "Level3");
    EXPECT_FALSE(LevelConfirmController::instance->IsShown());
    click(std::string(kLevels) + "Level1");
    ASSERT_TRUE(LevelConfirmController::instance->IsShown());
    EXPECT_EQ(text("LevelConfirm/Panel/Title"), "Level 1");
    // A double tap on Play starts the level once.
    LevelConfirmController::instance->Play();
    LevelConfirmController::instance->Play();
    frames(20);
    EXPECT_EQ(screen(), "game");
    EXPECT_EQ(ScreenManager::instance->BackStack(),
              (std::vector<std::string>{"bundles", "pack_levels"}));
}

TEST_F(SelectionTest, TheListIsRebuiltOnlyForAnotherPackAndRefreshedWhenComingBack) {
    open("p0");
    auto* list = ScreenManager::instance->GetScreen("pack_levels");
    auto* levels = static_cast<LevelListScreen*>(list);
    const int builds = levels->BuildCount();
    ScreenManager::instance->Back();
    frames(20);
    open("p0");
    EXPECT_EQ(levels->BuildCount(), builds);

    click(std::string(kLevels) + "Level1");
    click("LevelConfirm/Panel/PlayButton");
    complete(2);
    EXPECT_EQ(cell(1), nullptr);  // the list is hidden behind the game
    // The first back key closes the complete popup, the second leaves the game.
    engine().input().injectKey(engine::Key::Escape);
    frames(20);
    EXPECT_EQ(screen(), "game");
    engine().input().injectKey(engine::Key::Escape);
    frames(20);
    EXPECT_EQ(screen(), "pack_levels");
    ASSERT_NE(cell(1), nullptr);
    EXPECT_EQ(cell(1)->CurrentState(), LevelListItem::State::EarnedStar);
    EXPECT_EQ(cell(2)->CurrentState(), LevelListItem::State::Playable);
}

TEST_F(SelectionTest, TheHeaderFollowsTheScreens) {
    EXPECT_EQ(text("TopBar/Header"), "BUNDLES");
    EXPECT_FALSE(visible("TopBar/BackButton"));
    open("p0");
    seconds(0.6);
    EXPECT_EQ(text("TopBar/Header"), "Alpha");
    EXPECT_TRUE(visible("TopBar/BackButton"));
    EXPECT_TRUE(visible("BottomBar"));
    flow().StartLevel(pack(0, 0), level(0, 0, 3));
    seconds(0.6);
    EXPECT_EQ(text("TopBar/Header"), "LEVEL 4");
    EXPECT_TRUE(visible("TopBar/GameHeader"));
    EXPECT_FALSE(visible("BottomBar"));
    // A start on the game screen changes the text at once.
    flow().NextLevel();
    EXPECT_EQ(text("TopBar/Header"), "LEVEL 5");
    click("TopBar/BackButton");
    EXPECT_TRUE(engine::logContains("OnLevelExit: level 5"));
    EXPECT_EQ(screen(), "pack_levels");
    click("TopBar/BackButton");
    seconds(0.6);
    EXPECT_EQ(text("TopBar/Header"), "BUNDLES");
}

TEST_F(SelectionTest, TheBackKeyOnTheHomeScreenQuits) {
    engine().input().injectKey(engine::Key::Escape);
    frames(2);
    EXPECT_TRUE(quitAsked);
}

// A reward window takes the back key while it is on top: the wallet closes as its close button
// does, the reward popup (closed by its own buttons) stays, and the game never quits under them.
TEST_F(SelectionTest, TheBackKeyUnderARewardWindowNeverQuits) {
    RegisterRewardWindows(engine().templates());
    LumoAppEnvironment::isFake = false;
    Wallet::OnShow(false, true, true, nullptr, nullptr);
    frames(30);
    ASSERT_EQ(RewardWindow::OpenWindowNames(), std::vector<std::string>{"WalletCanvas"});
    engine().input().injectKey(engine::Key::Escape);
    frames(2);
    EXPECT_TRUE(RewardWindow::OpenWindowNames().empty());
    EXPECT_FALSE(quitAsked);

    CommonRewardController::OnShow(500, false, false);
    frames(30);
    ASSERT_EQ(RewardWindow::OpenWindowNames(), std::vector<std::string>{"CommonReward"});
    engine().input().injectKey(engine::Key::Escape);
    frames(2);
    EXPECT_EQ(RewardWindow::OpenWindowNames(), std::vector<std::string>{"CommonReward"});
    EXPECT_FALSE(quitAsked);
    EXPECT_EQ(screen(), "bundles");
}

class BarPlacementTest : public FlowTest {};

TEST_F(BarPlacementTest, TallDisplaysMoveTheTopBarDown) {
    struct Case {
        int width, height;
        float topY;
    };
    for (const Case c :
         {Case{1080, 2340, -120.0f}, Case{1080, 1920, 0.0f}, Case{1080, 1930, 0.0f}}) {
        DisplayInfo::width = c.width;
        DisplayInfo::height = c.height;
        Load();
        EXPECT_FLOAT_EQ(engine().sceneRoot().find("TopBar")->rect().position.y, c.topY) << c.height;
        EXPECT_FLOAT_EQ(engine().sceneRoot().find("BottomBar")->rect().position.y, 120.0f);
        // The star banner of the home screen shows on tall displays only.
        EXPECT_EQ(visible("Screens/bundles/StartDecoration"), c.height > 1920) << c.height;
    }
}

// On every display the pack list lies between the bundle header and the bottom bar, and scrolled
// to its end it shows the last card whole.
TEST_F(BarPlacementTest, ThePackListFitsBetweenTheBarsAndItsLastCardCanBeSeenWhole) {
    for (const int height : {1920, 2340, 2400}) {
        SCOPED_TRACE(height);
        DisplayInfo::width = 1080;
        DisplayInfo::height = height;
        Load();
        engine::GameObject* list = engine().sceneRoot().find("Screens/bundles/PackList");
        engine::GameObject* header = engine().sceneRoot().find("Screens/bundles/BundleHeader");
        engine::GameObject* bar = engine().sceneRoot().find("BottomBar");
        ASSERT_TRUE(list && header && bar);
        const engine::Rect view = list->worldRect();
        EXPECT_GE(view.y, bar->worldRect().y + bar->worldRect().h);
        EXPECT_LE(view.y + view.h, header->worldRect().y);
        auto* scroll = list->getComponent<engine::ScrollView>();
        scroll->setOffset(scroll->maxOffset());
        frames(2);
        const auto& cards = scroll->content->children();
        ASSERT_FALSE(cards.empty());
        const engine::Rect last = cards.back()->worldRect();
        EXPECT_GE(last.y, view.y - 0.5f);
        EXPECT_LE(last.y + last.h, view.y + view.h + 0.5f);
    }
}

}  // namespace
}  // namespace lumo::test
