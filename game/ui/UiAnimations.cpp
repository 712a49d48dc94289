/*
 * Changes a label's text through a tween sequence on the label's own object: fade out, swap the
 * string, fade in. Without animation, time or a visible object the text is set directly.
 */
#include "game/ui/UiAnimations.h"

#include "engine/core/Engine.h"
#include "engine/tween/TweenManager.h"

namespace lumo::ui {

void SwapText(engine::Text& text, const std::string& newText, bool animate, float seconds) {
    engine::GameObject& object = text.gameObject();
    engine::Engine& e = text.engine();
    // Comes before both paths, so a swap still in progress cannot later overwrite the text set
    // here.
    e.tweens().kill(object, false);
    if (!animate || seconds <= 0.0f || !object.activeInHierarchy()) {
        text.text = newText;
        // An interrupted fade may have left the label partly transparent.
        text.color.a = 1.0f;
        return;
    }
    const float half = seconds * 0.5f;
    // The callback runs later, when the label may be gone, hence a checked Ref instead of the
    // reference.
    engine::Ref<engine::Text> ref(&text);
    auto sequence = e.tweens().sequence(&object);
    sequence->append(
        e.tweens().fade(object, 0.0f, half)->setEase(engine::Ease::OutQuad).shared_from_this());
    sequence->appendCallback([ref, newText] {
        if (engine::Text* t = ref.get()) t->text = newText;
    });
    sequence->append(
        e.tweens().fade(object, 1.0f, half)->setEase(engine::Ease::OutQuad).shared_from_this());
}

}  // namespace lumo::ui
