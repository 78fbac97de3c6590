/*
 * Makes one instance of each ability template and keeps them in two weighted pools, owned and new.
 * SelectAbilities draws an offer out of the pools, and the offered abilities stay outside both
 * until ReturnAbilities puts them back, by then perhaps owned. Starting abilities are selected
 * during Init, and the HUD row follows each owned ability as it returns. The manager also keeps
 * the registry of upgradeable values, from which Forget removes those of an ability that goes
 * away.
 */
#include "game/abilities/AbilityManager.hpp"

#include <algorithm>
#include <string>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Transform.hpp"
#include "game/abilities/Ability.hpp"
#include "game/abilities/AbilityContainer.hpp"
#include "game/battle/Character.hpp"
#include "game/foundations/blueprints/CharacterBlueprint.hpp"
#include "game/foundations/blueprints/LevelBlueprint.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(AbilityManager);

namespace {
std::string LevelLabel(int32_t level) { return "lv. " + std::to_string(level); }
}  // namespace

// The weight is a running sum that PullAbility draws against. Adding an ability twice would count
// its weight twice.
void AbilityManager::WeightedAbilities::Add(Ability* ability) {
    abilities.Add(ability);
    weight += ability->DropWeight();
}

// Only for an ability that is in the list: the weight drops without a check, so Forget asks
// Contains first. The rarity must not change while the ability is inside, or the sum would no
// longer match.
void AbilityManager::WeightedAbilities::Remove(Ability* ability) {
    weight -= ability->DropWeight();
    abilities.Remove(ability);
}

void AbilityManager::Init(LevelBlueprint* level, EntityManager* entityManager, Character* player,
                          AbilityManager* givenManager) {
    levelBlueprint = level;
    playerCharacter = player;
    // Emptied before any MakeAbility: making an ability registers its values with givenManager,
    // and when that is this manager a later reset would lose them.
    registeredUpgradeableValues = {};
    ownedAbilities = {};

    const CharacterBlueprint* blueprint = player ? player->Blueprint() : nullptr;
    // The reference below may bind to this empty list, so it must live as long as starting does.
    const std::vector<engine::Template*> none;
    const std::vector<engine::Template*>& starting = blueprint ? blueprint->startingAbilities : none;
    for (engine::Template* prefab : starting) {
        if (!prefab) continue;
        Ability* ability = MakeAbility(*prefab, entityManager, player, givenManager);
        if (!ability) continue;
        // Starting abilities are picked whatever their requirements say.
        ability->Select();
        ownedAbilities.Add(ability);
        ShowInSlot(ability);
    }

    newAbilities = {};
    // Without a level there are no new abilities to offer, so neither spare slots nor room for
    // draws are made.
    if (!levelBlueprint) return;
    for (engine::Template* prefab : levelBlueprint->abilityPrefabs) {
        if (!prefab) continue;
        // A level may list a starting template too; a second instance of it would be offered as
        // new.
        bool isStarting = false;
        for (const engine::Template* s : starting) isStarting = isStarting || s == prefab;
        if (isStarting) continue;
        if (Ability* ability = MakeAbility(*prefab, entityManager, player, givenManager)) newAbilities.Add(ability);
    }
    MakeSpareSlots();
    // An offer's draw walks copies of the pools: room for all of them, once.
    const size_t all = static_cast<size_t>(ownedAbilities.Count() + newAbilities.Count());
    ownedAvail.Reserve(all);
    newAvail.Reserve(all);
    ownedAbilities.Reserve(all);
    newAbilities.Reserve(all);
}

void AbilityManager::MakeSpareSlots() {
    // Every ability not owned yet may be picked, and an icon not shown yet then takes a
    // slot of its own on the ability's first return. Those slots are made now, hidden,
    // so that a pick in the middle of a fight makes no objects.
    spareSlots.clear();
    nextSpareSlot = 0;
    if (!abilityContainerPrefab) return;
    // One spare slot for each distinct icon not in the row yet. Three new abilities, two sharing
    // an icon and one with the icon of a starting ability, need a single slot.
    std::vector<const engine::Sprite*> shown;
    for (const AbilityContainer* slot : abilityContainer)
        if (slot->AbilityImage()) shown.push_back(slot->AbilityImage()->GetSprite());
    for (const Ability* ability : newAbilities) {
        if (std::find(shown.begin(), shown.end(), ability->Image()) != shown.end()) continue;
        shown.push_back(ability->Image());
        engine::GameObject* go = MakeSlotObject();
        if (!go) continue;
        go->SetActive(false);
        spareSlots.push_back(engine::ObjectRef<engine::GameObject>(go));
    }
}

