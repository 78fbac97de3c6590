#pragma once
// Render mode "Wipe": a dying monster vanishes from the top down. "_Wipe" in [0, 1]
// is the share of the sprite already gone; at 1 nothing is drawn.
#include "engine/render/MaterialEffect.hpp"

namespace Nocthar {

class DeathWipeEffect : public engine::MaterialEffect {
public:
    static constexpr const char* MODE = "Wipe";
    bool Shape(const engine::Material& material, engine::DrawStyle& style) const override;
};

}  // namespace Nocthar
