#include "game/ui/Widgets.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/FadeGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/LocalizedText.h"
#include "game/ui/SoundManager.h"
#include "game/ui/SoundNames.h"

namespace lumo::ui {

engine::GameObject* AddObject(engine::GameObject& parent, const std::string& name,
                              engine::Vec2 size, engine::Vec2 position) {
    engine::GameObject* object = parent.addChild(name);
    object->rect().setSize(size);
    object->rect().position = position;
    return object;
}

engine::Image* AddBox(engine::GameObject& parent, const std::string& name, engine::Vec2 size,
                      engine::Vec2 position, engine::Color color, engine::Shape shape, float radius,
                      bool blocksPointer) {
    engine::GameObject* object = AddObject(parent, name, size, position);
    auto* image = object->addComponent<engine::Image>(color, shape, radius);
    image->blocksPointer = blocksPointer;
    return image;
}

engine::Image* AddPicture(engine::GameObject& parent, const std::string& name,
                          const std::string& sprite, engine::Vec2 size, engine::Vec2 position,
                          engine::Color tint) {
    engine::Image* image = AddBox(parent, name, size, position, tint);
    image->sprite = sprite;
    return image;
}

engine::Text* AddLabel(engine::GameObject& parent, const std::string& name, const std::string& text,
                       float fontSize, engine::Color color, engine::Vec2 size,
                       engine::Vec2 position, bool bold) {
    engine::GameObject* object = AddObject(parent, name, size, position);
    auto* label = object->addComponent<engine::Text>(text, fontSize, color);
    label->bold = bold;
    return label;
}

engine::Text* AddTableText(engine::GameObject& parent, const std::string& name, int number,
                           float fontSize, engine::Color color, engine::Vec2 size,
                           engine::Vec2 position, bool bold) {
    return Localize(number, AddLabel(parent, name, "", fontSize, color, size, position, bold));
}

engine::Button* AddButton(engine::GameObject& parent, const std::string& name,
                          const std::string& label, engine::Vec2 size, engine::Vec2 position,
                          engine::Color fill, float fontSize) {
    engine::GameObject* object = AddObject(parent, name, size, position);
    // The corner radius follows the shorter side: a 300 by 100 button gets 100 * 0.3 = 30.
    object->addComponent<engine::Image>(fill, engine::Shape::RoundedRect,
                                        std::min(size.x, size.y) * 0.3f);
    auto* button = object->addComponent<engine::Button>();
    object->addComponent<ButtonLook>();
    // ButtonLabel finds the caption by this child name, so the two must change together.
    engine::GameObject* caption = object->addChild("Label");
    caption->rect().stretchToParent();
    auto* text = caption->addComponent<engine::Text>(label, fontSize, colors::kText);
    text->bold = true;
    return button;
}

engine::Button* AddCloseButton(engine::GameObject& parent, const std::string& name, float size,
                               engine::Vec2 position) {
    engine::Button* button = AddButton(parent, name, "", {size, size}, position);
    // Reuses the image AddButton made, replacing its default fill colour and giving it the sprite.
    if (auto* image = button->gameObject().getComponent<engine::Image>()) {
        image->color = engine::Color::white();
        image->sprite = "Close";
    }
    return button;
}

engine::Button* AddCloseDisc(engine::GameObject& parent, const std::string& name, float size,
                             engine::Vec2 position, engine::Color tint) {
    engine::Image* disc = AddBox(parent, name, {size, size}, position, tint, engine::Shape::Circle);
    disc->sprite = "Close";
    // No ButtonLook and no "Label" child are added here, so the disc does not dim and ButtonLabel
    // returns null for it.
    return disc->gameObject().addComponent<engine::Button>();
}

void SetOnClick(engine::Button& button, std::function<void()> action) {
    // The sound manager is looked up at click time, so a button may be wired before one exists;
    // without one the click is silent. The action is called unchecked and must not be empty.
    button.onClick = [action = std::move(action)] {
        if (SoundManager* sounds = SoundManager::instance) sounds->Play(sounds::kButton);
        action();
    };
}

engine::Text* ButtonLabel(engine::Button& button) {
    engine::GameObject* caption = button.gameObject().findChild("Label");
    return caption ? caption->getComponent<engine::Text>() : nullptr;
}

void ButtonLook::update(float) {
    auto* button = gameObject().getComponent<engine::Button>();
    if (!button) return;
    const bool dim = !button->interactable;
    // Acts only on a change, so alpha is not rewritten every frame. As dimmed_ starts false, a
    // button that stays interactable never gets a FadeGroup from here.
    if (dim == dimmed_) return;
    dimmed_ = dim;
    auto* fade = gameObject().getComponent<engine::FadeGroup>();
    if (!fade) {
        fade = gameObject().addComponent<engine::FadeGroup>();
        // Set only on a group created here; one already on the object keeps its own setting.
        fade->blocksRaycasts = true;
    }
    fade->alpha = dim ? 0.35f : 1.0f;
}

}  // namespace lumo::ui
