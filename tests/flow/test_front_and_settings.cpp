// The home screen's front page (Continue picks the next unfinished level of the last pack
// played) and the settings sheet: its switches, the colour-blind letters, how to play as
// practice that leaves progress as it was, and the reset behind its confirmation.

#include <gtest/gtest.h>

#include <sstream>

#include "engine/resources/Resources.h"
#include "engine/ui/Image.h"
#include "game/board/GameGrid.h"
#include "game/screens/FrontPage.h"
#include "game/screens/LevelCompleteController.h"
#include "game/screens/PuzzleAutomation.h"
#include "game/screens/SettingsSheet.h"
#include "game/ui/PopupManager.h"
#include "game/ui/SoundManager.h"
#include "tests/flow/FlowScene.h"

namespace lumo::test {
namespace {

// Plays the loaded game through clicks, pointer input and the settings command, then reads the
// scene, the saved preferences and the flow's progress to see what changed. The fixture's helpers
// return to the home page, read the line under Continue and send words to the settings command.
// Steps within a test build on each other: a level has to be started before it can be completed,
// and the sheet has to be open before its switches answer.
class FrontAndSettingsTest : public LoadedFlowTest {
  protected:
    void home() {
        ScreenManager::instance->BackTo("bundles");
        frames(30);
    }
    std::string detail() { return text("Screens/bundles/FrontPage/ContinueButton/Detail"); }
    // Splits the words at whitespace into command arguments. A refused command comes back as a
    // JSON string holding its message, a successful one as its fields, so a refusal fails no test
    // by itself: a caller that ignores the answer has to check the effect.
    engine::Json settings(const std::string& words) {
        engine::CommandArgs args;
        std::istringstream in(words);
        for (std::string w; in >> w;) args.words.push_back(w);
        const engine::CommandResult result = SettingsCommand(args);
        // The result was taken before these frames. They are for the scene, so that labels and
        // popups read afterwards have caught up with the command.
        frames(20);
        return result.isError() ? engine::Json(result.message()) : result.fields();
    }
};

TEST_F(FrontAndSettingsTest, ContinuePlaysTheNextUnfinishedLevelOfTheLastPackPlayed) {
    // Nothing played yet: the first level of the first pack.
    EXPECT_EQ(screen(), "bundles");
    EXPECT_TRUE(visible("Screens/bundles/FrontPage/ContinueButton"));
    EXPECT_TRUE(visible("TopBar/Logo"));
    EXPECT_TRUE(visible("TopBar/Header"));  // the header keeps its word beside the name
    EXPECT_EQ(detail(), "Pack p0 \u00B7 Level 1");

    // p2 (opened by its flag) is played and its first level won: Continue offers its second.
    engine().prefs().setInt("p2", 0);
    start(0, 2, 0);
    EXPECT_FALSE(visible("TopBar/Logo"));
    EXPECT_TRUE(visible("TopBar/Header"));
    complete(2);
    home();
    EXPECT_EQ(engine().prefs().getString(FrontPage::kLastPackKey, ""), "p2");
    EXPECT_EQ(detail(), "Pack p2 \u00B7 Level 2");
    click("Screens/bundles/FrontPage/ContinueButton");
    EXPECT_EQ(screen(), "game");
    // The button counts levels from one and level() from zero, so "Level 2" is index 1. The
    // pointers are compared, so it must be the very entry of the pack's data.
    EXPECT_EQ(flow().ActiveLevelData, &level(0, 2, 1));

    // p2 done: on to the next pack that has an open, unfinished level; p3 and Beta's q0 are
    // held by their rules, so round to p0.
    ASSERT_TRUE(flow().progress.IsPackLocked(pack(0, 3)));
    // Both locks are asserted first because an open p3 or q0 would be offered before the search
    // comes round to p0, and the expected text below would be wrong.
    ASSERT_TRUE(flow().progress.IsPackLocked(pack(1, 0)));
    complete(2);
    home();
    EXPECT_EQ(detail(), "Pack p0 \u00B7 Level 1");
}

TEST_F(FrontAndSettingsTest, ContinueRestsWhenEveryOpenLevelIsDone) {
    for (BundleInfo& bundle : flow().bundleInfos)
        for (PackInfo& p : bundle.PackInfos())
            for (LevelData& l : p.LevelDatas())
                flow().progress.SetLevelComplete(l, Progress::STATUS_STAR);
    // The loops above wrote progress directly, without a win. Opening a level and going home shows
    // the front page again after that change.
    start(0, 0, 0);
    home();
    EXPECT_EQ(detail(), "Every open level is done");
    auto* button = find("Screens/bundles/FrontPage/ContinueButton")->getComponent<engine::Button>();
    EXPECT_FALSE(button->interactable);
}

TEST_F(FrontAndSettingsTest, AnEntryBesideContinueNarrowsIt) {
    // Without the entries the game puts there (the daily puzzle's), Continue is wide.
    for (const auto& entry : find("Screens/bundles/FrontPage/Entries")->children())
        entry->setActive(false);
    frames(2);
    engine::GameObject* button = find("Screens/bundles/FrontPage/ContinueButton");
    // Measured with the existing entries switched off; one still active would have narrowed the
    // button already and left nothing to compare.
    const float wide = button->rect().sizeDelta.x;
    // The new child has only a name, so its presence alone has to narrow the button.
    find("Screens/bundles/FrontPage/Entries")->addChild("Daily");
    frames(2);
    EXPECT_LT(button->rect().sizeDelta.x, wide);
}

TEST_F(FrontAndSettingsTest, TheSheetOpensFromHomeAndBoardAndItsSwitchesToggle) {
    EXPECT_EQ(settings("music"), engine::Json("the settings sheet is not open"));
    click("TopBar/SettingsButton");
    EXPECT_TRUE(visible("Popups/settings/Panel/Rows/MusicRow/MusicSwitch"));
    EXPECT_EQ(settings("state")["open"], true);

    // The words toggle, they do not set: music starts on, this turns it off, and the tap further
    // down turns it on again.
    const engine::Json afterMusic = settings("music");
    EXPECT_EQ(afterMusic["music"], false);
    EXPECT_FALSE(SoundManager::instance->IsMusicOn());
    EXPECT_EQ(text("BottomBar/MusicButton/Label"), "Music off");
    EXPECT_EQ(settings("sound")["sound"], false);
    EXPECT_EQ(text("BottomBar/SoundButton/Label"), "Sound off");
    EXPECT_EQ(settings("colourblind")["colourBlind"], true);
    EXPECT_EQ(engine().prefs().getInt(SettingsSheet::kColourBlindKey, 0), 1);
    EXPECT_TRUE(GameGrid::instance->dotLabels());
    // A tap on the switch itself does the same.
    click("Popups/settings/Panel/Rows/MusicRow/MusicSwitch");
    EXPECT_TRUE(SoundManager::instance->IsMusicOn());
    EXPECT_EQ(settings("close")["open"], false);

    // From the board too, and the letters show on its dots.
    start(0, 0, 0);
    click("TopBar/SettingsButton");
    EXPECT_TRUE(SettingsSheet::instance->IsOpen());
    EXPECT_EQ(GameGrid::instance->CellView(CellPos(0, 0))->dotLabel(), "A");
    settings("colourblind");
    // The mode was left on when the sheet closed, hence the "A" above. This second toggle comes
    // with the board already laid out, so dots in place must lose their letters too.
    EXPECT_EQ(GameGrid::instance->CellView(CellPos(0, 0))->dotLabel(), "");
}

TEST_F(FrontAndSettingsTest, TheColourBlindModeIsKeptAcrossLaunches) {
    // Written before the scene is loaded, with no switch touched, so the grid can only have the
    // mode from the saved preference.
    engine().prefs().setInt(SettingsSheet::kColourBlindKey, 1);
    Load();
    EXPECT_TRUE(GameGrid::instance->dotLabels());
}

TEST_F(FrontAndSettingsTest, HowToPlayIsPracticeThatLeavesProgressAsItWas) {
    flow().progress.StarAmount = 3;
    start(0, 0, 0);
    complete(2);
    home();
    // Both counts are taken after the real win, so a difference at the end could come only from
    // the practice.
    const int stars = flow().progress.StarAmount;
    const int tillAd = flow().progress.NumLevelsTillAd;
    settings("open");
    settings("howtoplay");
    EXPECT_EQ(screen(), "game");
    EXPECT_TRUE(flow().IsReplayingGuide());
    EXPECT_EQ(LumoGameUtils::GetLevelPlaying(), 0);
    EXPECT_TRUE(visible("Screens/game/Finger"));
    // Undo, reset and hint sit under this object, so hiding it takes all three away during
    // practice.
    EXPECT_FALSE(visible("Screens/game/Buttons"));
    // Played to the end: the board's own completion.
    SendGameEvent(GameEventManager::ActiveLevelCompleted, {GameEventItem{2}});
    // Time for the practice to finish and go home by itself, with no complete page in between.
    seconds(2.0);
    EXPECT_FALSE(flow().IsReplayingGuide());
    EXPECT_EQ(screen(), "bundles");
    EXPECT_FALSE(LevelCompleteController::instance->IsShown());
    EXPECT_EQ(flow().progress.StarAmount, stars);
    EXPECT_EQ(flow().progress.NumLevelsTillAd, tillAd);
    EXPECT_FALSE(flow().progress.IsLevelCompleted(
        GameManagerController::instance->guidePackInfo.LevelDatas().front()));
    // The guide's level must not stay the active one; the level played before the practice is put
    // back.
    EXPECT_EQ(flow().ActiveLevelData, &level(0, 0, 0));
}

TEST_F(FrontAndSettingsTest, HowToPlayFromTheBoardPutsTheLevelBackWithItsLines) {
    start(0, 0, 1);
    GameGrid* grid = GameGrid::instance;
    engine().input().injectPointer(engine::PointerPhase::Down, 1, grid->CellCenter(CellPos(0, 0)));
    // Each pointer phase gets its own frame, so the drag from (0,0) to (0,1) arrives as press,
    // move and release in turn.
    frames(1);
    engine().input().injectPointer(engine::PointerPhase::Move, 1, grid->CellCenter(CellPos(0, 1)));
    frames(1);
    engine().input().injectPointer(engine::PointerPhase::Up, 1, grid->CellCenter(CellPos(0, 1)));
    frames(2);
    const std::string moves = grid->MovesText();
    // Makes sure a line was drawn. With "0" here, the last check would pass even if nothing were
    // restored.
    ASSERT_EQ(moves, "1");
    settings("open");
    settings("howtoplay");
    EXPECT_TRUE(flow().IsReplayingGuide());
    // The practice plays on this same grid and starts it from zero, so the player's line has to be
    // kept elsewhere until the practice ends.
    EXPECT_EQ(grid->MovesText(), "0");
    // Leaving the practice by the back button.
    click("TopBar/BackButton");
    EXPECT_FALSE(flow().IsReplayingGuide());
    EXPECT_EQ(flow().ActiveLevelData, &level(0, 0, 1));
    EXPECT_EQ(grid->MovesText(), moves);
}

TEST_F(FrontAndSettingsTest, ButtonsCarryOurVectorIconsAndTheSoundIconsFollowTheSwitches) {
    auto sprite = [&](const std::string& path) {
        engine::GameObject* icon = engine().sceneRoot().find(path + "/Icon");
        auto* image = icon ? icon->getComponent<engine::Image>() : nullptr;
        return image ? image->sprite : std::string("<none>");
    };
    for (const char* path :
         {"Screens/game/Buttons/UndoButton", "Screens/game/Buttons/ResetButton",
          "Screens/game/Buttons/HintButton", "TopBar/BackButton", "TopBar/SettingsButton",
          "BottomBar/MusicButton", "BottomBar/SoundButton", "BottomBar/ResetProgressButton"}) {
        const std::string name = sprite(path);
        // The sprite's name is also the file's stem: "Music" is looked up as art/Music.svg.
        EXPECT_TRUE(engine().resources().loadText("art/" + name + ".svg").has_value())
            << path << " shows " << name;
    }
    EXPECT_EQ(sprite("BottomBar/MusicButton"), "Music");
    click("BottomBar/MusicButton");
    EXPECT_EQ(sprite("BottomBar/MusicButton"), "MusicOff");
    EXPECT_TRUE(engine().resources().loadText("art/MusicOff.svg").has_value());
    settings("open");
    // Music was switched by its bar button, sound goes through the sheet; the bar's icon must
    // follow either way.
    settings("sound");
    EXPECT_EQ(sprite("BottomBar/SoundButton"), "SoundOff");
    EXPECT_TRUE(engine().resources().loadText("art/SoundOff.svg").has_value());
}

TEST_F(FrontAndSettingsTest, ResetProgressAsksFirst) {
    settings("open");
    click("Popups/settings/Panel/Rows/ResetRow/ResetProgress");
    // Pressing the row only brings up this second popup, which has its own confirm and cancel
    // buttons.
    EXPECT_TRUE(visible("Popups/reset_progress/Panel/ConfirmButton"));
    click("Popups/reset_progress/Panel/CancelButton");
    EXPECT_FALSE(visible("Popups/reset_progress/Panel"));
}

}  // namespace
}  // namespace lumo::test
