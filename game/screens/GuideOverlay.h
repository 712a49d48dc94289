#pragma once
// What the guide level shows besides its finger: a one-line instruction, the finger stepping
// aside while the player draws (it comes back when they stop), and a gentle shake of the board
// with a short hint when a gesture is refused because it did not start on the shown dot.

#include <string>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SoleInstance.h"

namespace engine {
class FadeGroup;
class Text;
}  // namespace engine

namespace lumo {

class GuideOverlay : public engine::SoleInstance<GuideOverlay> {
  public:
    /// Builds the guide into `screen` (the game screen) over `board`: its instruction in place
    /// of the in-level buttons (the guide has none), and the finger that shows the way.
    static GuideOverlay* Build(engine::GameObject& screen, engine::GameObject& board);

    /// The English of the instruction (text 1066) and of the refused-start hint (text 1067).
    static constexpr const char* kInstruction = "Drag from the dot to its twin";
    static constexpr const char* kRefusedHint = "Start on the dot under the finger";
    /// How long the refused hint stays before the instruction returns, seconds.
    static constexpr float kRefusedSeconds = 1.6f;

    /// The guide finger (shown by the level flow in the guide level) and its fade.
    engine::ObjectRef finger;
    engine::Ref<engine::FadeGroup> fingerFade;
    /// The instruction line ("GuideText") and its text.
    engine::ObjectRef instruction;
    engine::Ref<engine::Text> instructionText;
    /// The board area that shakes.
    engine::ObjectRef board;

    void update(float dt) override;
    /// A refused gesture: the board shakes and the hint replaces the instruction for a while.
    void OnRefused();
    /// Whether the guide is running (its finger is out).
    bool IsGuideShown() const;
    /// The finger's opacity: 0 while the player draws.
    float FingerAlpha() const;

  private:
    float refusedLeft_ = 0.0f;
    bool shaking_ = false;
    engine::Vec2 boardHome_{};
};

}  // namespace lumo
