#pragma once
// A text element drawn inside its object's rectangle.

#include <string>

#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"

namespace engine {

class Text final : public Component {
  public:
    Text() = default;
    explicit Text(std::string text, float fontSize = 48.0f, Color color = Color::white())
        : text(std::move(text)), fontSize(fontSize), color(color) {}

    std::string text;
    float fontSize = 48.0f;  ///< canvas units
    Color color = Color::white();
    TextAlign align = TextAlign::Center;
    bool bold = false;
    bool wrap = false;  ///< wrap to the rectangle's width
    /// Font family for Latin text (see TextStyle::font); empty uses the default.
    std::string font;
    bool blocksPointer = false;

    void draw(DrawContext& context) override;
    bool raycastTarget() const override { return blocksPointer; }
    bool takesUpdates() const override { return false; }
};

}  // namespace engine
