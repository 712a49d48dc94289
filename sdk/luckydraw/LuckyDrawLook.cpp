/*
 * Builds the widgets shared by the lucky draw's windows on top of the general ui helpers. Texts
 * are created empty and filled later, either by a localization component bound to a key or by the
 * caller. Layered pieces add their backing shape first and return the front one, which is the part
 * callers go on to change.
 */
#include "sdk/luckydraw/LuckyDrawLook.h"

#include <fmt/format.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/Widgets.h"
#include "sdk/luckydraw/LumoAppLuckyDrawActivityLocalization.h"

namespace lumo::luckydraw {

engine::Text* AddKeyLabel(engine::GameObject& parent, const std::string& name,
                          const std::string& key, float fontSize, engine::Color color,
                          engine::Vec2 size, engine::Vec2 position, bool bold) {
    engine::Text* text = ui::AddLabel(parent, name, "", fontSize, color, size, position, bold);
    text->wrap = true;
    // The label itself stays empty here; the component added to the same object supplies the text
    // for the key.
    text->gameObject().addComponent<LumoAppLuckyDrawActivityLocalization>(key);
    return text;
}

engine::Text* AddText(engine::GameObject& parent, const std::string& name, float fontSize,
                      engine::Color color, engine::Vec2 size, engine::Vec2 position, bool bold) {
    return ui::AddLabel(parent, name, "", fontSize, color, size, position, bold);
}

engine::Button* AddKeyButton(engine::GameObject& parent, const std::string& name,
                             const std::string& key, engine::Vec2 size, engine::Vec2 position,
                             engine::Color fill, std::function<void()> onClick) {
    engine::Button* button =
        ui::AddButton(parent, name, "", size, position, fill, ui::fonts::kButton);
    if (engine::Text* label = ui::ButtonLabel(*button)) {
        label->color = kWhite;
        label->bold = true;
        // An empty key leaves the caption blank and unbound, so the caller can write it without a
        // localization component replacing it.
        if (!key.empty())
            label->gameObject().addComponent<LumoAppLuckyDrawActivityLocalization>(key);
    }
    button->onClick = std::move(onClick);
    return button;
}

engine::Button* AddCloseButton(engine::GameObject& panel, engine::Vec2 panelSize,
                               std::function<void()> onClick) {
    // Positions count from the panel's centre, so this is 70 units in from the right and top
    // edges: a 900 x 1200 panel gives (380, 530).
    const engine::Vec2 at{panelSize.x / 2 - 70.0f, panelSize.y / 2 - 70.0f};
    engine::Button* button = ui::AddCloseDisc(panel, "closeBtn", 104.0f, at, kPlum);
    button->onClick = std::move(onClick);
    return button;
}

engine::Image* AddCard(engine::GameObject& parent, const std::string& name, engine::Vec2 size,
                       engine::Vec2 position) {
    // The edge is added first so that the card covers its middle. Being 12 larger each way, it
    // shows as a 6 unit rim, and its radius of 48 is the card's 42 plus that rim, which keeps the
    // corners parallel.
    ui::AddBox(parent, name + "Edge", {size.x + 12, size.y + 12}, position, kCardEdge,
               engine::Shape::RoundedRect, 48.0f);
    return ui::AddBox(parent, name, size, position, kCard, engine::Shape::RoundedRect, 42.0f, true);
}

engine::Image* AddPrizeImage(engine::GameObject& parent, engine::Vec2 size, engine::Vec2 position) {
    // Added before the picture so it lies behind; a 200 x 200 picture gets a 220 x 220 glow.
    ui::AddBox(parent, "imagePrizeGlow", {size.x * 1.1f, size.y * 1.1f}, position,
               engine::Color{1.0f, 0.82f, 0.4f, 0.35f}, engine::Shape::Circle);
    engine::Image* image = ui::AddBox(parent, "imagePrize", size, position, kWhite);
    return image;
}

void SetPrizeSprite(engine::Image& image, int prizeId) {
    image.sprite = fmt::format("Prize{0}", prizeId);
}

}  // namespace lumo::luckydraw
