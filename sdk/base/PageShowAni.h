#pragma once
// Fades its page (the parent object's fade group) in over twelve frames whatever the frame rate.

#include "engine/scene/Component.h"
#include "engine/scene/ObjectRef.h"

namespace engine {
class FadeGroup;
}

namespace lumo {

class PageShowAni : public engine::Component {
  public:
    /// Opacity added per frame.
    static constexpr float kStep = 0.083333336f;

    /// The fade group of the parent object; null when it has none (the page shows at once).
    engine::Ref<engine::FadeGroup> canvas;

    /// Starts the fade-in: takes the parent's fade group and sets its opacity to 0.
    void OnShow();
    void update(float deltaTime) override;
};

}  // namespace lumo
