/*
 * Builds the title screen: name, subtitle, four dots and a Play button, faded in together through
 * a FadeGroup on the root. A click stays on this screen; it updates the label, makes the button
 * bounce and plays a sound. The click handler and the fade run long after the build has returned,
 * so they hold on to scene objects and not to locals of the function.
 */
#include "app/lumo/TitleScene.h"

#include <fmt/format.h>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace lumo::app {

using namespace engine;

void buildTitleScene(Scene& scene) {
    GameObject& root = scene.root();
    GameObject* background = root.addChild("Background");
    background->rect().stretchToParent();
    background->addComponent<Image>(Color::hex(0x1B2838));

    GameObject* title = root.addChild("Title");
    title->rect().setSize({1000, 240});
    title->rect().position = {0, 420};
    title->addComponent<Text>("Lumo", 200.0f, Color::hex(0xFFD166))->bold = true;

    GameObject* subtitle = root.addChild("Subtitle");
    subtitle->rect().setSize({1000, 300});
    subtitle->rect().position = {0, 170};
    subtitle->addComponent<Text>("Join the dots · 连接圆点 · बिंदुओं को जोड़ें", 52.0f, Color::hex(0xE0E6F0))->wrap = true;

    // A few dots as a hint of the board to come.
    const Color dots[] = {Color::hex(0xE63946), Color::hex(0x2A9D8F), Color::hex(0xF4A261), Color::hex(0x457B9D)};
    for (int i = 0; i < 4; ++i) {
        GameObject* dot = root.addChild(fmt::format("Dot{}", i));
        dot->rect().setSize({90, 90});
        // The centres fall at -270, -90, 90 and 270, even about the middle; dots 90 wide leave
        // gaps of 90.
        dot->rect().position = {-270.0f + 180.0f * i, -60};
        dot->addComponent<Image>(dots[i], Shape::Circle)->blocksPointer = false;
    }

    GameObject* button = root.addChild("PlayButton");
    button->rect().setSize({560, 170});
    button->rect().position = {0, -380};
    button->addComponent<Image>(Color::hex(0x06D6A0), Shape::RoundedRect, 60.0f);
    GameObject* label = button->addChild("Label");
    label->rect().stretchToParent();
    auto* labelText = label->addComponent<Text>("Play", 80.0f, Color::hex(0x10302A));
    labelText->bold = true;
    auto* play = button->addComponent<Button>();
    play->onClick = [play, labelText, button] {
        labelText->text = fmt::format("Clicked {}", play->clickCount);
        Engine& engine = button->engine();
        // A quick second click can arrive during the bounce. Ending the old tween and resetting
        // the scale makes each bounce start from full size, and keeps two sequences from driving
        // the scale at once.
        engine.tweens().kill(*button, true);
        button->rect().scale = {1, 1};
        auto seq = engine.tweens().sequence(button);
        // The two steps run one after the other, up in 0.12 s and back in 0.2 s, so a bounce takes
        // 0.32 s.
        seq->append(engine.tweens().scale(*button, 1.12f, 0.12f));
        seq->append(engine.tweens().scale(*button, 1.0f, 0.2f));
        engine.audio().playSound("click");
    };

    // Fade the whole screen in.
    root.addComponent<FadeGroup>(0.0f);
    // The counter starts at the same 0 the group was created with, so the screen does not flash
    // before the fade. The group is looked up at each step, so a removed one is simply skipped.
    root.engine().tweens().counter(&root, 0.0f, 1.0f, 0.4f, [&root](float v) {
        if (auto* fade = root.getComponent<FadeGroup>()) fade->alpha = v;
    });
}

}  // namespace lumo::app
