#pragma once
// Render mode "WhiteFlash": a hit monster shows for a moment as a plain white
// silhouette of its sprite, keeping the sprite's alpha and the renderer's opacity.
#include "engine/render/MaterialEffect.hpp"

namespace Nocthar {

class WhiteFlashEffect : public engine::MaterialEffect {
public:
    static constexpr const char* MODE = "WhiteFlash";
    bool Shape(const engine::Material& material, engine::DrawStyle& style) const override;
};

}  // namespace Nocthar
