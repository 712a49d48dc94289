/*
 * Builds the toast window and plays its fade on the engine's tweens. The template wires the fade
 * group and the text into the component; OnShow fills them and starts one sequence that ends by
 * hiding the window, which stays in place for the next message.
 */
#include "sdk/base/Toast.h"

#include "engine/core/Engine.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/PopupLayer.h"

namespace lumo {

void Toast::awake() {
    gameObject().setActive(false);
}

void Toast::OnShow(const std::string& content) {
    engine::GameObject& window = gameObject();
    window.setActive(true);
    PopupLayer::RaiseNotice(window);
    if (textToast) textToast->text = content;
    // Starting from zero makes a toast that interrupts another fade in anew, not from the opacity
    // reached.
    if (canvasGroupImage) canvasGroupImage->alpha = 0.0f;
    engine::TweenManager& tweens = window.engine().tweens();
    // The newest toast shows in full: the sequence of the one before, which would hide the
    // window when it ends, stops here.
    tweens.kill(window, false);
    // The steps run one after another: 0.35 s in, 1.5 s at full opacity, 0.35 s out, then the
    // callback.
    auto sequence = tweens.sequence(&window);
    sequence->append(tweens.fade(window, 1.0f, kFadeSeconds));
    sequence->appendInterval(kStaySeconds);
    sequence->append(tweens.fade(window, 0.0f, kFadeSeconds));
    // The callback runs later, so it holds a reference it can check instead of a raw pointer to a
    // window that may be gone.
    engine::ObjectRef ref(&window);
    sequence->appendCallback([ref] {
        if (engine::GameObject* w = ref.get()) w->setActive(false);
    });
}

void Toast::RegisterTemplate(engine::TemplateRegistry& templates) {
    templates.add(kTemplateName, [](engine::GameObject& root) {
        root.rect().stretchToParent();
        auto* fade = root.addComponent<engine::FadeGroup>(0.0f);
        // A toast never takes the pointer from the screen below it.
        fade->blocksRaycasts = false;

        engine::GameObject* bar = root.addChild("Bar");
        bar->rect().anchorMin = bar->rect().anchorMax = {0.5f, 0.0f};
        bar->rect().position = {0.0f, 420.0f};
        bar->rect().setSize({880.0f, 150.0f});
        bar->addComponent<engine::Image>(engine::Color::hex(0x000000, 0.75f),
                                         engine::Shape::RoundedRect, 40.0f);

        engine::GameObject* label = bar->addChild("Text");
        label->rect().stretchToParent();
        label->rect().sizeDelta = {-60.0f, -20.0f};
        auto* text = label->addComponent<engine::Text>("", 48.0f, engine::Color::white());
        text->wrap = true;

        auto* toast = root.addComponent<Toast>();
        // OnShow skips a null pointer, so without this wiring the message would not appear.
        toast->canvasGroupImage = fade;
        toast->textToast = text;
    });
}

}  // namespace lumo
