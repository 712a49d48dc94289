#include "game/ui/Screen.h"

#include "engine/core/Engine.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/FadeGroup.h"
#include "game/ui/DisplayInfo.h"
#include "game/ui/ScreenManager.h"

namespace lumo {

std::function<void(engine::GameObject&, std::function<void()>)> Screen::subscribeStarsIncreased =
    [](engine::GameObject&, std::function<void()>) {};

namespace {

// Adds the group on first use, so a screen object need not be built with one.
engine::FadeGroup& fadeGroupOf(engine::GameObject& object) {
    if (auto* fade = object.getComponent<engine::FadeGroup>()) return *fade;
    return *object.addComponent<engine::FadeGroup>();
}

}  // namespace

void Screen::awake() {
    engine::FadeGroup& fade = fadeGroupOf(gameObject());
    // Only the home screen is visible before the ScreenManager starts: the frame in which the
    // scene is built is drawn before any start(), and must not show every screen at once.
    if (id != ScreenManager::kHomeScreenId) {
        fade.alpha = 0.0f;
        fade.blocksRaycasts = false;
        fade.interactable = false;
    }
}

void Screen::start() {
    engine::GameObject* decoration = startObj.get();
    if (!decoration) return;
    // The bound is inclusive: a height of 1920 hides the decoration, 1921 shows it. When it is
    // hidden, the star text is neither filled nor subscribed here.
    if (DisplayInfo::height <= 1920) {
        decoration->setActive(false);
        return;
    }
    decoration->setActive(true);
    if (starAmountText) {
        RefreshStarText();
        engine::Ref<Screen> self(this);
        subscribeStarsIncreased(gameObject(), [self] {
            if (Screen* screen = self.get()) screen->RefreshStarText();
        });
    }
}

void Screen::RefreshStarText() {
    if (engine::Text* text = starAmountText.get()) text->text = std::to_string(starAmountSource());
}

void Screen::Show(bool back, bool immediate) {
    shown_ = true;
    engine::GameObject& object = gameObject();
    engine::Engine& e = engine();
    // A fade-out left over from Hide would otherwise go on lowering alpha while the screen is
    // being shown.
    e.tweens().kill(object, false);
    engine::FadeGroup& fade = fadeGroupOf(object);
    object.setActive(true);
    object.setAsLastSibling();
    object.rect().position.x = 0.0f;
    fade.blocksRaycasts = true;
    fade.interactable = true;
    if (immediate || transitionSeconds <= 0.0f) {
        fade.alpha = 1.0f;
        return;
    }
    // Forward slides in from the right, back from the left.
    object.rect().position.x = back ? -slideDistance : slideDistance;
    fade.alpha = 0.0f;
    e.tweens()
        .move(object, {0.0f, object.rect().position.y}, transitionSeconds)
        ->setEase(engine::Ease::OutCubic);
    e.tweens().fade(object, 1.0f, transitionSeconds);
}

void Screen::Hide(bool /*back*/, bool immediate) {
    shown_ = false;
    engine::GameObject& object = gameObject();
    engine::Engine& e = engine();
    e.tweens().kill(object, false);
    engine::FadeGroup& fade = fadeGroupOf(object);
    fade.blocksRaycasts = false;
    fade.interactable = false;
    // An object already inactive in the hierarchy is switched off directly instead of waiting on a
    // fade. Resetting x discards a slide that was cut off halfway.
    if (immediate || transitionSeconds <= 0.0f || !object.activeInHierarchy()) {
        object.setActive(false);
        object.rect().position.x = 0.0f;
        return;
    }
    engine::Ref<Screen> self(this);
    e.tweens().fade(object, 0.0f, transitionSeconds)->onComplete([self] {
        Screen* screen = self.get();
        // A Show since the fade began has set shown_ again, and the screen must then stay active.
        // The Ref covers a screen destroyed in the meantime.
        if (screen && !screen->shown_) {
            screen->gameObject().setActive(false);
            screen->gameObject().rect().position.x = 0.0f;
        }
    });
}

}  // namespace lumo
