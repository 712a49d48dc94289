#pragma once
// The newbie withdrawal's entry in the header: opens the programme's window, hides itself when
// the programme's countdown ends, and plays a looping animation of its own chosen by country:
// "withdrawy" ("us", a hop), "withdraw2" ("in", a swing of the scale), "withdrawz" ("cn", a
// sway); no animation for any other country.

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace lumo {

class NewbieWithdrawEntry : public engine::Component {
  public:
    /// The picture that moves (track 0 of the entry's animation).
    engine::ObjectRef icon;

    /// The animation for `country` (lower case), empty when there is none.
    static std::string AnimationName(const std::string& country);
    /// The animation playing now (empty: none).
    const std::string& animation() const { return animation_; }

    /// Builds the entry "NewbieWithdrawEntry" in the header's row, with the programme's countdown
    /// on a pill under its picture (LumoHeaderController::Hooks::addNewbieEntry).
    static void AddHeaderEntry(engine::GameObject& row);

    void start() override;
    void update(float dt) override;
    void OnClick();

  private:
    std::string animation_;
    float time_ = 0.0f;
    engine::Vec2 rest_{0, 0};
};

}  // namespace lumo
