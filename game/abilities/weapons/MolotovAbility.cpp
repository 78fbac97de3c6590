/*
 * Throws a bottle at a monster picked from the spatial grid, or at a random point if the grid
 * yields none. LaunchThrowable passes the fire's duration, radius and rate to the bottle before
 * throwing it, so later upgrades reach only later bottles.
 */
#include "game/abilities/weapons/MolotovAbility.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Reflect.hpp"
#include "game/abilities/ContentRules.hpp"
#include "game/battle/EntityManager.hpp"
#include "game/battle/throwables/MolotovThrowable.hpp"
#include "game/foundations/spatial/SpatialHashGrid.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(MolotovAbility);

void MolotovAbility::LaunchThrowable() {
    Throwable* throwable = SpawnThrowable();
    if (!throwable) return;
    // The template is checked at load to be a molotov.
    if (auto* molotov = dynamic_cast<MolotovThrowable*>(throwable))
        molotov->SetupFire(duration.Value(), fireRadius.Value(), fireDamageRate.Value());
    engine::Vector2 target;
    SpatialHashGrid* grid = entityManager ? entityManager->Grid() : nullptr;
    // The buffer still holds the last throw's pointers, which may be stale by now. Clearing it
    // first also means that a missing grid leaves it empty and leads to the random point.
    found.clear();
    if (grid) found.reserve(grid->ResultRoom());  // a no-op once it has its room
    if (grid) grid->FindNearbyInRadius(PlayerPosition(), throwRadius, found);
    // The random index is drawn only from a non-empty list, since an empty one has no valid
    // element.
    if (!found.empty())
        target = found[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(found.size())))]->Position();
    else
        target = RandomPointAround();
    // Throw receives a point, not the monster, so the bottle is aimed at where the target stood at
    // launch.
    throwable->Throw(target);
    ForwardHits(throwable);
}

void MolotovAbility::CollectUpgradeableValues(std::vector<IUpgradeableValue*>& values) {
    values.push_back(&duration);
    values.push_back(&fireRadius);
    values.push_back(&fireDamageRate);
    ThrowableAbility::CollectUpgradeableValues(values);
}

void MolotovAbility::Reflect(engine::Reflector& r) {
    ThrowableAbility::Reflect(r);
    r("duration", duration);
    r("fireRadius", fireRadius);
    r("fireDamageRate", fireDamageRate);
    // The fire burns once per 1 / rate seconds.
    if (r.Reading()) ContentRules::RequirePositivePeriod(r, "fireDamageRate", fireDamageRate);
}

}  // namespace Nocthar
