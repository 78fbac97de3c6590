#include "game/scenes/PlaygroundDirector.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/ScriptedInput.hpp"
#include "game/abilities/Ability.hpp"
#include "game/abilities/AbilityCard.hpp"
#include "game/abilities/AbilityManager.hpp"
#include "game/abilities/AbilitySelectionDialog.hpp"
#include "game/abilities/weapons/BookAbility.hpp"
#include "game/abilities/weapons/BoomerangAbility.hpp"
#include "game/abilities/weapons/GarlicAbility.hpp"
#include "game/abilities/weapons/MeleeAbility.hpp"
#include "game/abilities/weapons/ProjectileAbility.hpp"
#include "game/abilities/weapons/ThrowableAbility.hpp"
#include "game/battle/Character.hpp"
#include "game/battle/EntityManager.hpp"
#include "game/battle/InfiniteBackground.hpp"
#include "game/battle/chests/Chest.hpp"
#include "game/battle/monsters/Monster.hpp"
#include "game/battle/pickups/Collectable.hpp"
#include "game/battle/pickups/Inventory.hpp"
#include "game/battle/pickups/InventorySlot.hpp"
#include "game/foundations/items/CoinType.hpp"
#include "game/foundations/spatial/SpatialHashGrid.hpp"
#include "game/run/GameTimer.hpp"
#include "game/run/StatsManager.hpp"
#include "game/scenes/BattleSceneParts.hpp"

using engine::Vector2;

