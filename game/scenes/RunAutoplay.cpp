#include "game/scenes/RunAutoplay.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <sstream>

#include "engine/core/Application.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Template.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/input/ScriptedInput.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "game/battle/projectiles/Projectile.hpp"
#include "game/abilities/Ability.hpp"
#include "game/abilities/AbilityContainer.hpp"
#include "game/abilities/AbilityManager.hpp"
#include "game/abilities/AbilitySelectionDialog.hpp"
#include "game/abilities/weapons/BazookaGunAbility.hpp"
#include "game/abilities/weapons/FixedDirectionStabAbility.hpp"
#include "game/abilities/weapons/MachineGunAbility.hpp"
#include "game/abilities/weapons/MeleeAbility.hpp"
#include "game/abilities/weapons/ProjectileAbility.hpp"
#include "game/abilities/weapons/SlashAbility.hpp"
#include "game/battle/Character.hpp"
#include "game/battle/EntityManager.hpp"
#include "game/battle/chests/Chest.hpp"
#include "game/battle/monsters/Monster.hpp"
#include "game/battle/pickups/Inventory.hpp"
#include "game/battle/pickups/InventorySlot.hpp"
#include "game/battle/pickups/Collectable.hpp"
#include "game/foundations/blueprints/CharacterBlueprint.hpp"
#include "game/foundations/blueprints/LevelBlueprint.hpp"
#include "game/menu/CrossSceneData.hpp"
#include "game/run/GameOverDialog.hpp"
#include "game/run/LevelManager.hpp"
#include "game/run/StatsManager.hpp"

using engine::Vector2;

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(RunAutoplay);

namespace {
constexpr const char* WEAPONS_FOLDER = "abilities/weapons/";
constexpr size_t BOSS_ROOM = 8;    // the mini bosses and the final boss on the field at once
constexpr size_t SHOT_ROOM = 128;  // the monsters' shots within a look of the character
bool enabled = false;
std::string lastSummary;

void ForgetAutoplay() {
    enabled = false;
    lastSummary.clear();
}
[[maybe_unused]] const bool resetHookAdded = (engine::Application::AddResetHook(&ForgetAutoplay), true);
}  // namespace

void RunAutoplay::SetEnabled(bool on) { enabled = on; }
bool RunAutoplay::Enabled() { return enabled; }
const std::string& RunAutoplay::LastSummary() { return lastSummary; }

void RunAutoplay::OnUpdate() {
    if (finished || !director || !character) return;
    if (director->RunEnded()) {
        // Let go of the stick, and stay a frame or two for the result screen.
        engine::ScriptedInput::SetLeftStick({});
        if (++endFrames > framesAfterEnd) Finish();
        return;
    }
    const LevelBlueprint* level = director->Level();
    if (director->LevelTime() >= (level ? level->levelTime : 0) + overtime) {
        Finish();
        return;
    }
    AnswerOffer();
    UseItems();
    const Vector2 v = Steering();
    // A turn to strike is not the way it goes on. The weapons' reach is the one the
    // steering just read: nothing between changed it.
    if (steeringReach < 0) heading = v;
    engine::ScriptedInput::SetLeftStick(v);
}

// Number keys pick cards and R redraws, read by the dialog in the next frame.
void RunAutoplay::AnswerOffer() {
    AbilitySelectionDialog* dialog = abilitySelectionDialog;
    if (!dialog || !dialog->MenuOpen() || dialog->IsPopulating()) return;
    // A key tapped now is read in the next frame; wait for it to be taken.
    if (pickFrame >= 0 && engine::Time::FrameCount() <= pickFrame + 1) return;
    const std::vector<Ability*>& offer = dialog->DisplayedAbilities();
    if (offer.empty()) return;
    static constexpr engine::KeyCode KEYS[] = {engine::KeyCode::Alpha1, engine::KeyCode::Alpha2,
                                               engine::KeyCode::Alpha3, engine::KeyCode::Alpha4};
    const int32_t pick = ChoosePick(offer, !dialog->HasRefreshed());
    engine::ScriptedInput::TapKey(pick < 0 ? engine::KeyCode::R : KEYS[pick]);
    pickFrame = engine::Time::FrameCount();
    if (pick >= 0) ++picks;
}

