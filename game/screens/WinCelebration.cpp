/*
 * Watches the completion flag and, when it turns true, lights up the board and drops a burst of
 * confetti. Pieces are children of this object; each follows its own tweened path and destroys
 * itself at the end, so no list of them is kept. A board is optional: without one the confetti
 * falls in white.
 */
#include "game/screens/WinCelebration.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "game/board/GameGrid.h"
#include "game/flow/GameManager.h"

namespace lumo {

void WinCelebration::update(float) {
    const bool complete = GameManager::isComplete;
    // Reacts to the change, not the state: the flag values false, true, true, false, true over
    // five frames start a burst on the second and the fifth.
    if (complete && !wasComplete_ && gameObject().activeInHierarchy()) Celebrate();
    wasComplete_ = complete;
}

int WinCelebration::PiecesShown() const {
    int n = 0;
    for (const auto& child : gameObject().children())
        if (child->activeSelf()) ++n;
    return n;
}

void WinCelebration::Celebrate() {
    GameGrid* board = grid.get();
    if (board) board->CelebrateWin();
    engine::Engine& e = engine();
    auto& tweens = e.tweens();
    // Its own generator: the confetti takes nothing from the game's random numbers.
    engine::Random random(0x5EEDu + bursts_++);
    // At least 1, so that the colour pick below has a range even when the board has no placed
    // lines.
    const int lines = board ? std::max(1, static_cast<int>(board->placedLines().size())) : 8;
    const engine::Vec2 area = gameObject().size();
    for (int i = 0; i < kPieces; ++i) {
        engine::GameObject* piece = gameObject().addChild("Confetti");
        const float w = random.range(14.0f, 26.0f);
        piece->rect().setSize({w, w * random.range(1.4f, 2.2f)});
        // Positions count from the centre of the area. In one of 1000 x 1000, a piece starts at x
        // -450 to 450 and y 500 to 620, at or above the top edge, and ends at y -580 to -240.
        const engine::Vec2 from{random.range(-0.45f, 0.45f) * area.x,
                                area.y * 0.5f + random.range(0.0f, 120.0f)};
        piece->rect().position = from;
        const engine::Color color =
            board ? board->GetLineColor(random.range(0, lines)) : engine::Color::white();
        auto* image = piece->addComponent<engine::Image>(
            color, i % 3 == 0 ? engine::Shape::Circle : engine::Shape::RoundedRect, 4.0f);
        image->blocksPointer = false;
        // Between about 1.05 and 1.9 seconds, so the pieces do not land together.
        const float seconds = random.range(0.55f, 1.0f) * kSeconds;
        const engine::Vec2 to{from.x + random.range(-160.0f, 160.0f),
                              -area.y * 0.5f + random.range(-80.0f, 260.0f)};
        const engine::Vec2 mid{(from.x + to.x) / 2.0f + random.range(-90.0f, 90.0f),
                               (from.y + to.y) / 2.0f + random.range(0.0f, 160.0f)};
        auto fall = tweens.sequence(piece);
        fall->appendInterval(random.range(0.0f, 0.25f))
            .append(tweens.path(*piece, {mid, to}, seconds))
            .appendCallback([piece] { piece->destroy(); });
        // The last part of the fall fades out.
        tweens.delay(piece, seconds * 0.7f)->onComplete([&tweens, image, seconds] {
            // The fade takes the last 30 percent of seconds, counted from the burst. For 1.9 it
            // runs from 1.33 to 1.9, while the fall, delayed by up to 0.25, ends no sooner, so a
            // piece is transparent before it is destroyed.
            tweens.color(*image, image->color.withAlpha(0.0f), seconds * 0.3f);
        });
    }
}

}  // namespace lumo
