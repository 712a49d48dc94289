#pragma once
// A cash picture that follows the country: when it starts, its image shows "IconCash_" followed by
// the country of LumoAppEnvironment ("IconCash_in"), one vector picture per country under
// assets/art/.

#include <string>

#include "engine/scene/Component.h"

namespace lumo {

class IconCash : public engine::Component {
  public:
    /// The picture's name prefix; the country follows it.
    static inline const std::string kPrefix = "IconCash_";

    /// The picture for `country`.
    static std::string SpriteFor(const std::string& country) { return kPrefix + country; }

    void start() override;
};

}  // namespace lumo