// Each card is weighed: a weapon is the only way to fight, and of the weapons those that
// strike on their own (round the character, or at a monster they pick) are worth most,
// since the character looks where it runs. Once armed, levels of the weapons it has and
// the passives that make every weapon stronger come first. An offer worth little is
// redrawn, once a run.
int32_t RunAutoplay::ChoosePick(const std::vector<Ability*>& offer, bool mayRedraw) {
    int32_t weaponsOwned = 0;
    if (AbilityManager* abilities = character ? character->GetAbilityManager() : nullptr)
        for (Ability* a : abilities->OwnedAbilities()) weaponsOwned += IsWeapon(a) ? 1 : 0;
    const size_t n = std::min<size_t>(offer.size(), 4);
    size_t best = 0;
    float bestWorth = -1;
    for (size_t i = 0; i < n; ++i) {
        const float w = Worth(offer[i], weaponsOwned);
        if (w > bestWorth) {
            bestWorth = w;
            best = i;
        }
    }
    const float enough = weaponsOwned == 0 ? 5.0f : 3.0f;
    if (bestWorth < enough && mayRedraw) return -1;
    return static_cast<int32_t>(best);
}

namespace {
struct KindWorth {
    const char* kind;
    float worth;
};
// Weapons by what they do in a crowd for a character that cannot aim at will.
constexpr KindWorth WEAPON_WORTH[] = {
    {"aura", 10},  {"books", 10},   {"bazooka", 9},      {"boomerang", 8}, {"molotov", 8},
    {"slash", 7},  {"machine_gun", 6}, {"grenade", 6},   {"gun", 6},       {"shuriken", 6},
    {"dagger", 5}, {"stab", 5},     {"fixed_stab", 5},   {"gravity_well", 1},
};
// Passives: armour first (it takes a share off every blow of a crowd), then more damage,
// more attacks, a wider reach and speed, then healing.
constexpr KindWorth PASSIVE_WORTH[] = {
    {"armor_upgrade", 8},  {"damage_upgrade", 7}, {"cooldown_upgrade", 7}, {"projectile_count_upgrade", 7},
    {"aoe_upgrade", 6},    {"ice_skates", 6},     {"recovery", 5},         {"lifesteal", 4},
    {"knockback_upgrade", 2}, {"projectile_speed_upgrade", 2},
};
float Lookup(const KindWorth* table, size_t n, const std::string& kind, float otherwise) {
    for (size_t i = 0; i < n; ++i)
        if (kind == table[i].kind) return table[i].worth;
    return otherwise;
}
}  // namespace

float RunAutoplay::Worth(const Ability* ability, int32_t weaponsOwned) {
    if (!ability) return 0;
    const std::string& kind = KindOf(ability);
    if (IsWeapon(ability)) {
        const float base = Lookup(WEAPON_WORTH, std::size(WEAPON_WORTH), kind, 4);
        if (ability->Owned()) return 6 + base * 0.4f - 0.3f * static_cast<float>(ability->Level());
        // A second and third weapon are worth more than any passive; later ones less.
        if (weaponsOwned < 3) return base + 4;
        return weaponsOwned < 5 ? base * 0.8f : weaponsOwned < 6 ? base * 0.5f : base * 0.2f;
    }
    float base = Lookup(PASSIVE_WORTH, std::size(PASSIVE_WORTH), kind, 3);
    // Healing is worth the more the less health is left for the rest of the run.
    if ((kind == "recovery" || kind == "lifesteal") && character && character->MaxHealth() > 0)
        base += 4 * (1 - character->CurrentHealth() / character->MaxHealth());
    return weaponsOwned == 0 ? base * 0.3f : base;
}

const std::string& RunAutoplay::KindOf(const Ability* ability) {
    if (!kindsRead) {
        kindsRead = true;
        if (const LevelBlueprint* level = director ? director->Level() : nullptr)
            for (const engine::Template* prefab : level->abilityPrefabs)
                if (prefab)
                    kinds.push_back({prefab->Root().value("name", std::string()),
                                     std::filesystem::path(prefab->Path()).stem().string(),
                                     prefab->Path().starts_with(WEAPONS_FOLDER)});
    }
    static const std::string none;
    if (!ability) return none;
    const std::string& name = ability->GetGameObject()->Name();
    for (const Kind& k : kinds)
        if (k.object == name) return k.kind;
    return none;
}

bool RunAutoplay::IsWeapon(const Ability* ability) {
    const std::string& kind = KindOf(ability);
    for (const Kind& k : kinds)
        if (!kind.empty() && k.kind == kind) return k.weapon;
    return false;
}

