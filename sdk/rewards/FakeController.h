#pragma once
// Shows or hides its object once, when it starts, by its FakeType: cash entries vanish in fake
// mode, the lucky slot on iOS, the lucky draw also when its remote switch is off. A remote value
// that arrives later does not change it.

#include "engine/scene/Component.h"
#include "sdk/rewards/FakeType.h"

namespace lumo {

class FakeController : public engine::Component {
  public:
    FakeType fakeType = FakeType::None;

    FakeController() = default;
    explicit FakeController(FakeType type) : fakeType(type) {}

    /// Whether an entry of `type` is shown now.
    static bool Visible(FakeType type);

    void start() override;
};

}  // namespace lumo
