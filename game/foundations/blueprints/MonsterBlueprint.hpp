#pragma once
// The stats of one monster; the base of the kind blueprints. Designers create only
// the kinds.
#include <string>
#include <vector>

#include "engine/core/Asset.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/render/Sprite.hpp"
#include "game/foundations/containers/LootTable.hpp"
#include "game/foundations/items/CoinType.hpp"
#include "game/foundations/items/GemType.hpp"

namespace Nocthar {

class MonsterBlueprint : public engine::Asset {
public:
    // Every spawn draws its speed within SPEED_SPREAD of movespeed, and the drag is
    // acceleration / speed squared: the lowest draw must stay clear of 0.
    static constexpr float SPEED_SPREAD = 0.1f;

    void Reflect(engine::Reflector& r) override;
    void Validate(engine::AssetLoadContext& ctx) override;

    // Stats
    std::string name;
    float hp = 0;
    float atk = 0;
    float recovery = 0;
    float armor = 0;
    float atkspeed = 0;
    float movespeed = 0;
    float acceleration = 0;
    // Drops
    LootTable<GemType> gemLootTable;
    LootTable<CoinType> coinLootTable;
    // Animation
    std::vector<engine::Sprite*> walkSpriteSequence;
    float walkFrameTime = 0;
};

}  // namespace Nocthar
