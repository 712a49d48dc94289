#pragma once
// Gives its object's image the picture of the user's region, once, when it starts.

#include <string>

#include "engine/scene/Component.h"

namespace lumo {

class ImageSkinController : public engine::Component {
  public:
    /// Sprite names of the pictures for China, the United States and India.
    std::string cn;
    std::string us;
    std::string ind;

    /// The image shows `cn`, `us` or `ind` for "cn", "us" or "in"; any other country leaves it.
    void start() override;
};

}  // namespace lumo
