#pragma once
// Small user-interface animations shared by the screens.

#include <string>

#include "engine/ui/Text.h"

namespace lumo::ui {

/// Length of a text swap: a fade out and a fade in, half each.
inline constexpr float kTextSwapSeconds = 0.5f;

/// Replaces the text of `text`: at once when `animate` is false, else by fading it out over
/// half of `seconds`, replacing it and fading it back in (both fades easing out). A swap that
/// starts while another runs takes over from it.
void SwapText(engine::Text& text, const std::string& newText, bool animate,
              float seconds = kTextSwapSeconds);

}  // namespace lumo::ui
