/*
 * Registers one effect during static initialisation; its Shape crops the sprite by the clamped
 * wipe share and returns false from 1 up, so 1.2 counts as fully gone.
 */
#include "game/battle/DeathWipeEffect.hpp"

#include <algorithm>
#include <memory>

#include "engine/render/Material.hpp"
#include "engine/render/MaterialModes.hpp"

namespace Nocthar {
namespace {
const bool registered = engine::MaterialModes::Register(DeathWipeEffect::MODE, std::make_unique<DeathWipeEffect>());
}  // namespace

bool DeathWipeEffect::Shape(const engine::Material& material, engine::DrawStyle& style) const {
    style.cropTop = std::clamp(material.GetFloat("_Wipe"), 0.0f, 1.0f);
    return style.cropTop < 1;
}

}  // namespace Nocthar
