/*
 * Makes each hop a parabola around its own middle, scaled to reach 0 at the hop's ends.
 */
#include "game/foundations/helpers/EasingUtils.hpp"

namespace Nocthar {

float EasingUtils::Bounce(float x, float a) {
    if (x < 0.5f) {
        const float d = x - 0.25f;
        return a - 16 * a * d * d;
    }
    if (x < 0.75f) {
        const float b = 0.4f * a, d = x - 0.625f;
        // Half-width 0.125: 64 * 0.125 * 0.125 = 1, leaving b - b = 0.
        return b - 64 * b * d * d;
    }
    if (x < 0.875f) {
        const float b = 0.1f * a, d = x - 0.8125f;
        return b - 256 * b * d * d;
    }
    const float b = 0.02f * a, d = x - 0.9375f;
    return b - 256 * b * d * d;
}

}  // namespace Nocthar
