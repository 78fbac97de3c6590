#pragma once
// Easing curves over progress x, normally in [0, 1]; no function clamps its input.
// c is the overshoot of the back curves (1.70158 wherever the game eases out back).

namespace Nocthar {

class EasingUtils {
public:
    static float EaseInQuad(float x) { return x * x; }
    static float EaseOutQuad(float x) { return 1 - (1 - x) * (1 - x); }
    static float EaseInQuart(float x) { return x * x * x * x; }
    static float EaseOutQuart(float x) {
        const float y = 1 - x;
        return 1 - y * y * y * y;
    }
    static float EaseIn6(float x) { return x * x * x * x * x * x; }
    static float EaseOut6(float x) {
        const float y = 1 - x;
        return 1 - y * y * y * y * y * y;
    }
    static float EaseInBack(float x, float c) { return (c + 1) * x * x * x - c * x * x; }
    static float EaseOutBack(float x, float c) {
        const float y = x - 1;
        return 1 + (c + 1) * y * y * y + c * y * y;
    }
    // 0 at both ends with its peak c at 0.5.
    static float Arc(float x, float c) { return c - 4 * c * (x - 0.5f) * (x - 0.5f); }
    // Four hops of falling height (a, 0.4a, 0.1a, 0.02a), each 0 at its ends.
    static float Bounce(float x, float a);
};

}  // namespace Nocthar
