/*
 * Shows and hides a popup with a fade of its whole object and a scale-in of its panel, and builds
 * the ready-made message popup. Open and Close go through the PopupManager when it knows the
 * popup, and the manager calls back into Show and Hide, which do the actual work. `open_` is
 * switched at the start of both, before an animation runs, so the completion callbacks can read it
 * to tell whether their animation still matters.
 */
#include "game/ui/Popup.h"

#include "engine/core/Engine.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScaledLayer.h"
#include "engine/ui/Text.h"
#include "game/ui/PopupManager.h"
#include "game/ui/RewardWindow.h"

namespace lumo {
namespace {

// Adds the group on first use, so a popup built without a FadeGroup can still fade.
engine::FadeGroup& fadeGroupOf(engine::GameObject& object) {
    if (auto* fade = object.getComponent<engine::FadeGroup>()) return *fade;
    return *object.addComponent<engine::FadeGroup>();
}

}  // namespace

void Popup::awake() {
    // A popup is closed until it is shown, from the frame it is built in.
    engine::FadeGroup& fade = fadeGroupOf(gameObject());
    // Show may already have run by now; `open_` is then true and the alpha it set must not be
    // reset to 0.
    if (!open_) {
        fade.alpha = 0.0f;
        fade.blocksRaycasts = false;
        fade.interactable = false;
    }
}

void Popup::Show(bool immediate) {
    open_ = true;
    engine::GameObject& object = gameObject();
    engine::GameObject& pop = panel ? *panel.get() : object;
    engine::Engine& e = engine();
    // Stops what an earlier Show or Hide left running: a fade-out still under way would pull alpha
    // back towards 0 while this fade-in raises it. Without a `panel` both calls address the same
    // object.
    e.tweens().kill(object, false);
    e.tweens().kill(pop, false);
    engine::FadeGroup& fade = fadeGroupOf(object);
    object.setActive(true);
    RewardWindow::RaiseBelowWindows(object);
    fade.blocksRaycasts = true;
    fade.interactable = true;
    // On this path onShown runs before Show returns; on the animated path it runs later, when the
    // scale tween completes.
    if (immediate || animationSeconds <= 0.0f) {
        fade.alpha = 1.0f;
        pop.rect().scale = {1, 1};
        onShown();
        return;
    }
    fade.alpha = 0.0f;
    pop.rect().scale = {fromScale, fromScale};
    // Scaling in, the panel is one picture scaled, not drawn anew at every size.
    if (!pop.getComponent<engine::ScaledLayer>()) pop.addComponent<engine::ScaledLayer>();
    e.tweens().fade(object, 1.0f, animationSeconds);
    // The tween can outlive the popup, so the callback holds a Ref and tests it. It also tests
    // `open_`, since a popup closed in the meantime must not report itself as shown.
    engine::Ref<Popup> self(this);
    e.tweens()
        .scale(pop, 1.0f, animationSeconds)
        ->setEase(engine::Ease::OutBack)
        .onComplete([self] {
            if (Popup* p = self.get(); p && p->open_) p->onShown();
        });
}

void Popup::Hide(bool immediate) {
    // Remembered before the flag is cleared: hiding a popup that was not open, as the manager does
    // at set-up, deactivates it without running onHidden.
    const bool wasOpen = open_;
    open_ = false;
    engine::GameObject& object = gameObject();
    engine::GameObject& pop = panel ? *panel.get() : object;
    engine::Engine& e = engine();
    e.tweens().kill(object, false);
    e.tweens().kill(pop, false);
    engine::FadeGroup& fade = fadeGroupOf(object);
    fade.blocksRaycasts = false;
    fade.interactable = false;
    // An object that is inactive in the hierarchy has no fade to be seen, so it closes at once
    // like an immediate hide. Here onHidden comes last and finds the object already inactive.
    if (immediate || !fadesOut || animationSeconds <= 0.0f || !object.activeInHierarchy()) {
        object.setActive(false);
        pop.rect().scale = {1, 1};
        if (wasOpen) onHidden();
        return;
    }
    engine::Ref<Popup> self(this);
    // Input is off already, but the object stays active until the fade ends. If the popup was
    // reopened by then, `open_` is true and the callback must leave it active. The panel's scale
    // needs no reset, because Show sets it on both of its paths.
    e.tweens().fade(object, 0.0f, animationSeconds)->onComplete([self, wasOpen] {
        Popup* p = self.get();
        if (!p || p->open_) return;
        p->gameObject().setActive(false);
        if (wasOpen) p->onHidden();
    });
}

void Popup::Open() {
    if (PopupManager* popups = PopupManager::instance) {
        // Set-up has to come before the lookup, since it is what collects the popups below the
        // manager. The pointer comparison matters when two popups share an id: the one the manager
        // does not find under that id is shown alone.
        popups->SetUp();
        if (popups->GetPopup(id) == this) {
            popups->Show(id);
            return;
        }
    }
    Show(false);
}

void Popup::Close() {
    // A popup shown alone is not on the manager's stack and hides itself. Otherwise the manager
    // takes the id off its stack and then calls Hide(false) here.
    if (PopupManager::instance && PopupManager::instance->IsOpen(id)) {
        PopupManager::instance->Hide(id);
        return;
    }
    Hide(false);
}

Popup* MakeMessagePopup(engine::GameObject& parent, const std::string& popupId,
                        const std::string& title, const std::string& message,
                        const std::string& buttonText) {
    engine::GameObject* root = parent.addChild(popupId);
    root->rect().stretchToParent();

    // Added before the panel so that, in sibling order, it lies beneath it.
    engine::GameObject* backdrop = root->addChild("Backdrop");
    backdrop->rect().stretchToParent();
    // The dimmer covers the whole window, the bands beside the canvas too.
    backdrop->addComponent<engine::Image>(engine::Color{0.0f, 0.0f, 0.0f, 0.6f})->fillsOutput =
        true;

    engine::GameObject* panel = root->addChild("Panel");
    panel->rect().setSize({880.0f, 620.0f});
    panel->addComponent<engine::Image>(engine::Color::hex(0x24364d), engine::Shape::RoundedRect,
                                       48.0f);

    engine::GameObject* titleObject = panel->addChild("Title");
    titleObject->rect().setSize({780.0f, 110.0f});
    titleObject->rect().position = {0.0f, 200.0f};
    auto* titleText =
        titleObject->addComponent<engine::Text>(title, 64.0f, engine::Color::hex(0xfffd94));
    titleText->bold = true;

    engine::GameObject* messageObject = panel->addChild("Message");
    messageObject->rect().setSize({760.0f, 220.0f});
    messageObject->rect().position = {0.0f, 20.0f};
    messageObject->addComponent<engine::Text>(message, 46.0f)->wrap = true;

    engine::GameObject* close = panel->addChild("CloseButton");
    close->rect().setSize({420.0f, 130.0f});
    close->rect().position = {0.0f, -200.0f};
    close->addComponent<engine::Image>(engine::Color::hex(0x3ec46d), engine::Shape::RoundedRect,
                                       40.0f);
    engine::GameObject* label = close->addChild("Label");
    label->rect().stretchToParent();
    label->addComponent<engine::Text>(buttonText, 54.0f)->bold = true;

    // The popup is not handed to the manager here. Unless it lies below the manager's object at
    // set-up or is passed to Add, Open shows it alone.
    auto* popup = root->addComponent<Popup>(popupId);
    popup->panel = engine::ObjectRef(panel);
    // The button calls Close rather than Hide so that the manager's stack loses the id too.
    engine::Ref<Popup> ref(popup);
    close->addComponent<engine::Button>([ref] {
        if (Popup* p = ref.get()) p->Close();
    });
    return popup;
}

}  // namespace lumo
