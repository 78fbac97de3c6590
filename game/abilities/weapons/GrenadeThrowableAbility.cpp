/*
 * Throws a grenade that carries this weapon's current fragment count. LaunchThrowable spawns it,
 * sets it up, throws it and then forwards its hits, with one sound for each throw.
 */
#include "game/abilities/weapons/GrenadeThrowableAbility.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Reflect.hpp"
#include "game/abilities/weapons/ThrowSupport.hpp"
#include "game/battle/throwables/GrenadeThrowable.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(GrenadeThrowableAbility);

void GrenadeThrowableAbility::LaunchThrowable() {
    Throwable* throwable = SpawnThrowable();
    // A failed spawn ends the launch here, so no sound plays for a grenade that never left.
    if (!throwable) return;
    // The template is checked at load to be a grenade.
    if (auto* grenade = dynamic_cast<GrenadeThrowable*>(throwable)) grenade->SetupGrenade(fragmentCount.Value());
    // The fragment count is handed over before the throw, so the grenade already has it in flight.
    throwable->Throw(RandomPointAround());
    ForwardHits(throwable);
    ThrowSupport::PlayAttackSound(attackAudioClip);
}

void GrenadeThrowableAbility::CollectUpgradeableValues(std::vector<IUpgradeableValue*>& values) {
    values.push_back(&fragmentCount);
    ThrowableAbility::CollectUpgradeableValues(values);
}

void GrenadeThrowableAbility::Reflect(engine::Reflector& r) {
    ThrowableAbility::Reflect(r);
    r("fragmentCount", fragmentCount);
    r("attackAudioClip", attackAudioClip);
}

}  // namespace Nocthar