namespace {
// How near its attack a weapon must be for the character to turn to its target: the
// look direction follows the stick a physics step later.
constexpr float TURN_AHEAD = 5.0f / 60.0f;

// The reach of a weapon that strikes along the look direction and strikes now (or
// within the turn), for the thrust or the shots from now; -1 for one that needs no aim.
// hold: how long the turn lasts at most. A blade takes its direction as it starts, so
// the turn ends with the stroke; shots go where the character looks while they fly
// out, so a salvo holds the turn as long as the weighing looks ahead.
float ReachOf(Ability* ability, bool& sideways, float& hold) {
    hold = RunAutoplaySteering::LOOK_AHEAD;
    if (auto* melee = dynamic_cast<MeleeAbility*>(ability)) {
        if (melee->Cooldown().Value() - melee->TimeSinceLastAttack() > TURN_AHEAD) return -1;
        hold = TURN_AHEAD;
        sideways = dynamic_cast<FixedDirectionStabAbility*>(ability) != nullptr;
        if (sideways) return 1.8f;
        return dynamic_cast<SlashAbility*>(ability) ? 1.2f : 1.3f;
    }
    // The machine gun and the bazooka turn on their own.
    if (dynamic_cast<MachineGunAbility*>(ability) || dynamic_cast<BazookaGunAbility*>(ability)) return -1;
    if (auto* gun = dynamic_cast<ProjectileAbility*>(ability)) {
        // A salvo charges its length to the clock: below 0 it is still firing.
        const float since = gun->TimeSinceLastAttack();
        if (gun->Cooldown().Value() - since > TURN_AHEAD && since > 0) return -1;
        return 6;
    }
    return -1;
}
}  // namespace

float RunAutoplay::AimReach(bool& sideways, float& hold) const {
    sideways = false;
    hold = RunAutoplaySteering::LOOK_AHEAD;
    AbilityManager* abilities = character ? character->GetAbilityManager() : nullptr;
    if (!abilities) return -1;
    float reach = -1;
    for (Ability* a : abilities->OwnedAbilities()) {
        bool side = false;
        float held = 0;
        const float r = ReachOf(a, side, held);
        if (r > reach) {
            reach = r;
            sideways = side;
            hold = held;
        }
    }
    return reach;
}

