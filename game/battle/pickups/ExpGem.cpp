#include "game/battle/pickups/ExpGem.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Transform.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(ExpGem);

void ExpGem::OnCreate() {
    Collectable::OnCreate();
    trailRenderer = GetComponent<engine::TrailRenderer>();
    spriteRenderer = GetComponentInChildren<engine::SpriteRenderer>(true);
}

void ExpGem::Setup(engine::Vector2 position, GemType type, bool spawnAnimation) {
    // Stopped over the jump, so that no streak joins the old and the new place.
    if (trailRenderer) trailRenderer->SetEmitting(false);
    GetTransform()->SetPosition({position.x, position.y, 0});
    if (trailRenderer) trailRenderer->SetEmitting(true);
    gemType = type;
    if (gemBlueprint) {
        const auto [sprite, color] = gemBlueprint->gemSpritesAndColors[type];
        if (spriteRenderer) spriteRenderer->SetSprite(sprite);
        if (trailRenderer) {
            trailRenderer->SetStartColor(color);
            trailRenderer->SetEndColor(color);
        }
    }
    Collectable::Setup(spawnAnimation, true);
}

void ExpGem::OnCollected() {
    if (spriteRenderer) spriteRenderer->SetEnabled(false);
    if (Character* player = Player()) player->GainExp(static_cast<float>(gemType));
    // Back in the pool the gem is switched off; what follows still runs, and makes it
    // ready for its next life.
    if (EntityManager* manager = Manager()) manager->DespawnGem(this);
    if (spriteRenderer) spriteRenderer->SetEnabled(true);
}

void ExpGem::Reflect(engine::Reflector& r) {
    Collectable::Reflect(r);
    r("gemBlueprint", gemBlueprint);
}

}  // namespace Nocthar
