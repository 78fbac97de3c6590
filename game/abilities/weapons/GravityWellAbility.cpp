/*
 * Adds a duration and a well radius to the inherited throwing weapon, listing both for upgrades
 * and reflecting them with its data; launching is left wholly to the base class.
 */
#include "game/abilities/weapons/GravityWellAbility.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Reflect.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(GravityWellAbility);

void GravityWellAbility::CollectUpgradeableValues(std::vector<IUpgradeableValue*>& values) {
    values.push_back(&duration);
    values.push_back(&wellRadius);
    ThrowableAbility::CollectUpgradeableValues(values);
}

void GravityWellAbility::Reflect(engine::Reflector& r) {
    ThrowableAbility::Reflect(r);
    r("duration", duration);
    r("wellRadius", wellRadius);
}

}  // namespace Nocthar
