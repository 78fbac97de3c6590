#pragma once
// The look of coins: one sprite per coin kind.
#include "engine/core/Asset.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/render/Sprite.hpp"
#include "game/foundations/containers/EnumDataContainer.hpp"
#include "game/foundations/items/CoinType.hpp"

namespace Nocthar {

class CoinBlueprint : public engine::Asset {
public:
    void Reflect(engine::Reflector& r) override;
    // Readers index the sprites by every coin kind: one entry each is required.
    void Validate(engine::AssetLoadContext& ctx) override;

    EnumDataContainer<CoinType, engine::Sprite*> coinSprites;
};

}  // namespace Nocthar
