/*
 * Writes one of two optional font names, chosen by the overseas flag, into the text element of its
 * own object.
 */
#include "sdk/common/LumoFontsController.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "sdk/base/LumoAppEnvironment.h"

namespace lumo {

void LumoFontsController::start() {
    engine::Text* text = gameObject().getComponent<engine::Text>();
    if (!text) return;
    const std::optional<std::string>& font =
        LumoAppEnvironment::isOversea ? fontOverea : fontDomestic;
    if (font) text->font = *font;
}

}  // namespace lumo
