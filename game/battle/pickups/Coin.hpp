#pragma once
// The pooled coin: its sprite comes from the coin blueprint by its kind; collected,
// its value is added to the run's coins and it goes back to the coin pool.
#include "engine/core/Math.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/battle/pickups/Collectable.hpp"
#include "game/foundations/blueprints/CoinBlueprint.hpp"
#include "game/foundations/items/CoinType.hpp"

namespace Nocthar {

class Coin : public Collectable {
public:
    using Collectable::Setup;

    void OnCreate() override;
    virtual void Setup(engine::Vector2 position, CoinType coinType, bool spawnAnimation, bool collectableDuringSpawn);
    void OnCollected() override;

    // The kind of the current life; its value is the coin's worth.
    virtual CoinType GetCoinType() const { return coinType; }
    engine::SpriteRenderer* SpriteRenderer() const { return spriteRenderer; }
    void Reflect(engine::Reflector& r) override;

private:
    CoinBlueprint* coinBlueprint = nullptr;
    engine::SpriteRenderer* spriteRenderer = nullptr;
    CoinType coinType = CoinType::Bronze1;
};

}  // namespace Nocthar
