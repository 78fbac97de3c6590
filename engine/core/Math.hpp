/*
 * Provides small value types for vector and colour arithmetic, plus float helpers for clamping,
 * blending and wrapping. Vector2 and Vector3 compare with a tolerance, while Vector4, Vector2Int
 * and Color compare member by member and exactly. A Vector2 converts to a Vector3 without a cast,
 * and XY goes back by dropping z.
 */
#pragma once
// Small vector and colour types with the game's numeric conventions: a vector is
// normalised only when longer than 1e-5, and two vectors are equal when the squared
// length of their difference is below 1e-10.
#include <cmath>
#include <cstdint>

namespace engine {

constexpr float PI = 3.14159265358979323846f;
// Multiply degrees by this to get radians, as std::sin and its kin expect: 180 becomes PI.
constexpr float DEG2RAD = PI / 180.0f;
constexpr float RAD2DEG = 180.0f / PI;
// Compared with a plain length, whereas ZERO_SQR_EPSILON is compared with a squared one. Both
// stand for the same distance, since 1e-5 squared is 1e-10.
constexpr float NORMALIZE_EPSILON = 1e-5f;
constexpr float ZERO_SQR_EPSILON = 1e-10f;

struct Vector2 {
    float x = 0, y = 0;
    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    // The divisor is not checked, so callers must rule out zero themselves.
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    Vector2& operator/=(float s) { x /= s; y /= s; return *this; }

    // Enough for comparing lengths and cheaper than Magnitude, as it needs no square root. Compare
    // it with a squared limit: for (3, 4) it is 25, not 5.
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // (3, 4) has length 5 and gives (0.6, 0.8). A vector of length 1e-5 or less gives zero instead
    // of a division by almost nothing, so the result is not always of length 1.
    Vector2 Normalized() const {
        const float m = Magnitude();
        return m > NORMALIZE_EPSILON ? Vector2{x / m, y / m} : Vector2{};
    }
    bool IsZero() const { return SqrMagnitude() < ZERO_SQR_EPSILON; }
    // Closeness does not carry over: x values of 0, 8e-6 and 1.6e-5 are equal pair by neighbouring
    // pair, but the first and last differ. This makes it unfit for hash keys or for finding exact
    // changes.
    bool operator==(Vector2 o) const { return (*this - o).SqrMagnitude() < ZERO_SQR_EPSILON; }
    bool operator!=(Vector2 o) const { return !(*this == o); }

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    static constexpr Vector2 Zero() { return {0, 0}; }
    static constexpr Vector2 One() { return {1, 1}; }
    static constexpr Vector2 Up() { return {0, 1}; }
    static constexpr Vector2 Down() { return {0, -1}; }
    static constexpr Vector2 Left() { return {-1, 0}; }
    static constexpr Vector2 Right() { return {1, 0}; }
    // Signed degrees counter-clockwise from +x in [-180, 180]; 0 for a zero vector.
    static float SignedAngleFromRight(Vector2 v) {
        // The test also catches negative zeros, for which atan2 could return 180 degrees. It has
        // no tolerance, so a tiny vector still gets its angle; (0, -1) gives -90.
        if (v.x == 0 && v.y == 0) return 0;
        return std::atan2(v.y, v.x) * RAD2DEG;
    }
};
// Lets the scalar stand on the left, which a member operator cannot do.
inline constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
    float x = 0, y = 0, z = 0;
    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Not explicit on purpose of use: a Vector2 can be passed wherever a Vector3 is expected, with
    // z as 0.
    constexpr Vector3(Vector2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}

    constexpr Vector2 XY() const { return {x, y}; }
    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }

    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    float Magnitude() const { return std::sqrt(SqrMagnitude()); }
    // The length includes z, so normalising a vector with a depth also shrinks its x and y.
    Vector3 Normalized() const {
        const float m = Magnitude();
        return m > NORMALIZE_EPSILON ? Vector3{x / m, y / m, z / m} : Vector3{};
    }
    bool operator==(Vector3 o) const { return (*this - o).SqrMagnitude() < ZERO_SQR_EPSILON; }
    bool operator!=(Vector3 o) const { return !(*this == o); }
    // Multiplies component by component: (1, 2, 3) and (2, 2, 0) give (2, 4, 0).
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
};
inline constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vector4() = default;
    constexpr Vector4(float x_, float y_, float z_ = 0, float w_ = 0) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Vector4&) const = default;
};

struct Vector2Int {
    int x = 0, y = 0;
    constexpr Vector2Int() = default;
    constexpr Vector2Int(int x_, int y_) : x(x_), y(y_) {}
    constexpr bool operator==(const Vector2Int&) const = default;
};

struct Color {
    // The default is opaque white, unlike the vectors, which start at zero. Values are stored as
    // given, without clamping to 0 to 1.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

namespace Mathf {
// NaN fails both comparisons and so comes back unchanged.
inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
// Expects lo to be no greater than hi; the lower bound is tested first.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
// Clamping t stops the blend at its ends: from 10 to 20, a t of 1.5 gives 20, where LerpUnclamped
// goes on to 25.
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// The remainder of value by period, kept in [0, period]: repeating timers wrap by it.
inline float Repeat(float value, float period) {
    // Rounding down, not towards zero, makes negative values wrap upwards: with period 3, 7 gives
    // 1 and -1 gives 2. The clamp removes small rounding overshoots. The period must be above
    // zero.
    return Clamp(value - std::floor(value / period) * period, 0.0f, period);
}
}  // namespace Mathf

}  // namespace engine
