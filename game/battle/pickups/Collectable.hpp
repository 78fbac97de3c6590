#pragma once
// The base of every pick-up. It owns the whole pick-up behaviour: the hop with which
// an item comes into view, the decision when a touch collects it, the flight either to
// the character (where the item takes effect at once) or to its slot in the HUD
// inventory (where it waits, inactive, until used), and the hop out of a chest. The
// kinds give the effect (OnCollected).
//
// Every pick-up is pooled: Init once by its pool, Setup at every spawn, and its effect
// hands it back (chest loot to the loot pool of its template). One made on its own,
// outside any pool, is destroyed when used. Flights and hops run on scaled time.
#include <cstdint>

#include "engine/audio/AudioClip.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/ObjectRef.hpp"
#include "engine/core/Routine.hpp"
#include "engine/physics/Collider2D.hpp"
#include "game/battle/Character.hpp"
#include "game/battle/EntityManager.hpp"
#include "game/foundations/blueprints/collectables/CollectableType.hpp"
#include "game/foundations/helpers/ZPositioner.hpp"

namespace Nocthar {

class InventorySlot;

class Collectable : public engine::Component {
public:
    enum class CollectionMode : int32_t { FromGround = 0, FromChest = 1 };

    // The creation hook: finds the trigger collider and adds the depth component.
    void OnCreate() override;
    // Once, by the pool that made the item or by the chest that made it.
    virtual void Init(EntityManager* entityManager, Character* playerCharacter);
    // Arms the item at each spawn; with spawnAnimation it hops into view, and can be
    // taken during the hop only with collectableDuringSpawn.
    virtual void Setup(bool spawnAnimation, bool collectableDuringSpawn);
    // Starts a collection: to the item's inventory slot when its kind is stored and
    // the slot has room, else to the character. Refused without a word while a
    // collection runs or when the slot is full.
    virtual void Collect(CollectionMode collectionMode);
    // The kind's effect.
    virtual void OnCollected() = 0;
    // How the inventory applies a stored item.
    void Use() { OnCollected(); }

    virtual engine::Routine FlyToPlayer(CollectionMode collectionMode);
    virtual engine::Routine FlyToInventory(InventorySlot* inventorySlot, CollectionMode collectionMode);
    virtual engine::Routine SpawnAnimation();
    virtual engine::Routine ChestAnimation();

    // An item that goes while listed as magnetic leaves the list, so that no magnet
    // reaches for it afterwards.
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider2D* other) override { Touch(other); }
    void OnTriggerStay(engine::Collider2D* other) override { Touch(other); }
    void Reflect(engine::Reflector& r) override;

    CollectableType* GetCollectableType() const { return collectableType; }
    void SetCollectableType(CollectableType* type) { collectableType = type; }
    bool Magnetic() const { return magnetic; }
    void SetMagnetic(bool m) { magnetic = m; }
    bool BeingCollected() const { return beingCollected; }
    engine::Collider2D* Collider() const { return col; }
    ZPositioner* DepthPositioner() const { return zPositioner; }
    float Juiciness() const { return juiciness; }
    // The entity manager's loot pool this item came from; -1 when it came from none.
    int32_t LootPoolIndex() const { return lootPoolIndex; }
    void SetLootPoolIndex(int32_t index) { lootPoolIndex = index; }
    float LerpTime() const { return lerpTime; }

    // The ease of the flight to the character at progress t with back-swing c. A
    // flight that starts on the character's centre has an infinite back-swing, whose
    // curve is not a number at its start; such a flight waits where it is until its
    // first step lands it on the centre.
    static float FlightEase(float t, float c);

protected:
    void Place(engine::Vector3 position);
    EntityManager* Manager() const { return entityManager.Get(); }
    Character* Player() const { return playerCharacter.Get(); }
    void PlayCollectSound() const;
    // Used up: back to its loot pool, or destroyed when it came from none.
    void Discard();

    CollectableType* collectableType = nullptr;
    float saSpeed = 1;
    float saHeight = 1;
    float saOffsetMax = 0.2f;
    float juiciness = 2;
    float lerpTime = 1;
    bool magnetic = false;
    engine::ObjectRef<EntityManager> entityManager;
    engine::ObjectRef<Character> playerCharacter;
    ZPositioner* zPositioner = nullptr;
    engine::Collider2D* col = nullptr;
    bool beingCollected = false;
    int32_t lootPoolIndex = -1;
    // Played where the camera is when the item takes effect or lands in its slot.
    engine::AudioClip* collectSound = nullptr;

private:
    void Touch(engine::Collider2D* other);
    engine::Vector3 PlayerCenter() const;
};

}  // namespace Nocthar
