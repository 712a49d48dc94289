/*
 * Builds a bare scene that plays a single level from its text, without the level flow.
 * SingleLevelPlay supplies the grid and the audio; the builder adds counters, a message line and
 * three buttons, and gives the grid the texts and the undo button it works with. The level starts
 * only after this wiring, so the grid has its texts and hooks from the first update. The lambdas
 * hold plain pointers to parts of this one scene and rely on those parts living together.
 */
#include "app/lumo/LevelPlayScene.h"

#include "app/lumo/SingleLevelPlay.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/GameGrid.h"
#include "game/board/LumoAudio.h"
#include "sdk/rewards/LumoGameUtils.h"

namespace lumo::app {

using namespace engine;

namespace {

constexpr Color kBackground = Color::hex(0x0D1117);
constexpr Color kLabel = Color::hex(0x8A99B3);
constexpr Color kValue = Color::hex(0xF2F4F8);
constexpr Color kButton = Color::hex(0x2A3342);
constexpr Color kAccent = Color::hex(0xFFD166);

Text* AddText(GameObject& parent, const std::string& name, const std::string& text, float size,
              Color color, Vec2 box, Vec2 position) {
    GameObject* object = parent.addChild(name);
    object->rect().setSize(box);
    object->rect().position = position;
    return object->addComponent<Text>(text, size, color);
}

// A counter: a small label above its value; returns the value text.
Text* AddCounter(GameObject& parent, const std::string& label, float x) {
    // y grows upwards: the label at 690 stands above its value at 620, the title is higher at 820
    // and the buttons are at -720.
    AddText(parent, label + "Label", label, 40.0f, kLabel, {320, 60}, {x, 690});
    Text* value = AddText(parent, label + "Value", "", 64.0f, kValue, {320, 90}, {x, 620});
    value->bold = true;
    return value;
}

// The button comes back without an action; the caller sets onClick. The caption is a child
// stretched over the plate, so it follows the button's size.
Button* AddButton(GameObject& parent, const std::string& label, float x) {
    GameObject* object = parent.addChild(label + "Button");
    object->rect().setSize({300, 130});
    object->rect().position = {x, -720};
    object->addComponent<Image>(kButton, Shape::RoundedRect, 30.0f);
    auto* button = object->addComponent<Button>();
    GameObject* caption = object->addChild("Caption");
    caption->rect().stretchToParent();
    caption->addComponent<Text>(label, 52.0f, kValue);
    return button;
}

}  // namespace

void buildLevelPlayScene(Scene& scene, const std::string& levelText) {
    // A lone level is a numbered level, not the guide level (whose number is 0).
    LumoGameUtils::SetLevelPlayingOverride(1);

    GameObject& root = scene.root();
    GameObject* background = root.addChild("Background");
    background->rect().stretchToParent();
    background->addComponent<Image>(kBackground);

    SingleLevelPlay* play = SingleLevelPlay::Create(root, {1000, 1000}, {0, 40});
    GameGrid* grid = play->grid;
    GameObject& ui = play->gameObject();
    // Columns are 340 apart and the boxes 320 wide, which leaves 20 between counters; the buttons,
    // 300 wide, use the same columns and leave 40.
    grid->moveAmountText = AddCounter(ui, "Moves", -340);
    grid->lineAmountText = AddCounter(ui, "Lines", 0);
    grid->fillAmountText = AddCounter(ui, "Fill", 340);

    Text* message = AddText(ui, "Message", "", 52.0f, kAccent, {1000, 90}, {0, -560});
    // These two hooks are among those MakeBoardHooks leaves to the caller; here the tip shares the
    // message line with the completion text.
    grid->hooks.showFillTip = [message] { message->text = "Every cell must be filled"; };
    grid->hooks.hideFillTip = [message] { message->text.clear(); };
    play->onCompleted = [play, message](int moves) {
        play->audio->OnCompleteAll();
        message->text =
            "Level complete in " + std::to_string(moves) + (moves == 1 ? " move" : " moves");
    };

    Button* undo = AddButton(ui, "Undo", -340);
    undo->onClick = [grid] { grid->UndoLastMove(); };
    grid->undoButton = undo;
    // After completion the level starts over; before, the board is reset.
    AddButton(ui, "Reset", 0)->onClick = [play, grid, message, levelText] {
        message->text.clear();
        // A completed level has already started from this same text, so the error is not shown.
        std::string ignored;
        if (play->isComplete)
            play->StartLevel(levelText, ignored);
        else
            grid->ResetBoard();
    };
    AddButton(ui, "Hint", 340)->onClick = [grid] { grid->ShowHint(); };

    std::string error;
    // On failure the function returns before it reads level(). The error can be long, so the
    // message wraps in a box of 300 instead of 90.
    if (!play->StartLevel(levelText, error)) {
        log().error("the level cannot be played: {}", error);
        message->text = "This level cannot be played: " + error;
        message->wrap = true;
        message->gameObject().rect().setSize({1000, 300});
        return;
    }
    // A level without an id is titled just "Level"; an id of "12" gives "Level 12".
    const std::string& id = play->level()->Id();
    AddText(ui, "Title", id.empty() ? "Level" : "Level " + id, 72.0f, kValue, {1000, 110}, {0, 820})
        ->bold = true;
}

}  // namespace lumo::app
