#pragma once
// The look of experience gems: a sprite and a tint per gem kind.
#include "engine/core/Asset.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/render/Sprite.hpp"
#include "game/foundations/containers/EnumDataContainer.hpp"
#include "game/foundations/items/GemType.hpp"

namespace Nocthar {

class ExpGemBlueprint : public engine::Asset {
public:
    void Reflect(engine::Reflector& r) override;
    // Readers index both arrays by every gem kind: one entry each is required.
    void Validate(engine::AssetLoadContext& ctx) override;

    EnumDataContainer<GemType, engine::Sprite*, engine::Color> gemSpritesAndColors;
};

}  // namespace Nocthar
