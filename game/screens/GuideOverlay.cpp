/*
 * Runs the guide's effects from one signal, whether the finger object is active in the hierarchy.
 * On each update the instruction line follows that signal, the refused hint counts down, and the
 * finger fades while the grid has an active pointer. OnRefused swaps the text, starts the
 * countdown and shakes the board around the place kept in boardHome_. Build leaves the line and
 * the finger hidden; the line follows once other code activates the finger.
 */
#include "game/screens/GuideOverlay.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/board/GameGrid.h"
#include "game/screens/ScreenWidgets.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/Widgets.h"

namespace lumo {
namespace {

// Fades of the finger, per second: it leaves quickly and comes back gently.
constexpr float kFingerOutPerSecond = 8.0f;
// A full fade takes 1 / 8 = 0.125 seconds out and 1 / 2.5 = 0.4 seconds back in.
constexpr float kFingerInPerSecond = 2.5f;

}  // namespace

bool GuideOverlay::IsGuideShown() const {
    const engine::GameObject* hand = finger.get();
    return hand && hand->activeInHierarchy();
}

float GuideOverlay::FingerAlpha() const {
    const engine::FadeGroup* fade = fingerFade.get();
    return fade ? fade->alpha : 1.0f;
}

void GuideOverlay::update(float dt) {
    const bool shown = IsGuideShown();
    if (engine::GameObject* line = instruction.get(); line && line->activeSelf() != shown)
        line->setActive(shown);
    // The countdown does not depend on the guide being shown, so the instruction also returns when
    // the guide closes during the hint.
    if (refusedLeft_ > 0.0f) {
        refusedLeft_ -= dt;
        if (refusedLeft_ <= 0.0f)
            if (engine::Text* text = instructionText.get()) Localize(1066, text);
    }
    if (engine::FadeGroup* fade = fingerFade.get()) {
        const GameGrid* grid = GameGrid::instance;
        // Outside the guide this is false, so alpha climbs back to 1 and stays there.
        const bool drawing = shown && grid && grid->isPointerActive();
        fade->alpha = drawing ? std::max(0.0f, fade->alpha - kFingerOutPerSecond * dt)
                              : std::min(1.0f, fade->alpha + kFingerInPerSecond * dt);
    }
}

void GuideOverlay::OnRefused() {
    if (engine::Text* text = instructionText.get()) Localize(1067, text);
    refusedLeft_ = kRefusedSeconds;
    engine::GameObject* area = board.get();
    if (!area) return;
    auto& tweens = engine().tweens();
    // A shake in progress starts again from the board's own place.
    if (!shaking_) boardHome_ = area->rect().position;
    // While shaking_ is set the board may be off its place, so boardHome_ is not taken anew; doing
    // so would make the offset permanent. The old tweens are killed before the position is
    // restored, or they could move the board again.
    tweens.kill(*area, false);
    area->rect().position = boardHome_;
    shaking_ = true;
    const engine::Vec2 home = boardHome_;
    // The callback runs after this call has returned, so it goes through a Ref and does nothing if
    // the overlay is gone.
    engine::Ref<GuideOverlay> self(this);
    auto shake = tweens.sequence(area);
    // The swings are 16 right, 14 left, 8 right and home, in 0.27 seconds altogether, well within
    // the 1.6 seconds of the hint.
    shake->append(tweens.move(*area, home + engine::Vec2{16.0f, 0.0f}, 0.05f))
        .append(tweens.move(*area, home - engine::Vec2{14.0f, 0.0f}, 0.09f))
        .append(tweens.move(*area, home + engine::Vec2{8.0f, 0.0f}, 0.07f))
        .append(tweens.move(*area, home, 0.06f))
        .appendCallback([self] {
            if (GuideOverlay* overlay = self.get()) overlay->shaking_ = false;
        });
}

GuideOverlay* GuideOverlay::Build(engine::GameObject& screen, engine::GameObject& board) {
    engine::GameObject* line = ui::AddObject(screen, "GuideText", {1000, 90}, {0, kInLevelRowY});
    AddTipBack(*line);
    engine::Text* text =
        Localize(1066, ui::AddLabel(*line, "Text", "", ui::fonts::kBody, ui::colors::kText,
                                    kTipTextSize, {0, 0}, true));
    line->setActive(false);
    engine::GameObject* hand = ui::AddObject(screen, "Finger", {150, 150}, {0, 0});
    auto* fade = hand->addComponent<engine::FadeGroup>();
    // The finger lies over the dot where the player must start, so it has to let the gesture
    // through to the board.
    fade->blocksRaycasts = false;
    ui::AddBox(*hand, "Ring", {120, 120}, {0, 0}, engine::Color::white().withAlpha(0.75f),
               engine::Shape::Ring, 7.0f);
    // The hand's fingertip is at the object's centre, on the dot it points to.
    ui::AddBox(*hand, "Hand", {150, 150}, {38, -62}, engine::Color::white())->sprite = "Finger";
    hand->setActive(false);
    auto* guide = screen.addComponent<GuideOverlay>();
    guide->finger = hand;
    guide->fingerFade = fade;
    guide->instruction = line;
    guide->instructionText = text;
    guide->board = &board;
    return guide;
}

}  // namespace lumo
