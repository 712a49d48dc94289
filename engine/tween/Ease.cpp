/*
 * Maps progress to eased progress with short polynomials, clamping the input first so that callers
 * may pass values outside 0..1.
 */
#include "engine/tween/Ease.h"

#include <algorithm>

namespace engine {

float evaluateEase(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    constexpr float c1 = 1.70158f;
    constexpr float c3 = c1 + 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InQuad:
            return t * t;
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : 1.0f - (-2.0f * t + 2.0f) * (-2.0f * t + 2.0f) / 2.0f;
        case Ease::OutCubic: {
            const float u = 1.0f - t;
            return 1.0f - u * u * u;
        }
        case Ease::InCubic:
            return t * t * t;
        // Overshoots before settling: at t = 0.5, u is -0.5 and the result is about 1.088.
        case Ease::OutBack: {
            const float u = t - 1.0f;
            return 1.0f + c3 * u * u * u + c1 * u * u;
        }
        case Ease::InBack:
            // Dips below zero first: about -0.088 at t = 0.5.
            return c3 * t * t * t - c1 * t * t;
    }
    return t;
}

}  // namespace engine
