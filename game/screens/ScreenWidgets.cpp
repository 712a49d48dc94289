#include "game/screens/ScreenWidgets.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/Popup.h"
#include "game/ui/Widgets.h"

namespace lumo {

void AddTipBack(engine::GameObject& tip) {
    ui::AddBox(tip, "Back", {860, 84}, {0, 0}, ui::colors::kCardHigh, engine::Shape::RoundedRect,
               42.0f);
}

engine::Text* AlignLeft(engine::Text* text) {
    text->align = engine::TextAlign::Left;
    return text;
}

engine::Image* AddIcon(engine::Button& button, const std::string& sprite, float size, float x,
                       float labelX, float labelSize) {
    engine::Image* icon =
        ui::AddBox(button.gameObject(), "Icon", {size, size}, {x, 0}, ui::colors::kText);
    icon->sprite = sprite;
    if (engine::Text* label = ui::ButtonLabel(button)) {
        label->gameObject().rect().position.x = labelX;
        if (labelSize > 0.0f) label->fontSize = labelSize;
    }
    return icon;
}

engine::Image* AddLock(engine::GameObject& parent, const std::string& name, float size,
                       engine::Vec2 position, engine::Color color) {
    engine::Image* body = ui::AddBox(parent, name, {size, size * 0.78f}, position, color,
                                     engine::Shape::RoundedRect, size * 0.14f);
    ui::AddBox(body->gameObject(), "Shackle", {size * 0.66f, size * 0.7f}, {0, size * 0.42f}, color,
               engine::Shape::Ring, size * 0.13f);
    return body;
}

void AnchorEdge(engine::GameObject& object, bool top, float height) {
    auto& r = object.rect();
    r.anchorMin = {0.0f, top ? 1.0f : 0.0f};
    r.anchorMax = {1.0f, top ? 1.0f : 0.0f};
    r.pivot = {0.5f, top ? 1.0f : 0.5f};
    r.sizeDelta = {0.0f, height};
    r.position = {0.0f, 0.0f};
}

void HangFromTop(engine::GameObject& object) {
    auto& r = object.rect();
    r.anchorMin = {0.5f, 1.0f};
    r.anchorMax = {0.5f, 1.0f};
    r.pivot = {0.5f, 1.0f};
}

engine::GameObject* AddProgressBar(engine::GameObject& parent, engine::Vec2 size,
                                   engine::Vec2 position) {
    const float radius = size.y / 2.0f;
    engine::GameObject& back = ui::AddBox(parent, "Bar", size, position, ui::colors::kCardHigh,
                                          engine::Shape::RoundedRect, radius)
                                   ->gameObject();
    engine::GameObject& fill = ui::AddBox(back, "Fill", {0, size.y}, {0, 0}, ui::colors::kGreen,
                                          engine::Shape::RoundedRect, radius)
                                   ->gameObject();
    fill.rect().anchorMin = {0.0f, 0.5f};
    fill.rect().anchorMax = {0.0f, 0.5f};
    fill.rect().pivot = {0.0f, 0.5f};
    return &fill;
}

engine::GameObject& AddPopupFrame(engine::GameObject& parent, const std::string& name,
                                  engine::Vec2 panelSize) {
    engine::GameObject* popup = parent.addChild(name);
    popup->rect().stretchToParent();
    engine::GameObject* backdrop = popup->addChild("Backdrop");
    backdrop->rect().stretchToParent();
    // The dimmer covers the whole window, the bands beside the canvas too.
    backdrop->addComponent<engine::Image>(ui::colors::kBackdrop)->fillsOutput = true;
    return ui::AddBox(*popup, "Panel", panelSize, {0, 0}, ui::colors::kPanel,
                      engine::Shape::RoundedRect, 48.0f, true)
        ->gameObject();
}

Popup& MakeScreenPopup(engine::GameObject& panel) {
    engine::GameObject& object = *panel.parent();
    auto* popup = object.addComponent<Popup>(object.name());
    popup->panel = &panel;
    popup->animationSeconds = 0.18f;
    popup->fromScale = 0.85f;
    popup->fadesOut = false;
    popup->closesOnScreenSwitch = true;
    return *popup;
}

}  // namespace lumo
