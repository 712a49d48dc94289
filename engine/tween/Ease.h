#pragma once
// Easing curves: progress 0..1 in, eased progress out (overshoot for the "back" eases).

namespace engine {

enum class Ease { Linear, OutQuad, InQuad, InOutQuad, OutCubic, InCubic, OutBack, InBack };

/// The default ease of every tween.
constexpr Ease kDefaultEase = Ease::OutQuad;

/// Eased value of `t` (clamped to 0..1).
float evaluateEase(Ease ease, float t);

}  // namespace engine