engine::GameObject* AbilityManager::MakeSlotObject() const {
    return engine::Instantiate(*abilityContainerPrefab, abilitiesParent ? abilitiesParent->GetTransform() : nullptr);
}

Ability* AbilityManager::MakeAbility(const engine::Template& prefab, EntityManager* entityManager, Character* player,
                                     AbilityManager* givenManager) {
    engine::GameObject* go = engine::Instantiate(prefab, GetTransform());
    Ability* ability = go ? go->GetComponent<Ability>() : nullptr;
    if (!ability) {
        engine::Log::Error("Ability template \"" + prefab.Path() + "\" carries no ability");
        if (go) engine::Destroy(go);
        return nullptr;
    }
    // Init points keeper at givenManager, so keeper can be set to this manager only afterwards.
    ability->Init(givenManager, entityManager, player);
    // The pools are this manager's whichever manager the values were given to.
    ability->keeper = engine::ObjectRef<engine::Component>(this);
    return ability;
}

void AbilityManager::ShowInSlot(Ability* ability) {
    // Slots are matched by sprite, so abilities with the same icon share one slot, which shows the
    // level of the one shown last.
    for (AbilityContainer* slot : abilityContainer) {
        if (slot->AbilityImage() && slot->AbilityImage()->GetSprite() == ability->Image()) {
            slot->SetLevel(ability->Level());
            if (slot->LevelText()) slot->LevelText()->SetText(LevelLabel(ability->Level()));
            return;
        }
    }
    if (!abilityContainerPrefab) return;
    // The spare slots were made in the order of the row; the next one is shown.
    engine::GameObject* go = nullptr;
    while (!go && nextSpareSlot < spareSlots.size()) go = spareSlots[nextSpareSlot++].Get();
    if (go)
        go->SetActive(true);
    else
        go = MakeSlotObject();
    AbilityContainer* slot = go ? go->GetComponentInChildren<AbilityContainer>(true) : nullptr;
    if (!slot) return;
    if (engine::Image* icon = slot->AbilityImage()) {
        icon->SetSprite(ability->Image());
        if (ability->Image())
            if (auto* rect = icon->GetComponent<engine::RectTransform>())
                rect->SetSizeDelta({static_cast<float>(ability->Image()->Rect().width),
                                    static_cast<float>(ability->Image()->Rect().height)});
    }
    slot->SetLevel(ability->Level());
    if (slot->LevelText()) slot->LevelText()->SetText(LevelLabel(ability->Level()));
    // From here on the loop above finds this slot, so the ability's next return only updates its
    // level.
    abilityContainer.push_back(slot);
}

// Moves the abilities that may still be picked from pool to available; those at their highest
// level stay behind. The removal takes a second walk because the first one is still going over the
// pool.
void AbilityManager::ExtractAvailableAbilities(WeightedAbilities& pool, WeightedAbilities& available) {
    available.Clear();
    for (Ability* ability : pool)
        if (ability->RequirementsMet()) available.Add(ability);
    for (Ability* ability : available) pool.Remove(ability);
}

bool AbilityManager::ResolveChance(float chance) {
    const float r = engine::Random::Range(0.0f, 1.0f);
    // A chance of 0 or less never succeeds and one above 1 always does, so the formulas below need
    // no clamping.
    return r < chance;
}

// Luck 1 gives 0, so three cards; luck 2 gives 0.5, and luck 4 gives 0.75.
float AbilityManager::FourthChance() const {
    const float luck = playerCharacter ? playerCharacter->Luck() : 1;
    return 1 - 1 / luck;
}

// An even player level favours owned abilities: with luck 1 the chance is 0.6 on even levels and
// 0.3 on odd ones. With luck 2 it is 1.1, a certainty, and 0.8.
float AbilityManager::OwnedChance() const {
    const float luck = playerCharacter ? playerCharacter->Luck() : 1;
    const int32_t level = playerCharacter ? playerCharacter->CurrentLevel() : 1;
    return (level % 2 == 0 ? 1.6f : 1.3f) - 1 / luck;
}

Ability* AbilityManager::PullAbility(WeightedAbilities& pool) {
    const float r = engine::Random::Range(0.0f, pool.Weight());
    float sum = 0;
    // Each ability covers a stretch as long as its weight. With weights 50, 25 and 15 a draw of 60
    // passes the first, as 60 is not below 50, and takes the second, whose stretch ends at 75.
    // Removing during the walk works because the function returns at once.
    for (Ability* ability : pool) {
        sum += ability->DropWeight();
        if (r < sum) {
            pool.Remove(ability);
            return ability;
        }
    }
    engine::Log::Error("Failed to pull ability!");
    return nullptr;
}

