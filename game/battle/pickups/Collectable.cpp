#include "game/battle/pickups/Collectable.hpp"

#include <cmath>
#include <limits>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Camera.hpp"
#include "game/battle/pickups/Inventory.hpp"
#include "game/battle/pickups/InventorySlot.hpp"
#include "game/foundations/helpers/EasingUtils.hpp"

using engine::Vector3;

namespace Nocthar {

namespace {
const Vector3 UP{0, 1, 0};
const Vector3 RIGHT{1, 0, 0};
constexpr float INVENTORY_FLIGHT_RATE = 2;  // the flight to a slot lasts half a second
constexpr float CHEST_HOP_END = 0.2f;       // the rising first fifth of the bounce
constexpr float SOUND_VOLUME = 0.3f;
}  // namespace

void Collectable::OnCreate() {
    col = GetComponent<engine::Collider2D>();
    zPositioner = GetGameObject()->AddComponent<ZPositioner>();
}

void Collectable::Init(EntityManager* manager, Character* player) {
    entityManager = engine::ObjectRef<EntityManager>(manager);
    playerCharacter = engine::ObjectRef<Character>(player);
    if (zPositioner && player) zPositioner->Init(player->GetTransform());
}

void Collectable::Setup(bool spawnAnimation, bool collectableDuringSpawn) {
    if (col) col->SetEnabled(collectableDuringSpawn || !spawnAnimation);
    // A hop out of a chest in an earlier life may have left it off.
    if (zPositioner) zPositioner->SetEnabled(true);
    beingCollected = false;
    if (magnetic)
        if (EntityManager* manager = Manager()) manager->MagneticCollectables().Add(this);
    // A routine cannot start on an inactive object: chest loot may come inactive.
    GetGameObject()->SetActive(true);
    if (spawnAnimation) StartRoutine(SpawnAnimation());
}

void Collectable::OnDestroy() {
    EntityManager* manager = Manager();
    if (manager && manager->MagneticCollectables().Contains(this)) manager->MagneticCollectables().Remove(this);
}

void Collectable::Touch(engine::Collider2D* other) {
    Character* player = Player();
    if (player && other && other == player->CollectableCollider()) Collect(CollectionMode::FromGround);
}

void Collectable::Collect(CollectionMode collectionMode) {
    if (beingCollected) return;
    EntityManager* manager = Manager();
    Inventory* inventory = manager ? manager->GetInventory() : nullptr;
    InventorySlot* slot = nullptr;
    const bool hasSlot = inventory && inventory->TryGetInventorySlot(this, slot);
    const bool toInventory = collectableType && collectableType->inventoryStackSize > 0 && hasSlot;
    // A full slot leaves the item where it is; a later touch tries again.
    if (toInventory && slot->IsFull()) return;

    beingCollected = true;
    if (col) col->SetEnabled(false);
    // Chest loot taken straight out of its chest was never listed.
    if (magnetic && manager && manager->MagneticCollectables().Contains(this))
        manager->MagneticCollectables().Remove(this);
    StartRoutine(toInventory ? FlyToInventory(slot, collectionMode) : FlyToPlayer(collectionMode));
}

float Collectable::FlightEase(float t, float c) {
    if (!(t > 0)) return 0;
    const float e = EasingUtils::EaseInBack(t, c);
    return std::isfinite(e) ? e : 0.0f;
}

void Collectable::Place(Vector3 position) { GetTransform()->SetPosition(position); }

Vector3 Collectable::PlayerCenter() const {
    Character* player = Player();
    if (!player) return GetTransform()->Position();
    const engine::Transform* center = player->CenterTransform() ? player->CenterTransform() : player->GetTransform();
    return center->Position();
}

engine::Routine Collectable::FlyToPlayer(CollectionMode collectionMode) {
    if (collectionMode == CollectionMode::FromChest) {
        co_await ChestAnimation();
        if (zPositioner) zPositioner->SetEnabled(true);
    }
    const Vector3 p0 = GetTransform()->Position();
    const Vector3 start = PlayerCenter();
    float d = engine::Vector2::Distance(p0.XY(), start.XY());
    if (!(d > 0)) d = std::numeric_limits<float>::denorm_min();
    const float c = juiciness / d;
    const float rate = 1 / (std::sqrt(d) * lerpTime);
    float t = 0;
    for (;;) {
        if (!Player()) co_return;
        // Read anew every frame: the item follows a moving character.
        const Vector3 target = PlayerCenter();
        if (t >= 1) {
            Place(target);
            break;
        }
        Place(p0 + (target - p0) * FlightEase(t, c));
        co_await engine::NextFrame();
        t += rate * engine::Time::DeltaTime();
    }
    co_await engine::NextFrame();
    PlayCollectSound();
    OnCollected();
}

engine::Routine Collectable::FlyToInventory(InventorySlot* inventorySlot, CollectionMode collectionMode) {
    const engine::ObjectRef<InventorySlot> slotRef(inventorySlot);
    inventorySlot->AddItemBeingCollected(this);
    if (collectionMode == CollectionMode::FromChest) co_await ChestAnimation();

    const Vector3 p0 = GetTransform()->Position();
    float t = 0;
    for (;;) {
        InventorySlot* slot = slotRef.Get();
        engine::Camera* camera = engine::Camera::Main();
        if (!slot || !camera) co_return;
        // The HUD is drawn in screen space: the target follows the camera.
        const Vector3 screen = slot->GetTransform()->Position();
        const float depth = p0.z - camera->GetTransform()->Position().z;
        Vector3 target = camera->ScreenToWorldPoint({screen.x, screen.y, depth});
        target.z = p0.z;
        if (t >= 1) {
            Place(target);
            break;
        }
        Place(p0 + (target - p0) * (t * t * t));
        co_await engine::NextFrame();
        t += INVENTORY_FLIGHT_RATE * engine::Time::DeltaTime();
    }
    co_await engine::NextFrame();
    InventorySlot* slot = slotRef.Get();
    if (!slot) co_return;
    PlayCollectSound();
    slot->FinalizeAddItemBeingCollected(this);
    // A stored item waits inactive; switching off ends this routine, so it comes last.
    GetGameObject()->SetActive(false);
}

engine::Routine Collectable::SpawnAnimation() {
    if (zPositioner) zPositioner->SetEnabled(false);
    float t = 0;
    const float s = engine::Random::Range(-saOffsetMax, saOffsetMax);
    const Vector3 p0 = GetTransform()->Position();
    while (!beingCollected && t < 1) {
        Place(p0 + UP * EasingUtils::Bounce(t, saHeight) + RIGHT * (s * t));
        t += engine::Time::DeltaTime() * saSpeed;
        co_await engine::NextFrame();
    }
    // Switched on also when a collection cut the hop short: the collection ignores
    // the touches.
    if (col) col->SetEnabled(true);
    if (zPositioner) zPositioner->SetEnabled(true);
}

engine::Routine Collectable::ChestAnimation() {
    float t = 0;
    const float s = engine::Random::Range(-saOffsetMax, saOffsetMax);
    const Vector3 p0 = GetTransform()->Position();
    while (t < CHEST_HOP_END) {
        if (zPositioner) zPositioner->SetEnabled(false);
        Place(p0 + UP * EasingUtils::Bounce(t, saHeight) + RIGHT * (s * t));
        t += engine::Time::DeltaTime() * saSpeed;
        co_await engine::NextFrame();
    }
}

void Collectable::Discard() {
    EntityManager* manager = Manager();
    if (lootPoolIndex >= 0 && manager) manager->DespawnLoot(this);
    else engine::Destroy(GetGameObject());
}

void Collectable::PlayCollectSound() const {
    if (!collectSound) return;
    // Pick-ups that land together (a magnet's haul) chime once: one voice per sound a
    // frame, so that a pull of the whole field does not pile up voices.
    static const engine::AudioClip* lastClip = nullptr;
    static int64_t lastFrame = -1;
    if (lastClip == collectSound && lastFrame == engine::Time::FrameCount()) return;
    lastClip = collectSound;
    lastFrame = engine::Time::FrameCount();
    const engine::Camera* camera = engine::Camera::Main();
    const Vector3 at = camera ? camera->GetTransform()->Position() : GetTransform()->Position();
    engine::AudioSource::PlayClipAtPoint(collectSound, at, SOUND_VOLUME);
}

void Collectable::Reflect(engine::Reflector& r) {
    r("CollectableType", collectableType);
    r("saSpeed", saSpeed);
    r("saHeight", saHeight);
    r("saOffsetMax", saOffsetMax);
    r("juiciness", juiciness);
    r("lerpTime", lerpTime);
    r("magnetic", magnetic);
    r("collectSound", collectSound);
}

}  // namespace Nocthar
