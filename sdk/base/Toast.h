#pragma once
// The toast window: a short message that fades in, stays and fades out (2.2 s in all). It is a
// notice of the framework's popup layer (game/ui/PopupLayer.h): it lies above every popup and
// window, outlives the scene, and never takes the pointer.

#include <string>

#include "engine/scene/Scene.h"
#include "engine/scene/SoleInstance.h"

namespace engine {
class FadeGroup;
class Text;
}  // namespace engine

namespace lumo {

class Toast : public engine::SoleInstance<Toast> {
  public:
    /// The name of the window template the toast is made from.
    static inline const std::string kTemplateName = "Toast";
    static constexpr float kFadeSeconds = 0.35f;
    static constexpr float kStaySeconds = 1.5f;

    /// The fade group of the window (opacity 0 to 1).
    engine::FadeGroup* canvasGroupImage = nullptr;
    /// The text showing the message.
    engine::Text* textToast = nullptr;

    /// Hides its window.
    void awake() override;

    /// Shows `content`, then fades in, stays and fades out and hides. A call while a toast is
    /// on screen replaces it: its text and its whole sequence start again.
    void OnShow(const std::string& content);

    /// Adds the template "Toast" (a dark rounded bar with a text near the bottom of the screen).
    static void RegisterTemplate(engine::TemplateRegistry& templates);
};

}  // namespace lumo