namespace Nocthar {
namespace {
constexpr float COIN_MINUTE = 60.0f;
}  // namespace

ENGINE_REGISTER_COMPONENT(PlaygroundDirector);

void PlaygroundDirector::Begin(LevelBlueprint* levelBlueprint, EntityManager* manager, Character* player,
                               StatsManager* stats, InfiniteBackground* background, engine::Camera* cam,
                               GameTimer* clock) {
    level = levelBlueprint;
    entityManager = manager;
    character = player;
    camera = cam;
    timer = clock;
    if (background && character) background->Init(level ? level->backgroundTexture : nullptr, character->GetTransform());
    if (inventory) inventory->Init();
    // The field first, as in a run: setting it up empties its shot pools, and a
    // starting weapon registers its own when the ability manager picks it. Then the
    // abilities before the character, so that the character's own values come after
    // theirs in the registry; the dialog after both.
    if (entityManager) entityManager->Init(level, character, inventory, stats, background, abilitySelectionDialog);
    if (abilityManager) abilityManager->Init(level, entityManager, character, abilityManager);
    if (character) {
        character->abilitySelectionDialog = abilitySelectionDialog;
        character->Init(entityManager, abilityManager, stats, 0, 0, 0, 0);
    }
    if (abilitySelectionDialog) abilitySelectionDialog->Init(abilityManager, entityManager, character);
    if (entityManager && level) entityManager->SpawnGemsAroundPlayer(level->initialExpGemCount, level->initialExpGemType);
    itemActions = BattleSceneParts::BindInventory(inventory);
    lyingLoot.reserve(16);
    spawnedByGroup.assign(level ? level->monsters.size() : 0, 0);
    livingByGroup.reserve(spawnedByGroup.size());
    struck.reserve(256);
}

void PlaygroundDirector::OnUpdate() {
    if (!entityManager || !character) return;
    // A scripted player answers every level-up offer, or its run would stand still there.
    if (scriptedExperience > 0 || scriptedMovement) ScriptedLevelUps();
    runTime += engine::Time::DeltaTime();
    if (timer) timer->SetTime(runTime);
    if (directMovement) {
        character->Move(ScriptedPath());
    } else {
        if (scriptedMovement) engine::ScriptedInput::SetLeftStick(ScriptedPath());
        character->Move(ReadMoveInput());
    }
    SpawnMonsters();
    DropCoin();
    DropLoot();
    SpawnChest();
    if (scriptedMovement) ScriptItemUse();
    strikeClock += engine::Time::DeltaTime();
    if (strikeClock >= strikeInterval) {
        strikeClock = engine::Mathf::Repeat(strikeClock, strikeInterval);
        Strike();
    }
}

void PlaygroundDirector::ScriptedLevelUps() {
    // Experience in half-second lumps, on game time: none while an offer is up.
    experienceClock += engine::Time::DeltaTime();
    if (scriptedExperience > 0 && experienceClock >= 0.5f) {
        experienceClock = engine::Mathf::Repeat(experienceClock, 0.5f);
        character->GainExp(scriptedExperience * 0.5f);
    }
    AbilitySelectionDialog* dialog = abilitySelectionDialog;
    if (!dialog || !dialog->MenuOpen() || dialog->IsPopulating()) return;
    // A key tapped now is read in the next frame; wait for it to be taken.
    if (pickFrame >= 0 && engine::Time::FrameCount() <= pickFrame + 1) return;
    const std::vector<Ability*>& offer = dialog->DisplayedAbilities();
    if (offer.empty()) return;
    const size_t pick = ScriptedPick(offer);
    static const engine::KeyCode KEYS[] = {engine::KeyCode::Alpha1, engine::KeyCode::Alpha2, engine::KeyCode::Alpha3,
                                           engine::KeyCode::Alpha4};
    engine::ScriptedInput::TapKey(KEYS[pick]);
    pickFrame = engine::Time::FrameCount();
    ++scriptedPicks;
}

int32_t PlaygroundDirector::WeaponFamily(const Ability* ability) {
    if (dynamic_cast<const MeleeAbility*>(ability)) return 0;
    if (dynamic_cast<const BookAbility*>(ability)) return 1;
    if (dynamic_cast<const GarlicAbility*>(ability)) return 2;
    if (dynamic_cast<const ProjectileAbility*>(ability)) return 3;
    if (dynamic_cast<const ThrowableAbility*>(ability) || dynamic_cast<const BoomerangAbility*>(ability)) return 4;
    return NO_FAMILY;
}

// The card a scripted player takes (of the first four, those the number keys reach).
size_t PlaygroundDirector::ScriptedPick(const std::vector<Ability*>& offer) const {
    const size_t cards = std::min<size_t>(offer.size(), 4);
    size_t pick = 0;
    for (size_t i = 1; i < cards; ++i)
        if (offer[i]->Level() < offer[pick]->Level()) pick = i;
    if (!coveringPicks || !abilityManager) return pick;
    // The weapons open the way for the passives that upgrade them, so a family not
    // yet owned goes before a passive not yet owned.
    bool owned[FAMILIES] = {};
    for (Ability* a : abilityManager->OwnedAbilities())
        if (const int32_t f = WeaponFamily(a); f != NO_FAMILY) owned[f] = true;
    for (size_t i = 0; i < cards; ++i)
        if (const int32_t f = WeaponFamily(offer[i]); f != NO_FAMILY && !owned[f] && !offer[i]->Owned()) return i;
    for (size_t i = 0; i < cards; ++i)
        if (!offer[i]->Owned() && WeaponFamily(offer[i]) == NO_FAMILY) return i;
    return pick;
}

void PlaygroundDirector::OnLateUpdate() {
    if (!camera || !character) return;
    const engine::Vector3 p = character->GetTransform()->Position();
    camera->GetTransform()->SetPosition({p.x, p.y, -10});
}

// Loops of a few units that drift slowly to the right, turning through every
// direction, with a stop of two seconds in every ten: the character stays among the
// monsters that gather after it, both spawn placements (standing and moving) come up,
// and now and then the grid and the ground re-centre on it.
Vector2 PlaygroundDirector::ScriptedPath() const { return ScriptedPathAt(runTime); }

Vector2 PlaygroundDirector::ScriptedPathAt(float t) {
    if (std::fmod(t, 10.0f) >= 8.0f) return {};
    return (Vector2{std::cos(0.6f * t), std::sin(0.6f * t)} + Vector2{0.35f, 0}).Normalized();
}

Vector2 PlaygroundDirector::ReadMoveInput() const {
    using engine::Input;
    using engine::KeyCode;
    Vector2 v{Input::GetAxis("Horizontal"), Input::GetAxis("Vertical")};
    if (Input::GetKey(KeyCode::RightArrow) || Input::GetKey(KeyCode::D)) v.x += 1;
    if (Input::GetKey(KeyCode::LeftArrow) || Input::GetKey(KeyCode::A)) v.x -= 1;
    if (Input::GetKey(KeyCode::UpArrow) || Input::GetKey(KeyCode::W)) v.y += 1;
    if (Input::GetKey(KeyCode::DownArrow) || Input::GetKey(KeyCode::S)) v.y -= 1;
    return v.Normalized();
}

void PlaygroundDirector::SpawnMonsters() {
    if (!level || level->monsters.empty()) return;
    // The pools are filled for the field at once, before its first spawn, so that a
    // steady field makes no objects (a bigger target fills them up to it). The field
    // keeps the kinds in like numbers, a group at its even share, and may refill at
    // once the places of a whole group still dying (a bomb): twice that share, and a
    // quarter more for those still dying of the strikes before it.
    if (targetMonsters > entityManager->ReservedCrowd()) {
        const auto groups = static_cast<int32_t>(level->monsters.size());
        const int32_t share = (targetMonsters + groups - 1) / groups;
        entityManager->ReserveCrowd(targetMonsters, 2 * share + (share + 3) / 4);
        // A coin lies where it fell until the character walks over it, which a crowd may
        // keep it from doing for a while: room for a minute of drops.
        if (coinInterval > 0) entityManager->ReserveCoins(static_cast<int32_t>(std::ceil(COIN_MINUTE / coinInterval)));
    }
    const int32_t missing = targetMonsters - entityManager->GetActiveMonsterCount();
    if (missing <= 0) {
        spawnBudget = 0;
        return;
    }
    int32_t count = missing;
    if (spawnsPerSecond > 0) {
        spawnBudget += spawnsPerSecond * engine::Time::DeltaTime();
        count = std::min(count, static_cast<int32_t>(spawnBudget));
        spawnBudget -= static_cast<float>(count);
    }
    // The group with the fewest on the field comes next (the first of equals), so that
    // the field keeps every kind in like numbers, whichever of them die faster. Its
    // pools then stop growing once they cover that share.
    livingByGroup.assign(level->monsters.size(), 0);
    for (Monster* m : entityManager->LivingMonsters())
        if (m->MonsterIndex() >= 0 && static_cast<size_t>(m->MonsterIndex()) < livingByGroup.size())
            ++livingByGroup[static_cast<size_t>(m->MonsterIndex())];
    for (int32_t i = 0; i < count; ++i) {
        size_t group = 0;
        for (size_t g = 1; g < livingByGroup.size(); ++g)
            if (livingByGroup[g] < livingByGroup[group]) group = g;
        ++livingByGroup[group];
        const auto& blueprints = level->monsters[group].monsterBlueprints;
        if (blueprints.empty()) continue;
        MonsterBlueprint* blueprint = blueprints[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(blueprints.size())))];
        if (entityManager->SpawnMonsterRandomPosition(static_cast<int32_t>(group), blueprint, 0, 0)) {
            ++spawned;
            ++spawnedByGroup[group];
        }
    }
}

