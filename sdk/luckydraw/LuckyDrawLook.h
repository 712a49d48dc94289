#pragma once
// The lucky draw's look, shared by its windows: festive colours, the prize card, buttons bound
// to a handler and named after it, and the localized labels.

#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace lumo::luckydraw {

inline constexpr engine::Color kNight = engine::Color::hex(0x2A0F4F);
inline constexpr engine::Color kPlum = engine::Color::hex(0x4B1673);
inline constexpr engine::Color kCard = engine::Color::hex(0xFFF7EA);
inline constexpr engine::Color kCardEdge = engine::Color::hex(0xFFC933);
inline constexpr engine::Color kInk = engine::Color::hex(0x3B2352);
inline constexpr engine::Color kInkMuted = engine::Color::hex(0x8C7A9E);
inline constexpr engine::Color kGold = engine::Color::hex(0xFFD166);
inline constexpr engine::Color kRed = engine::Color::hex(0xF0473C);
inline constexpr engine::Color kWhite = engine::Color::hex(0xFFFFFF);
inline constexpr engine::Color kStrip{1.0f, 1.0f, 1.0f, 0.14f};

/// A label showing the activity's text of `key` once it starts
/// (LumoAppLuckyDrawActivityLocalization).
engine::Text* AddKeyLabel(engine::GameObject& parent, const std::string& name,
                          const std::string& key, float fontSize, engine::Color color,
                          engine::Vec2 size, engine::Vec2 position, bool bold = false);
/// A text to be filled by code.
engine::Text* AddText(engine::GameObject& parent, const std::string& name, float fontSize,
                      engine::Color color, engine::Vec2 size, engine::Vec2 position,
                      bool bold = false);
/// A rounded button named `name` whose caption is the text of `key`; `onClick` is its handler
/// (handlers play the click themselves).
engine::Button* AddKeyButton(engine::GameObject& parent, const std::string& name,
                             const std::string& key, engine::Vec2 size, engine::Vec2 position,
                             engine::Color fill, std::function<void()> onClick);
/// The round close button "closeBtn" in the top-right corner of a panel of `panelSize`.
engine::Button* AddCloseButton(engine::GameObject& panel, engine::Vec2 panelSize,
                               std::function<void()> onClick);
/// A white card with a golden edge.
engine::Image* AddCard(engine::GameObject& parent, const std::string& name, engine::Vec2 size,
                       engine::Vec2 position);
/// A square prize picture (sprite "Prize<id>") on a soft glow.
engine::Image* AddPrizeImage(engine::GameObject& parent, engine::Vec2 size, engine::Vec2 position);
/// Sets the prize picture of `image` to the prize with id `prizeId`.
void SetPrizeSprite(engine::Image& image, int prizeId);

}  // namespace lumo::luckydraw
