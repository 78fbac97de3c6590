#pragma once
// A set of physics layers: bit n is layer n. Content writes it as a number or as a
// list of layer names.
#include <cstdint>
#include <string>

#include "engine/core/Reflect.hpp"
#include "engine/core/Template.hpp"

namespace engine {

struct LayerMask {
    uint32_t value = 0;

    constexpr LayerMask() = default;
    constexpr explicit LayerMask(uint32_t v) : value(v) {}
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }
    static constexpr LayerMask Of(int layer) { return LayerMask(layer >= 0 && layer < 32 ? 1u << layer : 0u); }
    static constexpr LayerMask All() { return LayerMask(0xFFFFFFFFu); }
    constexpr bool operator==(const LayerMask&) const = default;
};

template <>
struct ReflectTraits<LayerMask> {
    static void Visit(Reflector& r, const char* name, LayerMask& m);
};

}  // namespace engine
