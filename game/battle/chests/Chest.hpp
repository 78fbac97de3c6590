#pragma once
// The pooled treasure chest, as the entity manager spawns it: bound once by its pool
// (with the pool's transform, beside which the entity manager keeps the loot pools),
// armed with a blueprint at every take. It grows in with its collider off, opens once
// per life when the player's own body bumps into it (or when a boss calls OpenChest),
// shows its opening and open looks, then either releases one item of its loot table
// (from the entity manager's loot pools) or, as an ability
// chest with something left to offer, opens the level-up dialog; then it shrinks away
// and goes back to its pool. Every step runs on scaled time.
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/ObjectRef.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/Template.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Collision2D.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/battle/Character.hpp"
#include "game/battle/EntityManager.hpp"
#include "game/foundations/blueprints/ChestBlueprint.hpp"
#include "game/foundations/containers/Loot.hpp"
#include "game/foundations/helpers/ZPositioner.hpp"

namespace Nocthar {

class Chest : public engine::Component {
public:
    // Once, by the chest pool that made it.
    virtual void Init(EntityManager* entityManager, Character* playerCharacter, engine::Transform* chestItemsParent);
    // At every spawn: closed, not opened, growing in.
    virtual void Setup(ChestBlueprint* chestBlueprint);
    // Opens the chest unless it was opened already in this life. Loot of a chest that
    // the player opened flies to the player at once; otherwise it stays on the field.
    virtual void OpenChest(bool openedByPlayer);

    void OnCollisionEnter(const engine::Collision2D& collision) override;
    void Reflect(engine::Reflector& r) override;

    bool Opened() const { return opened; }
    ChestBlueprint* Blueprint() const { return chestBlueprint; }
    engine::Collider2D* Collider() const { return col; }
    engine::SpriteRenderer* Renderer() const { return spriteRenderer; }
    ZPositioner* DepthPositioner() const { return zPositioner; }

private:
    engine::Routine AppearAnimation();
    engine::Routine Open(bool openedByPlayer);
    void SpawnLoot(const Loot<engine::Template*>& loot, bool openedByPlayer);
    void ShowSprite(engine::Sprite* ChestBlueprint::*look);

    ChestBlueprint* chestBlueprint = nullptr;
    engine::ObjectRef<EntityManager> entityManager;
    engine::ObjectRef<Character> playerCharacter;
    ZPositioner* zPositioner = nullptr;
    engine::SpriteRenderer* spriteRenderer = nullptr;
    bool opened = false;
    engine::AudioSource* chestOpenSound = nullptr;
    engine::Collider2D* col = nullptr;
};

}  // namespace Nocthar
