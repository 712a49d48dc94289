#pragma once
// The game's look in one place: its colours and font sizes, and helpers that build the common
// elements (boxes, labels, buttons) so every screen and popup looks alike.

#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectRef.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace lumo::ui {

/// Colours of the game.
namespace colors {
inline constexpr engine::Color kBackground = engine::Color::hex(0x0F1520);
inline constexpr engine::Color kBar = engine::Color::hex(0x161F2E);
inline constexpr engine::Color kCard = engine::Color::hex(0x1E2A3D);
inline constexpr engine::Color kCardHigh = engine::Color::hex(0x27364D);
inline constexpr engine::Color kPanel = engine::Color::hex(0x213047);
inline constexpr engine::Color kText = engine::Color::hex(0xF2F4F8);
inline constexpr engine::Color kMuted = engine::Color::hex(0x8D9BB3);
inline constexpr engine::Color kAccent = engine::Color::hex(0xFFD166);
inline constexpr engine::Color kGreen = engine::Color::hex(0x3EC46D);
inline constexpr engine::Color kBlue = engine::Color::hex(0x3A86FF);
inline constexpr engine::Color kButton = engine::Color::hex(0x2C3B54);
inline constexpr engine::Color kLocked = engine::Color::hex(0x3A4558);
inline constexpr engine::Color kBackdrop{0.0f, 0.0f, 0.0f, 0.65f};
}  // namespace colors

/// Font sizes, canvas units.
namespace fonts {
inline constexpr float kTitle = 76.0f;
inline constexpr float kHeader = 64.0f;
inline constexpr float kButton = 52.0f;
inline constexpr float kBody = 44.0f;
inline constexpr float kSmall = 36.0f;
}  // namespace fonts

/// A child `name` of `parent` of `size` at `position` (offset from the parent's centre).
engine::GameObject* AddObject(engine::GameObject& parent, const std::string& name,
                              engine::Vec2 size, engine::Vec2 position = {0, 0});
/// A child filled with `color` in `shape` (corner radius `radius` for rounded rectangles). The
/// box takes no pointer input unless `blocksPointer`.
engine::Image* AddBox(engine::GameObject& parent, const std::string& name, engine::Vec2 size,
                      engine::Vec2 position, engine::Color color,
                      engine::Shape shape = engine::Shape::Rect, float radius = 0.0f,
                      bool blocksPointer = false);
/// A child showing sprite `sprite` (drawn as it is unless `tint` says otherwise) that takes no
/// pointer input.
engine::Image* AddPicture(engine::GameObject& parent, const std::string& name,
                          const std::string& sprite, engine::Vec2 size,
                          engine::Vec2 position = {0, 0},
                          engine::Color tint = engine::Color::white());
/// A child text.
engine::Text* AddLabel(engine::GameObject& parent, const std::string& name, const std::string& text,
                       float fontSize, engine::Color color, engine::Vec2 size,
                       engine::Vec2 position = {0, 0}, bool bold = false);
/// A child text showing numbered text `number` of the tables (see Texts), redrawn when the
/// language changes. Write the number as TextNumber(N) at the call, so the content test finds it.
engine::Text* AddTableText(engine::GameObject& parent, const std::string& name, int number,
                           float fontSize, engine::Color color, engine::Vec2 size,
                           engine::Vec2 position = {0, 0}, bool bold = false);
/// A rounded button `name` with a centred caption (child "Label") that looks dimmed while not
/// interactable. Give it its action with SetOnClick.
engine::Button* AddButton(engine::GameObject& parent, const std::string& name,
                          const std::string& label, engine::Vec2 size, engine::Vec2 position,
                          engine::Color fill = colors::kButton, float fontSize = fonts::kButton);
/// A square button `name` showing the shared "Close" art (white), with AddButton's pressed look
/// and an empty caption.
engine::Button* AddCloseButton(engine::GameObject& parent, const std::string& name, float size,
                               engine::Vec2 position);
/// A plain disc `name` of `tint` showing the shared "Close" art, clickable, without a pressed look
/// (the close corner of the reward popups).
engine::Button* AddCloseDisc(engine::GameObject& parent, const std::string& name, float size,
                             engine::Vec2 position, engine::Color tint = engine::Color::white());
/// Makes `action` the button's click, preceded by the click sound.
void SetOnClick(engine::Button& button, std::function<void()> action);
/// Makes a click on `button` (with the click sound) call `method` of `target`, and do nothing
/// once `target` has been destroyed: the button may outlive the component it drives.
template <class T, class Method>
void OnClick(engine::Button& button, T& target, Method method) {
    SetOnClick(button, [ref = engine::Ref<T>(&target), method] {
        if (T* alive = ref.get()) (alive->*method)();
    });
}
/// The caption of a button made by AddButton, or null.
engine::Text* ButtonLabel(engine::Button& button);

/// Dims its object's picture while the button on the same object is not interactable.
class ButtonLook : public engine::Component {
  public:
    void update(float dt) override;

  private:
    bool dimmed_ = false;
};

}  // namespace lumo::ui
