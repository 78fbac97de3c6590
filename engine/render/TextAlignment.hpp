#pragma once
// Where a text block sits in its box: vertical position, then horizontal.
#include "engine/core/Reflect.hpp"

namespace engine {

enum class TextAlignment { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

template <>
struct EnumNames<TextAlignment> {
    static constexpr bool defined = true;
    static std::vector<EnumEntry> Entries() {
        return {{0, "UpperLeft"}, {1, "UpperCenter"}, {2, "UpperRight"},  {3, "MiddleLeft"}, {4, "MiddleCenter"},
                {5, "MiddleRight"}, {6, "LowerLeft"}, {7, "LowerCenter"}, {8, "LowerRight"}};
    }
};

// 0 left or upper, 0.5 centre, 1 right or lower.
inline float HorizontalFactor(TextAlignment a) { return static_cast<int>(a) % 3 * 0.5f; }
inline float VerticalFactor(TextAlignment a) { return static_cast<int>(a) / 3 * 0.5f; }

}  // namespace engine
