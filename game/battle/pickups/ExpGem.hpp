#pragma once
// The pooled experience gem: dropped by killed monsters and laid around the player at
// the start of a run. Its look (sprite, trail colour) comes from the gem blueprint by
// its kind; collected, it gives the kind's value as experience and goes back to the
// gem pool.
#include "engine/core/Math.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/TrailRenderer.hpp"
#include "game/battle/pickups/Collectable.hpp"
#include "game/foundations/blueprints/ExpGemBlueprint.hpp"
#include "game/foundations/items/GemType.hpp"

namespace Nocthar {

class ExpGem : public Collectable {
public:
    using Collectable::Setup;

    void OnCreate() override;
    // Moves the gem without a streak from its last place, dresses it as its kind and
    // arms it, collectable during its hop.
    virtual void Setup(engine::Vector2 position, GemType gemType, bool spawnAnimation);
    void OnCollected() override;

    GemType GetGemType() const { return gemType; }
    engine::TrailRenderer* TrailRenderer() const { return trailRenderer; }
    engine::SpriteRenderer* SpriteRenderer() const { return spriteRenderer; }
    void Reflect(engine::Reflector& r) override;

private:
    ExpGemBlueprint* gemBlueprint = nullptr;
    GemType gemType = GemType::White1;
    engine::TrailRenderer* trailRenderer = nullptr;
    engine::SpriteRenderer* spriteRenderer = nullptr;
};

}  // namespace Nocthar
