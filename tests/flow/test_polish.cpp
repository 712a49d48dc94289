// The game scene's feedback and reward moments: refused actions say why, the in-level buttons
// rest while a win shows, the win's celebration, the complete popup's star, moves to beat, pack
// progress and pack-complete ribbon, and the guide's instruction, finger and refused-gesture
// shake.

#include <gtest/gtest.h>

#include "engine/ui/FadeGroup.h"
#include "game/board/GameGrid.h"
#include "game/screens/GuideOverlay.h"
#include "game/screens/LevelCompleteController.h"
#include "game/screens/LevelListScreen.h"
#include "game/screens/WinCelebration.h"
#include "sdk/base/Toast.h"
#include "tests/flow/FlowScene.h"

namespace lumo::test {
namespace {

// Plays short scenes in the loaded game and reads the result back from the object tree by path. A
// test starts a level by bundle, pack and level index, wins it with a given number of moves or
// injects a pointer, and lets frames or seconds pass before it looks. Those waits matter, since
// the effects under test are animated and are read both midway and after they settle. Indices
// count from zero while the labels on screen count from one.
class PolishTest : public LoadedFlowTest {
  protected:
    // A missing object, or one without a Button, also gives false, so only a true result proves
    // that the path is right.
    bool interactable(const std::string& path) {
        engine::GameObject* object = engine().sceneRoot().find(path);
        auto* button = object ? object->getComponent<engine::Button>() : nullptr;
        return button && button->interactable;
    }
    // The live grid turns the cell into a position, so a level must be on the board first. The
    // frame run after each event keeps a Down and the Up that follows it in separate frames.
    void pointer(engine::PointerPhase phase, CellPos cell) {
        engine().input().injectPointer(phase, 1, GameGrid::instance->CellCenter(cell));
        frames(1);
    }
    static constexpr const char* kPopup = "LevelComplete/Panel/";
};

TEST_F(PolishTest, TappingALockedLevelOpensNothingAndSaysNothing) {
    Toast::RegisterTemplate(engine().templates());
    auto* list = engine().sceneRoot().find("Screens/pack_levels")->getComponent<LevelListScreen>();
    ASSERT_NE(list, nullptr);
    // Calling the handler directly means the list screen itself must refuse. With nothing
    // completed, index 3 (level 4) is still locked.
    list->OnLevelListItemClicked(level(0, 0, 3));
    frames(2);
    EXPECT_EQ(Toast::instance, nullptr);
    EXPECT_FALSE(visible("LevelConfirm"));
}

TEST_F(PolishTest, TheInLevelButtonsRestWhileAWinShows) {
    start(0, 0, 0);
    const std::string buttons = "Screens/game/Buttons/";
    EXPECT_TRUE(interactable(buttons + "ResetButton"));
    EXPECT_TRUE(interactable(buttons + "HintButton"));
    EXPECT_FALSE(interactable(buttons + "UndoButton"));  // nothing to undo yet
    complete(2);
    EXPECT_FALSE(interactable(buttons + "ResetButton"));
    EXPECT_FALSE(interactable(buttons + "HintButton"));
    EXPECT_FALSE(interactable(buttons + "UndoButton"));
    // Starting another level must wake the buttons again, even though nothing here closes the
    // popup first.
    start(0, 0, 1);
    EXPECT_TRUE(interactable(buttons + "ResetButton"));
    EXPECT_TRUE(interactable(buttons + "HintButton"));
}

TEST_F(PolishTest, AWinCelebratesOnTheBoardAndTheConfettiGoes) {
    start(0, 0, 0);
    ASSERT_NE(WinCelebration::instance, nullptr);
    EXPECT_EQ(WinCelebration::instance->PiecesShown(), 0);
    SendGameEvent(GameEventManager::ActiveLevelCompleted, {GameEventItem{2}});
    frames(2);
    EXPECT_EQ(WinCelebration::instance->PiecesShown(), WinCelebration::kPieces);
    // The extra half second keeps the check clear of the moment the celebration ends.
    seconds(WinCelebration::kSeconds + 0.5);
    EXPECT_EQ(WinCelebration::instance->PiecesShown(), 0);
}

TEST_F(PolishTest, TheCompletePopupShowsTheStarOrTheMovesToBeat) {
    // The moves_ member holds the expected MovesToBeat text, which is empty when the star was
    // earned.
    struct Case {
        int moves;
        bool star;
        const char* result;
        const char* moves_;
    };
    // Every made-up level has two lines.
    const Case cases[] = {
        {2, true, "Perfect! A star for 2 moves", ""},
        {5, false, "No star this time", "You took 5 moves. Finish in 2 for a star."},
    };
    // Each case plays the next level of the pack: the first expects "Level 1" and "1 / 6", the
    // second "Level 2" and "2 / 6". A win without a star therefore still counts as progress.
    int index = 0;
    for (const Case& c : cases) {
        start(0, 0, index);
        complete(c.moves);
        seconds(1.0);
        const std::string where = std::to_string(c.moves) + " moves";
        EXPECT_EQ(visible(std::string(kPopup) + "StarArea/Star"), c.star) << where;
        EXPECT_EQ(visible(std::string(kPopup) + "StarArea/NoStar"), !c.star) << where;
        EXPECT_EQ(text(std::string(kPopup) + "Result"), c.result) << where;
        EXPECT_EQ(text(std::string(kPopup) + "MovesToBeat"), c.moves_) << where;
        EXPECT_EQ(text(std::string(kPopup) + "LevelName"),
                  "Pack p0 \u00B7 Level " + std::to_string(index + 1))
            << where;
        EXPECT_EQ(text(std::string(kPopup) + "PackProgress/Count"),
                  std::to_string(index + 1) + " / 6")
            << where;
        if (c.star) {
            engine::GameObject* star = find(std::string(kPopup) + "StarArea/Star");
            ASSERT_NE(star, nullptr);
            EXPECT_FLOAT_EQ(star->rect().scale.x, 1.0f) << "the pop has settled";
        }
        EXPECT_FALSE(visible(std::string(kPopup) + "PackComplete")) << where;
        ++index;
    }
}

TEST_F(PolishTest, FinishingAPackIsItsOwnMoment) {
    // p2 has two levels and hands over to nothing open (p3 asks for stars): the last-level view.
    flow().progress.SetLevelComplete(level(0, 2, 0), Progress::STATUS_COMPLETED);
    // Index 0 was marked complete above, so winning index 1 finishes the pack.
    start(0, 2, 1);
    complete(2);
    EXPECT_TRUE(visible(std::string(kPopup) + "PackComplete"));
    EXPECT_EQ(text(std::string(kPopup) + "PackComplete/Title"), "Pack complete!");
    EXPECT_EQ(text(std::string(kPopup) + "PackProgress/Count"), "2 / 2");
    // p0's last level opens p1: the ribbon over the offer of p1's first level.
    start(0, 0, 5);
    // No other level of p0 was finished here, yet the count reads 6 / 6: progress follows the
    // furthest level completed (index 5 plus one), not the number of wins.
    complete(2);
    EXPECT_TRUE(visible(std::string(kPopup) + "PackComplete"));
    EXPECT_TRUE(visible(std::string(kPopup) + "Normal/NextButton"));
    EXPECT_EQ(text(std::string(kPopup) + "PackProgress/Count"), "6 / 6");
}

TEST_F(PolishTest, EveryPackCompleteIsToldInPlayerWords) {
    for (int p = 0; p < 4; ++p)
        for (int l = 0; l < static_cast<int>(pack(0, p).levelFiles.size()); ++l)
            flow().progress.SetLevelComplete(level(0, p, l), Progress::STATUS_COMPLETED);
    // This replays a level already marked complete, at a point where no pack of the bundle is left
    // to offer.
    start(0, 3, 1);
    complete(2);
    EXPECT_TRUE(visible(std::string(kPopup) + "LastOne/Heading"));
    EXPECT_TRUE(visible(std::string(kPopup) + "LastOne/Body"));
    EXPECT_FALSE(visible(std::string(kPopup) + "LastOne/Title"));
    // Leaving off the first letter lets one search catch both "Bundle" and "bundle".
    for (const char* shown : {"LastOne/Heading", "LastOne/Body", "Result", "LevelName"})
        EXPECT_EQ(text(std::string(kPopup) + shown).find("undle"), std::string::npos) << shown;
}

TEST_F(PolishTest, TheGuideShowsItsLineHidesTheFingerWhileDrawingAndShakesOnARefusal) {
    GameManagerController::instance->StartGuideLevel();
    frames(20);
    GuideOverlay* guide = GuideOverlay::instance;
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(visible("Screens/game/GuideText"));
    EXPECT_EQ(text("Screens/game/GuideText/Text"), GuideOverlay::kInstruction);
    EXPECT_FLOAT_EQ(guide->FingerAlpha(), 1.0f);

    // A start anywhere but on the shown dot is refused: a shake and a hint.
    engine::GameObject* board = engine().sceneRoot().find("Screens/game/Board");
    // Kept as a copy, because the shake moves the board's own position and a reference would move
    // with it.
    const engine::Vec2 home = board->rect().position;
    pointer(engine::PointerPhase::Down, CellPos(1, 0));
    frames(2);
    EXPECT_NE(board->rect().position.x, home.x);
    EXPECT_EQ(text("Screens/game/GuideText/Text"), GuideOverlay::kRefusedHint);
    pointer(engine::PointerPhase::Up, CellPos(1, 0));
    // Waits out the refusal time so that the board is back in place and the hint has given way to
    // the instruction.
    seconds(GuideOverlay::kRefusedSeconds + 0.2);
    EXPECT_FLOAT_EQ(board->rect().position.x, home.x);
    EXPECT_EQ(text("Screens/game/GuideText/Text"), GuideOverlay::kInstruction);

    // Drawing from the shown dot: the finger steps aside, and returns after the release.
    pointer(engine::PointerPhase::Down, GameManagerController::startCellPos);
    // The pointer is only held down, never moved: the press on the dot is enough to fade the
    // finger out.
    frames(10);
    EXPECT_FLOAT_EQ(guide->FingerAlpha(), 0.0f);
    pointer(engine::PointerPhase::Up, GameManagerController::startCellPos);
    seconds(0.6);
    EXPECT_FLOAT_EQ(guide->FingerAlpha(), 1.0f);
    EXPECT_EQ(text("Screens/game/GuideText/Text"), GuideOverlay::kInstruction);
}

TEST_F(PolishTest, OutsideTheGuideNoInstructionShows) {
    start(0, 0, 0);
    EXPECT_FALSE(visible("Screens/game/GuideText"));
    pointer(engine::PointerPhase::Down, CellPos(1, 1));
    pointer(engine::PointerPhase::Up, CellPos(1, 1));
    // The hidden text object can still be read, and its unchanged line shows that a tap in an
    // ordinary level does not set off the guide's refusal hint.
    EXPECT_EQ(text("Screens/game/GuideText/Text"), GuideOverlay::kInstruction);
}

}  // namespace
}  // namespace lumo::test
