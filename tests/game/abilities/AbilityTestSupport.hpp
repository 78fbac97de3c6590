#pragma once
// The ability tests' run: the battle field of the battle tests with an ability manager
// whose abilities come from templates made here (a stand-in weapon with a damage
// value, so that stat upgrades and in-use counters have something to reach) or from
// content (the passives).
#include <memory>
#include <string>
#include <vector>

#include "../battle/BattleTestSupport.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Template.hpp"
#include "game/abilities/Ability.hpp"
#include "game/abilities/AbilityManager.hpp"
#include "game/abilities/values/UpgradeableDamage.hpp"

namespace ability_test {

// A weapon-like ability: one damage value whose steps set its level cap.
struct TestWeapon : Nocthar::Ability {
    Nocthar::UpgradeableDamage damage;
    int uses = 0;
    void Reflect(engine::Reflector& r) override {
        Ability::Reflect(r);
        r("damage", damage);
    }

protected:
    void Use() override {
        Ability::Use();
        ++uses;
        GetGameObject()->SetActive(true);
    }
    void CollectUpgradeableValues(std::vector<Nocthar::IUpgradeableValue*>& values) override {
        values.push_back(&damage);
        Ability::CollectUpgradeableValues(values);
    }
};

inline bool RegisterTestAbilities() {
    static const bool done = engine::ComponentRegistry::Add<TestWeapon>("TestWeapon");
    return done;
}

class AbilityTest : public battle_test::BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        ASSERT_TRUE(RegisterTestAbilities());
        abilities = engine::GameObject::Create("Abilities")->AddComponent<Nocthar::AbilityManager>();
    }

    // A stand-in weapon template with an icon of its own (the content icons in turn);
    // steps gives the number of damage steps.
    engine::Template* Weapon(const std::string& name, const char* rarity = "Common", int steps = 3) {
        static const char* const ICONS[] = {"aoe_upgrade", "armor_upgrade", "cooldown_upgrade", "damage_upgrade",
                                            "ice_skates", "knockback_upgrade", "projectile_count_upgrade",
                                            "projectile_speed_upgrade", "lifesteal", "recovery"};
        std::string upgrades;
        for (int i = 0; i < steps; ++i) upgrades += (i ? ", " : "") + std::string("0.5");
        const std::string icon = std::string("abilities/sprites/") + ICONS[templates.size() % 10] + ".json";
        auto t = engine::Template::FromJson(R"({"type": "Template", "root": {"name": ")" + name +
                                            R"(", "active": false, "components": [{"type": "TestWeapon", "rarity": ")" +
                                            rarity + R"(", "image": ")" + icon +
                                            R"(", "damage": {"value": 10, "upgrades": [)" + upgrades + "]}}]}}");
        EXPECT_TRUE(t) << name;
        engine::Template* raw = t.get();
        templates.push_back(std::move(t));
        return raw;
    }
    engine::Template* Content(const std::string& path) {
        auto* t = engine::AssetDatabase::Load<engine::Template>(path);
        EXPECT_NE(t, nullptr) << path;
        return t;
    }

    // Starts the run: starting abilities from the character's blueprint, the rest from
    // the level; the character registers its own values afterwards, as at a run start.
    void StartRun(std::vector<engine::Template*> starting, std::vector<engine::Template*> offered, float luck = 1) {
        player->Blueprint()->startingAbilities = std::move(starting);
        player->Blueprint()->luck = luck;
        level.abilityPrefabs = std::move(offered);
        abilities->Init(&level, manager, player, abilities);
        player->Init(manager, abilities, nullptr, 0, 0, 0, 0);
    }

    // The ability instance made from a template, by its object's name.
    template <class A = Nocthar::Ability>
    A* Find(const std::string& name) const {
        for (size_t i = 0; i < abilities->GetGameObject()->ChildCount(); ++i) {
            engine::GameObject* child = abilities->GetGameObject()->Child(i);
            if (child->Name() == name) return dynamic_cast<A*>(child->GetComponent<Nocthar::Ability>());
        }
        return nullptr;
    }
    static std::vector<std::string> Names(const Nocthar::AbilityManager::WeightedAbilities& pool) {
        std::vector<std::string> names;
        for (Nocthar::Ability* a : pool) names.push_back(a->GetGameObject()->Name());
        return names;
    }
    static std::vector<std::string> Names(const std::vector<Nocthar::Ability*>& offer) {
        std::vector<std::string> names;
        for (Nocthar::Ability* a : offer) names.push_back(a->GetGameObject()->Name());
        return names;
    }

    Nocthar::AbilityManager* abilities = nullptr;
    std::vector<std::unique_ptr<engine::Template>> templates;
};

}  // namespace ability_test
