#pragma once
// Chest loot that heals healAmount spread over healTime seconds of game time, a share
// every frame, then goes back to its pool. Its sprite is hidden while it heals.
#include "engine/core/Routine.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/battle/pickups/Collectable.hpp"

namespace Nocthar {

class RedPotion : public Collectable {
public:
    void Setup(bool spawnAnimation, bool collectableDuringSpawn) override;
    void OnCollected() override;
    float HealAmount() const { return healAmount; }
    float HealTime() const { return healTime; }
    void Reflect(engine::Reflector& r) override;

private:
    engine::Routine HealOverTime();

    float healAmount = 50;
    float healTime = 30;
};

}  // namespace Nocthar
