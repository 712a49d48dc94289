#pragma once
// Gives its object's text element the font of the deployment, once, when it starts.

#include <optional>
#include <string>

#include "engine/scene/Component.h"

namespace lumo {

class LumoFontsController : public engine::Component {
  public:
    /// Font families (fontconfig names) for the overseas and the domestic deployment; either may
    /// be absent, and then the text keeps its font.
    std::optional<std::string> fontOverea;
    std::optional<std::string> fontDomestic;

    void start() override;
};

}  // namespace lumo
