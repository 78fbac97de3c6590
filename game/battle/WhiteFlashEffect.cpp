/*
 * Registers the effect under its mode name during static initialization; Shape then turns a draw's
 * style into a silhouette.
 */
#include "game/battle/WhiteFlashEffect.hpp"

#include <memory>

#include "engine/render/MaterialModes.hpp"

namespace Nocthar {
namespace {
const bool registered = engine::MaterialModes::Register(WhiteFlashEffect::MODE, std::make_unique<WhiteFlashEffect>());
}  // namespace

bool WhiteFlashEffect::Shape(const engine::Material&, engine::DrawStyle& style) const {
    style.silhouette = true;
    return true;
}

}  // namespace Nocthar
