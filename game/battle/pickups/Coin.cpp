/*
 * Dresses a coin for each life and gives it to the entity manager once collected. The renderer is
 * looked up once at creation and reused by each Setup.
 */
#include "game/battle/pickups/Coin.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Transform.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(Coin);

void Coin::OnCreate() {
    Collectable::OnCreate();
    spriteRenderer = GetComponentInChildren<engine::SpriteRenderer>(true);
}

void Coin::Setup(engine::Vector2 position, CoinType type, bool spawnAnimation, bool collectableDuringSpawn) {
    coinType = type;
    if (coinBlueprint && spriteRenderer) spriteRenderer->SetSprite(coinBlueprint->coinSprites[type]);
    // Placed before the base Setup, because the spawn animation started there takes the current
    // position as the origin of its hop.
    GetTransform()->SetPosition({position.x, position.y, 0});
    Collectable::Setup(spawnAnimation, collectableDuringSpawn);
}

void Coin::OnCollected() {
    if (EntityManager* manager = Manager()) manager->DespawnCoin(this, true);
}

void Coin::Reflect(engine::Reflector& r) {
    Collectable::Reflect(r);
    r("coinBlueprint", coinBlueprint);
}

}  // namespace Nocthar