// Each of a ring of directions is weighed by where it leads: monsters near that point
// count against it (sharply within the flee radius, lightly over the crowd radius), gems
// and coins ahead for it, the more the fewer monsters are near, and so does the way it
// went. While the nearest monster is beyond the weapons' reach it closes in. When a
// weapon that strikes where the character looks is about to, the character turns to
// the monster in reach that is safest to face, as a player does, unless every such turn
// is much worse than the best way on.
Vector2 RunAutoplay::Steering() const {
    bool sideways = false;
    float hold = RunAutoplaySteering::LOOK_AHEAD;
    steeringReach = AimReach(sideways, hold);
    if (!character || !entityManager) return {};
    const Vector2 p = character->Position();
    const Monster* boss = director ? director->CurrentBoss() : nullptr;
    std::vector<Threat>& threats = steering.threats;
    threats.clear();
    // Room for the crowd the field holds and the shots near the character, made at the
    // first look rather than whenever a crowd is larger than any before.
    const size_t room = static_cast<size_t>(std::max(0, entityManager->ReservedCrowd())) + BOSS_ROOM + SHOT_ROOM;
    if (threats.capacity() < room) threats.reserve(room);
    if (shots.capacity() < SHOT_ROOM) shots.reserve(SHOT_ROOM);
    // Once the boss is the fight, the character keeps close enough for its weapons to
    // reach while it is well, and backs off when hurt.
    const float health = character->MaxHealth() > 0 ? character->CurrentHealth() / character->MaxHealth() : 1;
    const bool bossFight = boss && entityManager->LivingMonsters().Count() <= 12;
    // Hurt, it keeps a wider berth: every hit now counts for more of what is left.
    const float berth = fleeRadius * (1 + 0.5f * (1 - std::clamp(health, 0.0f, 1.0f)));
    const bool closeIn = bossFight && health > bossFightHealth;
    const float bossKeep = closeIn ? bossFightReach : bossReach;
    Vector2 nearestAt{};
    float nearest = 1e30f;
    float close = 0;  // summed closeness of the monsters within the flee radius
    const float far = crowdRadius + 1.5f;
    for (Monster* m : entityManager->LivingMonsters()) {
        const Vector2 at = m->Position();
        const float d = (at - p).Magnitude();
        if (d < nearest) {
            nearest = d;
            nearestAt = at;
        }
        if (d < fleeRadius) close += 1 - d / fleeRadius;
        // The boss's charge is seen coming: it counts where it will be.
        const Vector2 v = m == boss && m->Body() ? m->Body()->Velocity() : Vector2{};
        if (d < far) threats.push_back({at, v, m == boss ? bossKeep : berth, true, false});
    }
    // Shots, grenades and fires of the monsters, where they will be. The character's top
    // speed says where a direction takes it a moment from now.
    shots.clear();
    const int weaponLayer = engine::LayerNames::Find("MonsterWeapon");
    if (weaponLayer >= 0) engine::Physics2D::OverlapCircleAll(p, 3.5f, engine::LayerMask::Of(weaponLayer), shots);
    for (const engine::Collider2D* shot : shots) {
        if (!shot) continue;
        // A shot flies by its own step, not by its body.
        const Projectile* flying = shot->GetGameObject()->GetComponentInParent<Projectile>();
        const Vector2 v = flying ? flying->Direction() * flying->Speed() : Vector2{};
        threats.push_back({shot->GetTransform()->Position().XY(), v, shotReach, false, false});
    }
    // Only a threat that can come within its reach of the character in the moments
    // weighed needs weighing point by point.
    const UpgradeableMovementSpeed* top = character->MovementSpeed();
    const float speed = std::max(top ? top->Value() : 1.6f, 0.5f);
    for (Threat& m : threats) {
        const float span = m.reach + (speed + m.velocity.Magnitude()) * 0.54f;
        m.near = (m.position - p).SqrMagnitude() < span * span;
    }

    Vector2 gem{};
    float gemDistance = 1e30f;
    for (Collectable* c : entityManager->MagneticCollectables()) {
        if (c->BeingCollected()) continue;
        const Vector2 to = c->GetTransform()->Position().XY() - p;
        const float d = to.Magnitude();
        if (d < gemDistance) {
            gemDistance = d;
            gem = to;
        }
    }
    // A chest is worth a detour: an item, coins or an ability.
    for (Chest* chest : entityManager->Chests()) {
        if (!chest || chest->Opened()) continue;
        const Vector2 to = chest->GetTransform()->Position().XY() - p;
        // Hurt, a chest (which may hold first aid) is worth more.
        const float d = to.Magnitude() * (health < 0.5f ? 0.25f : 0.5f);
        if (d < gemDistance) {
            gemDistance = d;
            gem = to;
        }
    }
    // Beyond the seek radius a gem still draws, lightly: a character without a weapon
    // has nothing else to go for.
    const float gemDraw = seekRadius <= 0 ? 0 : gemDistance < seekRadius ? 1 : 0.3f;
    if (gem.SqrMagnitude() > 0) gem = gem.Normalized() * gemDraw;

    const float t = director ? director->LevelTime() : 0;
    const Vector2 wander = Vector2{std::cos(0.15f * t), std::sin(0.15f * t)};
    // In the boss fight the boss is the one to close in on.
    if (closeIn) {
        nearestAt = boss->Position();
        nearest = (nearestAt - p).Magnitude();
    }
    const Vector2 hunt = nearest < 1e29f && nearest > holdDistance ? (nearestAt - p).Normalized() : Vector2{};
    steering.position = p;
    steering.speed = speed;
    steering.gem = gem;
    steering.close = close;
    steering.closeIn = closeIn;
    steering.hunt = hunt;
    steering.heading = heading;
    steering.wander = wander;
    // The score weighs a way as if the character kept to it for the whole look ahead; a
    // turn held for a share of that costs only that share of what it loses.
    constexpr float AHEAD = RunAutoplaySteering::LOOK_AHEAD;
    const float turnCost = aimCost * (AHEAD / std::clamp(hold, TURN_AHEAD, AHEAD));
    steering.weights = {fleeWeight, crowdRadius, crowdWeight, seekWeight, huntWeight, keepWeight, wanderWeight, turnCost};
    return steering.Choose(steeringReach, sideways);
}

