/*
 * Assembles the objects a level is played with and hands references to them to the code that
 * drives them. Build creates the grid before it fills the counters, because the grid receives
 * their value texts, and the buttons, confetti and guide are then wired to the board or its grid.
 * BuildSolutionParts is a separate step on a built screen: it adds two hidden objects and connects
 * them to the SolutionController. Nothing here runs per frame.
 */
#include "game/screens/GameScreen.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/GameGrid.h"
#include "game/flow/GameManagerController.h"
#include "game/flow/SolutionController.h"
#include "game/screens/GuideOverlay.h"
#include "game/screens/InLevelButtons.h"
#include "game/screens/ScreenWidgets.h"
#include "game/screens/WinCelebration.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/Texts.h"
#include "game/ui/Widgets.h"

namespace lumo {
namespace {

namespace colors = ui::colors;
namespace fonts = ui::fonts;

// The board takes the canvas's whole width (square boards are limited by it) and the height
// between the counters and the fill tip; the confetti falls over it.
constexpr engine::Vec2 kBoardSize{1068, 1068};
// Centred at 24, the board reaches from -510 to 558. The counters begin at 655 - 75 = 580 and the
// fill tip ends at -565 + 45 = -520, so a change of size or place has only 22 units above and 10
// below to use.
constexpr engine::Vec2 kBoardAt{0, 24};
// The three counters above the board, and the distance between their centres.
constexpr engine::Vec2 kCounterSize{300, 150};
// Counters 300 wide at -340, 0 and 340 leave gaps of 40 and span 980 of the row's 1000.
constexpr float kCounterPitch = 340.0f;

// A counter over the board: its label (text `labelNumber`) over its value, which is returned.
engine::Text* AddCounter(engine::GameObject& parent, const std::string& name, int labelNumber,
                         float x) {
    engine::GameObject* box = ui::AddObject(parent, name, kCounterSize, {x, 0});
    // The card is only a backdrop, so it does not take pointer input.
    box->addComponent<engine::Image>(colors::kCard, engine::Shape::RoundedRect, 32.0f)
        ->blocksPointer = false;
    // The number is captured by value, so the lambda does not depend on this call's parameters
    // still existing.
    LocalizedText::Bind(
        ui::AddLabel(*box, "Label", "", fonts::kSmall, colors::kMuted, {280, 50}, {0, 38}),
        [labelNumber] { return Texts::GetString(labelNumber); });
    // The value starts empty; the caller stores the returned label in the grid.
    return ui::AddLabel(*box, "Value", "", 60.0f, colors::kText, {280, 80}, {0, -22}, true);
}

}  // namespace

GameScreen* GameScreen::Build(engine::GameObject& screens, GameManagerController& helpers) {
    engine::GameObject* object = screens.addChild(kScreenId);
    object->rect().stretchToParent();
    auto* screen = object->addComponent<GameScreen>();

    engine::GameObject* counters = ui::AddObject(*object, "Counters", {1000, 150}, {0, 655});
    engine::GameObject* board = ui::AddObject(*object, "Board", kBoardSize, kBoardAt);
    auto* grid = board->addComponent<GameGrid>();
    screen->grid = grid;
    grid->moveAmountText = AddCounter(*counters, "Moves", TextNumber(1003), -kCounterPitch);
    grid->lineAmountText = AddCounter(*counters, "Lines", TextNumber(1004), 0);
    grid->fillAmountText = AddCounter(*counters, "Fill", TextNumber(1005), kCounterPitch);

    engine::GameObject* tip = ui::AddObject(*object, "FillTip", {1000, 90}, {0, -565});
    AddTipBack(*tip);
    Localize(1006, ui::AddLabel(*tip, "Text", "", fonts::kSmall, colors::kAccent, kTipTextSize,
                                {0, 0}, true));
    helpers.fillTip = tip;

    InLevelButtons* buttons = InLevelButtons::Build(*object, *grid);
    helpers.buttonContainer = &buttons->gameObject();
    screen->hintAmount = buttons->hintAmount;

    // The win's confetti falls over the board.
    engine::GameObject* celebration =
        ui::AddObject(*object, "Celebration", {kBoardSize.x, 1400}, kBoardAt);
    // The area is 1400 high around the board's centre, from -676 to 724, so it extends past the
    // board above and below.
    celebration->addComponent<WinCelebration>()->grid = grid;

    helpers.finger = GuideOverlay::Build(*object, *board)->finger;
    return screen;
}

void GameScreen::BuildSolutionParts(SolutionController& solution) {
    engine::GameObject& screen = gameObject();
    engine::Button* offer =
        Localize(1024, ui::AddButton(screen, "ShowSolutionButton", "", {520, 96}, {0, -610},
                                     colors::kButton, 44.0f));
    ui::OnClick(*offer, solution, &SolutionController::Show);
    solution.offer = &offer->gameObject();
    // The offer starts hidden, and the controller has its reference by now to show it.
    offer->gameObject().setActive(false);
    // The bar shares the in-level buttons' row. Its 1000 by 150 card covers them fully, as they
    // are 140 high and reach 485 to either side.
    engine::GameObject* bar = ui::AddObject(screen, "SolutionBar", {1000, 160}, {0, kInLevelRowY});
    ui::AddBox(*bar, "Back", {1000, 150}, {0, 0}, colors::kCard, engine::Shape::RoundedRect, 40.0f);
    AlignLeft(Localize(1044, ui::AddLabel(*bar, "Title", "", fonts::kBody, colors::kAccent,
                                          {520, 90}, {-200, 0}, true)));
    ui::OnClick(*Localize(1045, ui::AddButton(*bar, "DoneButton", "", {300, 120}, {320, 0},
                                              colors::kGreen)),
                solution, &SolutionController::Close);
    solution.bar = bar;
    bar->setActive(false);
}

}  // namespace lumo
