#pragma once
// One kind of treasure chest: its three looks and its loot. A loot entry's coinType
// names the coin kind when the dropped object is a coin.
#include "engine/core/Asset.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Template.hpp"
#include "engine/render/Sprite.hpp"
#include "game/foundations/containers/LootTable.hpp"

namespace Nocthar {

class ChestBlueprint : public engine::Asset {
public:
    void Reflect(engine::Reflector& r) override;

    bool abilityChest = false;
    engine::Sprite* closedChest = nullptr;
    engine::Sprite* openingChest = nullptr;
    engine::Sprite* openChest = nullptr;
    LootTable<engine::Template*> lootTable;
};

}  // namespace Nocthar