void PlaygroundDirector::Strike() {
    const Vector2 p = character->GetTransform()->Position().XY();
    // A kill leaves the living list at once: walk a copy.
    struck.clear();
    for (Monster* m : entityManager->LivingMonsters())
        if (Vector2::Distance(m->Position(), p) < strikeRadius) struck.push_back(m);
    // The nearest few only, so that a crowd can reach the character.
    if (strikeTargets > 0 && struck.size() > static_cast<size_t>(strikeTargets)) {
        const auto nearer = [&](const Monster* a, const Monster* b) {
            return (a->Position() - p).SqrMagnitude() < (b->Position() - p).SqrMagnitude();
        };
        std::nth_element(struck.begin(), struck.begin() + strikeTargets, struck.end(), nearer);
        struck.resize(static_cast<size_t>(strikeTargets));
    }
    for (Monster* m : struck) {
        const Vector2 away = (m->Position() - p).Normalized();
        static_cast<IDamageable*>(m)->TakeDamage(engine::Random::Range(strikeDamageMin, strikeDamageMax),
                                                 away * strikeKnockback);
    }
    if (!struck.empty()) {
        ++strikes;
        if (hitSound) engine::AudioSource::PlayClipAtPoint(hitSound, {p, 0}, 0.3f);
    }
}

// A coin hops out a little way from the character, of a kind drawn by its worth.
void PlaygroundDirector::DropCoin() {
    if (coinInterval <= 0) return;
    coinClock += engine::Time::DeltaTime();
    if (coinClock < coinInterval) return;
    coinClock = engine::Mathf::Repeat(coinClock, coinInterval);
    static constexpr CoinType KINDS[] = {CoinType::Bronze1, CoinType::Bronze1, CoinType::Silver2, CoinType::Gold5};
    const CoinType kind = KINDS[engine::Random::Range(0, 4)];
    const Vector2 at = character->GetTransform()->Position().XY() + engine::Random::UnitDirection() * engine::Random::Range(1.5f, 3.0f);
    if (entityManager->SpawnCoin(at, kind, true)) ++coinsDropped;
}