// An item is used by a click on its slot, as a player does: first aid and the potion
// when hurt, the magnet once many gems lie about, the bomb in a thick crowd or when
// hurt among monsters. A click is a press in one frame and the release in the next.
void RunAutoplay::UseItems() {
    if (clickAt.x >= 0) {
        engine::ScriptedInput::SetPointer(-1, clickAt, false);
        clickAt = {-1, -1};
        return;
    }
    Inventory* inventory = entityManager ? entityManager->GetInventory() : nullptr;
    if (!inventory || !character || engine::Time::TimeScale() == 0) return;
    const float health = character->MaxHealth() > 0 ? character->CurrentHealth() / character->MaxHealth() : 1;
    int32_t near = 0, close = 0;
    const Vector2 p = character->Position();
    for (Monster* m : entityManager->LivingMonsters()) {
        const float d2 = (m->Position() - p).SqrMagnitude();
        near += d2 < 9 ? 1 : 0;
        close += d2 < 4 ? 1 : 0;
    }
    const int32_t gems = entityManager->MagneticCollectables().Count();
    // A bomb is best spent on a boss that has few monsters left by it.
    const bool bossFight = director && director->CurrentBoss() && entityManager->LivingMonsters().Count() <= 12;
    for (InventorySlot* slot : inventory->InventorySlots()) {
        if (!slot || slot->StoredCount() == 0 || !slot->GetCollectableType()) continue;
        const std::string& kind = ItemKind(slot->GetCollectableType());
        // In the boss fight first aid keeps the character close enough to strike.
        const bool use = (kind == "health" && health < (bossFight ? 0.7f : 0.55f)) || (kind == "red_potion" && health < 0.65f) ||
                         (kind == "magnet" && gems >= 12) ||
                         (kind == "bomb" && (near >= 25 || bossFight || (health < 0.4f && near >= 6)));
        if (!use) continue;
        auto* rect = slot->GetComponent<engine::RectTransform>();
        if (!rect) continue;
        clickAt = rect->ScreenRect().Center();
        engine::ScriptedInput::SetPointer(-1, clickAt, true);
        return;
    }
}

// Read once per kind: the frame's look at the slots makes no strings.
const std::string& RunAutoplay::ItemKind(const CollectableType* type) {
    for (const auto& [known, kind] : itemKinds)
        if (known == type) return kind;
    itemKinds.emplace_back(type, std::filesystem::path(type->Path()).stem().string());
    return itemKinds.back().second;
}

std::string RunAutoplay::Summary() const {
    const bool ended = director && director->RunEnded() && gameOverDialog && gameOverDialog->WasOpened();
    const std::string& mode = CrossSceneData::PlayMode();
    const CharacterBlueprint* blueprint = character ? character->Blueprint() : nullptr;
    GameOverData r;
    if (ended) {
        r = gameOverDialog->Report();
    } else {
        // The statistics so far, scored as the result screen would without the boss.
        r.result = "Unfinished";
        r.mode = mode;
        r.characterName = blueprint ? blueprint->name : std::string();
        r.level = character ? character->CurrentLevel() : 0;
        r.playTime = GameOverDialog::Round(director ? director->LevelTime() : 0);
        r.monstersKilled = statsManager ? statsManager->MonstersKilled() : 0;
        r.damageDealt = GameOverDialog::Round(statsManager ? statsManager->DamageDealt() : 0);
        r.damageTaken = GameOverDialog::Round(statsManager ? statsManager->DamageTaken() : 0);
        r.point = GameOverDialog::CalculatePoint(mode, r.playTime, r.damageDealt, r.monstersKilled, false);
        // The HUD's slots as the result screen would list them.
        if (AbilityManager* abilities = character ? character->GetAbilityManager() : nullptr)
            for (const AbilityContainer* slot : abilities->abilityContainer) {
                if (!slot) continue;
                const engine::Sprite* icon = slot->AbilityImage() ? slot->AbilityImage()->GetSprite() : nullptr;
                r.abilities.push_back((icon ? icon->Name() : std::string()) + "-" + std::to_string(slot->Level()));
            }
    }
    std::ostringstream out;
    out << "== Run statistics ==\n"
        << "Mode: " << r.mode << "\n"
        << "Character: " << r.characterName << "\n"
        << "Result: " << r.result << "\n"
        << "Time: " << r.playTime << " s\n"
        << "Level: " << r.level << "\n"
        << "Monsters killed: " << r.monstersKilled << "\n"
        << "Damage dealt: " << r.damageDealt << "\n"
        << "Damage taken: " << r.damageTaken << "\n"
        << "Coins gained: " << (statsManager ? statsManager->CoinsGained() : 0) << "\n"
        << "Abilities picked: " << picks << "\n"
        << "Abilities:";
    for (const std::string& a : r.abilities) out << ' ' << a;
    out << "\n"
        << "Score: " << r.point << "\n"
        << "== End of run statistics ==\n";
    return out.str();
}

void RunAutoplay::Finish() {
    finished = true;
    lastSummary = Summary();
    engine::Application::Quit();
}

}  // namespace Nocthar
