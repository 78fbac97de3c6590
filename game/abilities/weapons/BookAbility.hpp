#pragma once
// A ring of books circling the player, each hitting the monsters it passes through.
// The books are the weapon's: they go when it goes.
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/ObjectRef.hpp"
#include "engine/core/Template.hpp"
#include "engine/physics/LayerMask.hpp"
#include "game/abilities/Ability.hpp"
#include "game/abilities/weapons/Book.hpp"
#include "game/abilities/values/UpgradeableAOE.hpp"
#include "game/abilities/values/UpgradeableDamage.hpp"
#include "game/abilities/values/UpgradeableKnockback.hpp"
#include "game/abilities/values/UpgradeableProjectileCount.hpp"
#include "game/abilities/values/UpgradeableRotationSpeed.hpp"

namespace Nocthar {

class Monster;

class BookAbility : public Ability {
public:
    BookAbility() { rarity = Rarity::Common; }

    void RefreshBooks();
    void AddBook();
    // One book hit, pushed away from the player.
    void Damage(Monster* monster);
    void PlayAttackSound() const;

    int32_t BookCount() const { return static_cast<int32_t>(books.size()); }
    Book* BookAt(int32_t i) const { return books[static_cast<size_t>(i)].Get(); }
    UpgradeableProjectileCount& ProjectileCount() { return projectileCount; }
    UpgradeableRotationSpeed& Speed() { return speed; }

    void OnUpdate() override;
    void OnDestroy() override;
    void Reflect(engine::Reflector& r) override;

protected:
    void Use() override;
    void Upgrade() override;
    void CollectUpgradeableValues(std::vector<IUpgradeableValue*>& values) override;

    engine::Template* bookPrefab = nullptr;
    engine::LayerMask monsterLayer;
    UpgradeableProjectileCount projectileCount;
    // Takes the level steps and counts as in use; the ring's radius is fixed at 1.
    UpgradeableAOE radius;
    UpgradeableDamage damage;
    UpgradeableKnockback knockback;
    UpgradeableRotationSpeed speed;
    std::vector<engine::ObjectRef<Book>> books;
    engine::AudioClip* attackAudioClip = nullptr;
    float soundInterval = 5;
    float timeSinceLastSound = 0;
};

}  // namespace Nocthar