// Loot of each kind in turn, as a chest opened by someone else would leave it: it hops
// out and waits on the field, collectable during its hop. A few at most lie about.
void PlaygroundDirector::DropLoot() {
    if (lootInterval <= 0 || lootTemplates.empty()) return;
    lootClock += engine::Time::DeltaTime();
    if (lootClock < lootInterval) return;
    lootClock = engine::Mathf::Repeat(lootClock, lootInterval);
    std::erase_if(lyingLoot, [](const engine::ObjectRef<Collectable>& r) {
        const Collectable* c = r.Get();
        return !c || c->BeingCollected();
    });
    if (static_cast<int32_t>(lyingLoot.size()) >= lyingLootMax) return;
    engine::Template* tmpl = lootTemplates[nextLoot++ % lootTemplates.size()];
    if (!tmpl) return;
    const Vector2 at = character->GetTransform()->Position().XY() + engine::Random::UnitDirection() * engine::Random::Range(0.3f, 0.5f);
    Collectable* item = entityManager->SpawnLoot(tmpl, {at, 0}, CoinType::Bronze1);
    if (!item) return;
    lyingLoot.emplace_back(item);
    ++lootDropped;
}

// A chest of the level's kind where the scripted path will take the character, so
// that a headless run shows chests opening; a player finds it on the ring beyond the
// screen, as in a run.
void PlaygroundDirector::SpawnChest() {
    if (chestInterval <= 0 || !level || !level->chestBlueprint) return;
    chestClock += engine::Time::DeltaTime();
    if (chestClock < chestInterval) return;
    chestClock = engine::Mathf::Repeat(chestClock, chestInterval);
    if (entityManager->Chests().Count() >= chestsOnFieldMax) return;
    Chest* chest = scriptedMovement ? entityManager->SpawnChest(level->chestBlueprint, ScriptedPathAhead(chestLead))
                                    : entityManager->SpawnChest(level->chestBlueprint);
    if (chest) ++chestsSpawned;
}

// Where the scripted path leads in the given seconds at the character's top speed.
Vector2 PlaygroundDirector::ScriptedPathAhead(float seconds) const {
    constexpr float STEP = 0.05f;
    const float speed = character->MovementSpeed() ? character->MovementSpeed()->Value() : 0.0f;
    Vector2 p = character->GetTransform()->Position().XY();
    for (float t = 0; t < seconds; t += STEP) p = p + ScriptedPathAt(runTime + t) * (speed * STEP);
    return p;
}

// Presses the key of the next slot that holds something, as a player would.
void PlaygroundDirector::ScriptItemUse() {
    if (!inventory) return;
    itemUseClock += engine::Time::DeltaTime();
    if (itemUseClock < itemUseInterval) return;
    itemUseClock = engine::Mathf::Repeat(itemUseClock, itemUseInterval);
    const auto& slots = inventory->InventorySlots();
    for (size_t i = 0; i < slots.size() && i < 9; ++i) {
        if (!slots[i] || slots[i]->StoredCount() == 0) continue;
        const auto key = static_cast<engine::KeyCode>('1' + i);
        const int64_t now = engine::Time::FrameCount();
        engine::ScriptedInput::PressKey(key, now + 1);
        engine::ScriptedInput::ReleaseKey(key, now + 2);
        ++itemUsesPressed;
        return;
    }
}

void PlaygroundDirector::Reflect(engine::Reflector& r) {
    r("targetMonsters", targetMonsters);
    r("spawnsPerSecond", spawnsPerSecond);
    r("strikeInterval", strikeInterval);
    r("strikeRadius", strikeRadius);
    r("strikeTargets", strikeTargets);
    r("strikeDamageMin", strikeDamageMin);
    r("strikeDamageMax", strikeDamageMax);
    r("strikeKnockback", strikeKnockback);
    r("hitSound", hitSound);
    r("lootInterval", lootInterval);
    r("coinInterval", coinInterval);
    r("chestInterval", chestInterval);
    r("itemUseInterval", itemUseInterval);
}

}  // namespace Nocthar
