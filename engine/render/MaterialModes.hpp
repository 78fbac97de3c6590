#pragma once
// The render modes materials may name: "Normal" always, and the modes registered here
// (from static initialisers, before content loads). A mode cannot be unregistered,
// so an effect lives as long as the process.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/MaterialEffect.hpp"

namespace engine {

class MaterialModes {
public:
    static constexpr std::string_view NORMAL = "Normal";

    // Registers (or replaces) a mode; returns true, for static registration.
    static bool Register(std::string name, std::unique_ptr<MaterialEffect> effect);
    static bool IsKnown(std::string_view name);
    // The effect of a mode; none for "Normal" or an unknown name.
    static const MaterialEffect* Find(std::string_view name);
    // Changes with every registration, so that materials know to look again.
    static uint64_t Generation();
};

}  // namespace engine
