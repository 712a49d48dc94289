#pragma once
// Shows the scene object of the user's region and hides the others, once, when it starts.

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace lumo {

class LumoRegionController : public engine::Component {
  public:
    /// The objects of China, the United States and India; `us` and `ind` may be one object.
    engine::ObjectRef cn;
    engine::ObjectRef us;
    engine::ObjectRef ind;
    /// In fake mode leave every object as the scene made it.
    bool effectByFake = true;

    /// `cn` shown exactly for "cn"; `us` for "us" and `ind` for "in" (one shared object for
    /// either of them).
    void start() override;
};

}  // namespace lumo
