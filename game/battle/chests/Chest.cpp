#include "game/battle/chests/Chest.hpp"

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "game/abilities/AbilitySelectionDialog.hpp"
#include "game/battle/Character.hpp"
#include "game/battle/EntityManager.hpp"
#include "game/battle/pickups/Collectable.hpp"
#include "game/foundations/helpers/EasingUtils.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(Chest);

namespace {
constexpr float GROW_RATE = 2;       // grows in over half a second
constexpr float SHRINK_RATE = 2;     // and shrinks away over another half
constexpr float OPENING_TIME = 0.1f;  // the opening look, before the open one
constexpr float OPEN_TIME = 0.15f;    // the open look, before the shrink
const engine::Vector3 FULL_SIZE{1, 1, 1};
}  // namespace

void Chest::Init(EntityManager* manager, Character* player, engine::Transform* /*itemsParent*/) {
    entityManager = engine::ObjectRef<EntityManager>(manager);
    playerCharacter = engine::ObjectRef<Character>(player);
    if (!zPositioner) zPositioner = GetGameObject()->AddComponent<ZPositioner>();
    zPositioner->Init(player ? player->GetTransform() : nullptr);
    spriteRenderer = GetComponentInChildren<engine::SpriteRenderer>(true);
    col = GetComponent<engine::Collider2D>();
}

void Chest::Setup(ChestBlueprint* blueprint) {
    // A chest set up again while still on the field starts its life over.
    StopAllRoutines();
    chestBlueprint = blueprint;
    GetTransform()->SetLocalScale(FULL_SIZE);
    ShowSprite(&ChestBlueprint::closedChest);
    opened = false;
    StartRoutine(AppearAnimation());
}

engine::Routine Chest::AppearAnimation() {
    // Out of reach until it stands at full size.
    if (col) col->SetEnabled(false);
    float t = 0;
    while (t < 1) {
        const float s = engine::Mathf::Clamp01(EasingUtils::EaseInQuart(t));
        GetTransform()->SetLocalScale({s, s, s});
        t += GROW_RATE * engine::Time::DeltaTime();
        co_await engine::NextFrame();
    }
    GetTransform()->SetLocalScale(FULL_SIZE);
    if (col) col->SetEnabled(true);
}

void Chest::OnCollisionEnter(const engine::Collision2D& collision) {
    // The player's own body only: its pick-up reach and its weapons open nothing, and
    // bosses open chests through their own contact.
    const Character* player = playerCharacter.Get();
    if (player && collision.collider && collision.collider->GetGameObject() == player->GetGameObject())
        OpenChest(true);
}

void Chest::OpenChest(bool openedByPlayer) {
    if (opened) return;
    if (chestOpenSound) chestOpenSound->Play();
    opened = true;
    StartRoutine(Open(openedByPlayer));
}

engine::Routine Chest::Open(bool openedByPlayer) {
    ShowSprite(&ChestBlueprint::openingChest);

    // An ability chest offers abilities while any are left; after that, and for every
    // other chest, it holds one draw of its loot.
    EntityManager* manager = entityManager.Get();
    AbilitySelectionDialog* dialog = manager ? manager->GetAbilitySelectionDialog() : nullptr;
    bool openDialog = false;
    if (chestBlueprint && chestBlueprint->abilityChest && dialog && dialog->HasAvailableAbilities()) {
        openDialog = true;
    } else if (chestBlueprint) {
        if (const Loot<engine::Template*>* loot = chestBlueprint->lootTable.DropLootObject())
            SpawnLoot(*loot, openedByPlayer);
    }

    co_await engine::WaitForSeconds(OPENING_TIME);
    ShowSprite(&ChestBlueprint::openChest);
    if (openDialog) {
        // Looked up again: the dialog may have gone in the meantime.
        manager = entityManager.Get();
        if (AbilitySelectionDialog* d = manager ? manager->GetAbilitySelectionDialog() : nullptr) d->Open(false);
    }

    // Game time stands still while the dialog is up: the open chest waits for the pick.
    co_await engine::WaitForSeconds(OPEN_TIME);

    float t = 0;
    while (t < 1) {
        const float s = engine::Mathf::Clamp01(EasingUtils::EaseOutQuart(t));
        const float size = 1 - s;
        GetTransform()->SetLocalScale({size, size, size});
        t += SHRINK_RATE * engine::Time::DeltaTime();
        co_await engine::NextFrame();
    }
    // Back to the pool, which switches the chest off and with it this routine: last.
    if (EntityManager* m = entityManager.Get()) m->DespawnChest(this);
}

void Chest::SpawnLoot(const Loot<engine::Template*>& loot, bool openedByPlayer) {
    EntityManager* manager = entityManager.Get();
    if (!loot.item || !manager) return;
    if (Collectable* item = manager->SpawnLoot(loot.item, GetTransform()->Position(), loot.coinType))
        if (openedByPlayer) item->Collect(Collectable::CollectionMode::FromChest);
}

void Chest::ShowSprite(engine::Sprite* ChestBlueprint::*look) {
    // Without a blueprint the template's own look stays.
    if (spriteRenderer && chestBlueprint) spriteRenderer->SetSprite(chestBlueprint->*look);
}

void Chest::Reflect(engine::Reflector& r) { r("chestOpenSound", chestOpenSound); }

}  // namespace Nocthar