Ability* AbilityManager::PullUntilFound(WeightedAbilities& pool) {
    // An empty pool must be caught here, as the loop would never end on it. A draw equal to the
    // whole weight finds nothing and is simply repeated.
    if (pool.Count() == 0) return nullptr;
    for (;;)
        if (Ability* ability = PullAbility(pool)) return ability;
}

std::vector<Ability*> AbilityManager::SelectAbilities() {
    std::vector<Ability*> offer;
    SelectAbilities(offer);
    return offer;
}

void AbilityManager::SelectAbilities(std::vector<Ability*>& offer) {
    offer.clear();
    ExtractAvailableAbilities(ownedAbilities, ownedAvail);
    ExtractAvailableAbilities(newAbilities, newAvail);

    const int32_t total = ResolveChance(FourthChance()) ? 4 : 3;

    // At most two owned abilities get a chance here, and the count is fixed before the draws, so
    // the pool cannot run empty under them.
    const int32_t ownedTries = ownedAvail.Count() >= 2 ? 2 : ownedAvail.Count();
    for (int32_t i = 0; i < ownedTries; ++i)
        if (ResolveChance(OwnedChance())) offer.push_back(PullUntilFound(ownedAvail));

    // New abilities take the places left: two owned picks in an offer of three leave one.
    int32_t newPicks = total - static_cast<int32_t>(offer.size());
    if (newPicks > newAvail.Count()) newPicks = newAvail.Count();
    for (int32_t i = 0; i < newPicks; ++i) offer.push_back(PullUntilFound(newAvail));

    // When new abilities run short, owned ones fill up without a chance roll. If both run out, the
    // offer has fewer cards than total.
    while (static_cast<int32_t>(offer.size()) < total && ownedAvail.Count() > 0)
        offer.push_back(PullUntilFound(ownedAvail));

    // Only what was not drawn goes back. The offered abilities must come back through
    // ReturnAbilities, or they could not be drawn again.
    for (Ability* ability : newAvail) newAbilities.Add(ability);
    for (Ability* ability : ownedAvail) ownedAbilities.Add(ability);
    newAvail.Clear();
    ownedAvail.Clear();
}

void AbilityManager::ReturnAbilities(const std::vector<Ability*>& abilities) {
    for (Ability* ability : abilities) {
        // The pools hold plain pointers, so an ability about to be destroyed must not enter one
        // again.
        if (!ability || ability->IsDestroyRequested()) continue;
        if (!ability->Owned()) {
            newAbilities.Add(ability);
        } else {
            ownedAbilities.Add(ability);
            ShowInSlot(ability);
        }
    }
}

// Looks at the pools alone: abilities out on an offer do not count until they are returned.
bool AbilityManager::HasAvailableAbilities() {
    for (Ability* ability : ownedAbilities)
        if (ability->RequirementsMet()) return true;
    for (Ability* ability : newAbilities)
        if (ability->RequirementsMet()) return true;
    return false;
}

// An ability on offer is in neither pool, hence the checks before each removal. They also let a
// repeated call pass without effect.
void AbilityManager::Forget(Ability* ability) {
    if (ownedAbilities.Contains(ability)) ownedAbilities.Remove(ability);
    if (newAbilities.Contains(ability)) newAbilities.Remove(ability);
    // Its values die with it; a later stat upgrade must not reach them.
    for (IUpgradeableValue* value : ability->upgradeableValues)
        if (registeredUpgradeableValues.Contains(value)) registeredUpgradeableValues.Remove(value);
}

void AbilityManager::RegisterUpgradeableValue(IUpgradeableValue* upgradeableValue, bool inUse) {
    upgradeableValue->Register(this);
    registeredUpgradeableValues.Add(upgradeableValue);
    // The stat upgrades' snapshot has room for the whole registry.
    const size_t values = static_cast<size_t>(registeredUpgradeableValues.Count());
    // Grows in large steps so that registrations seldom allocate: the 17th value, with room for
    // 16, raises it to 34.
    if (upgradeWalk.capacity() < values) upgradeWalk.reserve(std::max<size_t>(16, 2 * values));
    if (inUse) upgradeableValue->RegisterInUse();
}

void AbilityManager::DestroyActiveAbilities() {
    // Forget removes from ownedAbilities, so the walk goes over a copy. When OnDestroy calls
    // Forget again, nothing is left to remove.
    std::vector<Ability*> owned;
    for (Ability* ability : ownedAbilities) owned.push_back(ability);
    for (Ability* ability : owned) {
        Forget(ability);
        engine::Destroy(ability->GetGameObject());
    }
}

void AbilityManager::Reflect(engine::Reflector& r) {
    r("abilitiesParent", abilitiesParent);
    r("abilityContainerPrefab", abilityContainerPrefab);
}

}  // namespace Nocthar
