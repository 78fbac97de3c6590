/*
 * Builds its world in order of dependency: component kinds are registered first, then come the
 * templates that name them, the blueprints that point to those templates, the level, the player
 * and the manager. SetUp creates the manager but does not initialise it, so a test can still edit
 * the level or rebuild the manager first. The manager gets the level and the player through
 * InitManager, which therefore belongs before the first Spawn. Blueprints and level are fixture
 * members handed out by address.
 */
#pragma once
// A small battle field for the monster and entity-manager tests: a camera showing
// 20 x 10 units, the player character on the Player layer, the run statistics, and an
// entity manager set up with a level of the four monster groups (content templates,
// blueprints made here), plus stand-in pooled kinds that record how they are used.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.hpp"
#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Screen.hpp"
#include "engine/core/Template.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/battle/EntityManager.hpp"
#include "game/battle/MainCharacter.hpp"
#include "game/battle/boomerangs/Boomerang.hpp"
#include "game/battle/chests/Chest.hpp"
#include "game/battle/monsters/BossMonster.hpp"
#include "game/battle/monsters/Monster.hpp"
#include "game/battle/pickups/ExpGem.hpp"
#include "game/battle/projectiles/Projectile.hpp"
#include "game/battle/throwables/Throwable.hpp"
#include "game/foundations/blueprints/LevelBlueprint.hpp"
#include "game/foundations/blueprints/monsters/BoomerangMonsterBlueprint.hpp"
#include "game/foundations/blueprints/monsters/BossMonsterBlueprint.hpp"
#include "game/foundations/blueprints/monsters/MeleeMonsterBlueprint.hpp"
#include "game/foundations/blueprints/monsters/RangedMonsterBlueprint.hpp"
#include "game/foundations/blueprints/monsters/ThrowingMonsterBlueprint.hpp"
#include "game/menu/CrossSceneData.hpp"
#include "game/run/StatsManager.hpp"
#include "support/EngineTest.hpp"

namespace battle_test {

// Records what its spawner asked of it.
struct TestProjectile : Nocthar::Projectile {
    int inits = 0;
    engine::Vector2 setupPosition, launched;
    float damage = 0;
    int launches = 0;
    // The count is not reset anywhere in this type, so an object that is handed out again still
    // shows how often it was initialised.
    void Init(Nocthar::EntityManager*, Nocthar::Character*) override { ++inits; }
    // Only position and damage are kept. The launch count is left alone, so on a reused projectile
    // it goes on from the earlier use.
    void Setup(int32_t, engine::Vector2 position, float d, float, float, engine::LayerMask) override {
        setupPosition = position;
        damage = d;
    }
    void Launch(engine::Vector2 direction) override {
        launched = direction;
        ++launches;
    }
};
struct TestThrowable : Nocthar::Throwable {
    engine::Vector2 target;
    int throws = 0;
    void Init(Nocthar::EntityManager*, Nocthar::Character*) override {}
    void Setup(int32_t, engine::Vector2, float, float, float, engine::LayerMask) override {}
    void Throw(engine::Vector2 to) override {
        target = to;
        ++throws;
    }
    // A fixed time, whatever the distance, keeps results that depend on it easy to predict.
    float ThrowTime() const override { return 2; }
};
struct TestBoomerang : Nocthar::Boomerang {
    engine::Vector2 target;
    engine::Transform* back = nullptr;
    int throws = 0;
    void Init(Nocthar::EntityManager*, Nocthar::Character*) override {}
    void Setup(int32_t, engine::Vector2, float, float, float, float, engine::LayerMask) override {}
    void Throw(engine::Transform* returnTransform, engine::Vector2 to) override {
        // Only the pointer is stored, so it may be read just as long as the thrower's object
        // exists.
        back = returnTransform;
        target = to;
        ++throws;
    }
};
struct TestGem : Nocthar::ExpGem {
    Nocthar::GemType type{};
    // Starting at true makes a Setup call that passes false visible.
    bool animated = true;
    void Init(Nocthar::EntityManager*, Nocthar::Character*) override {}
    // A collected gem does nothing, so it stays where it was placed and can still be inspected.
    void Collect(CollectionMode) override {}
    void Setup(engine::Vector2 position, Nocthar::GemType t, bool spawnAnimation) override {
        // The gem has to be moved for real, so that tests can find it by its position.
        GetTransform()->SetPosition({position, 0});
        type = t;
        animated = spawnAnimation;
    }
};
struct TestChest : Nocthar::Chest {
    Nocthar::ChestBlueprint* blueprint = nullptr;
    std::vector<bool> opened;  // openedByPlayer of every OpenChest
    void Init(Nocthar::EntityManager*, Nocthar::Character*, engine::Transform*) override {}
    void Setup(Nocthar::ChestBlueprint* b) override {
        blueprint = b;
        // A chest that is set up again starts with an empty record, so openings from an earlier
        // use do not mix in.
        opened.clear();
    }
    void OpenChest(bool openedByPlayer) override { opened.push_back(openedByPlayer); }
};
// Adds no behaviour: it gives the boss class a type that can be registered under a name for the
// template below.
struct TestBoss : Nocthar::BossMonster {};

inline bool RegisterTestKinds() {
    // The static runs the registration once per process, although SetUp calls this for every test.
    // The chain stops at the first failure, and that result is returned to all later calls too.
    static const bool done = engine::ComponentRegistry::Add<TestProjectile>("TestProjectile") &&
                             engine::ComponentRegistry::Add<TestThrowable>("TestThrowable") &&
                             engine::ComponentRegistry::Add<TestBoomerang>("TestBoomerang") &&
                             engine::ComponentRegistry::Add<TestGem>("TestGem") &&
                             engine::ComponentRegistry::Add<TestChest>("TestChest") &&
                             engine::ComponentRegistry::Add<TestBoss>("TestBoss");
    return done;
}

class BattleTest : public testing_support::EngineTest {
protected:
    // Groups of the level: melee, ranged, throwing, boomerang.
    static constexpr int MELEE = 0, RANGED = 1, THROWING = 2, BOOMERANG = 3;

    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(RegisterTestKinds());
        engine::Screen::SetSize(200, 100);
        auto* cam = engine::GameObject::Create("Camera");
        cam->GetTransform()->SetPosition({0, 0, -10});
        // The size is half the visible height: 10 units high and, at a 200 by 100 screen, 20 wide,
        // so one unit covers 10 pixels.
        cam->AddComponent<engine::Camera>()->SetOrthographicSize(5);

        // The JSON inside names component types, so this works only after RegisterTestKinds.
        projectile = Tmpl("TestProjectile");
        throwable = Tmpl("TestThrowable");
        boomerang = Tmpl("TestBoomerang");
        gem = Tmpl("TestGem");
        chest = Tmpl("TestChest");
        // Unlike the templates above, this one is not put into the asset database: the fixture
        // owns it and makes a new one for each test.
        bossTemplate = engine::Template::FromJson(
            R"({"type": "Template", "root": {"name": "Boss", "layer": "Monster", "components": [
                {"type": "Rigidbody2D", "fixedRotation": true}, {"type": "CircleCollider2D", "radius": 0.2},
                {"type": "TestBoss"}], "children": [{"name": "Sprite", "components": [
                {"type": "SpriteRenderer", "sprite": "battle/sprites/melee_walk0.json"}, {"type": "SpriteAnimator"}]}]}})");
        ASSERT_TRUE(projectile && throwable && boomerang && gem && chest && bossTemplate);

        Blueprint(melee, "battle/sprites/melee");
        // The mask is looked up by layer name and copied into the other blueprints below, so it
        // has to be set before them. MakePlayer puts the player on the same layer.
        melee.meleeLayer = engine::LayerMask::Of(engine::LayerNames::Find("Player"));
        Blueprint(ranged, "battle/sprites/ranged");
        ranged.projectilePrefab = projectile;
        ranged.targetLayer = melee.meleeLayer;
        ranged.projectileSpeed = 4;
        ranged.range = 5;
        ranged.timeAllowedOutsideRange = 1;
        Blueprint(throwing, "battle/sprites/throwing");
        throwing.throwablePrefab = throwable;
        throwing.targetLayer = melee.meleeLayer;
        throwing.range = 4;
        throwing.timeAllowedOutsideRange = 1;
        Blueprint(boomer, "battle/sprites/boomerang");
        boomer.boomerangPrefab = boomerang;
        boomer.targetLayer = melee.meleeLayer;
        boomer.boomerangDamage = 3;
        boomer.boomerangAttackSpeed = 0.5f;
        boomer.range = 4;
        boomer.throwRange = 4;
        boomer.throwTime = 1;

        Blueprint(boss, "battle/sprites/melee");
        boss.meleeLayer = melee.meleeLayer;

        // Both arrays must keep the order of the constants MELEE to BOOMERANG, because Spawn uses
        // the group number as an index into level.monsters.
        const char* templates[] = {"melee", "ranged", "throwing", "boomerang"};
        Nocthar::MonsterBlueprint* blueprints[] = {&melee, &ranged, &throwing, &boomer};
        for (int i = 0; i < 4; ++i) {
            level.monsters.push_back(
                {engine::AssetDatabase::Load<engine::Template>(std::string("battle/templates/") + templates[i] + "_monster.json"),
                 {blueprints[i]}});
            // Checked for each group, so a template that fails to load is reported by name and not
            // as a null pointer at the first spawn.
            ASSERT_NE(level.monsters.back().monstersPrefab, nullptr) << templates[i];
        }
        // The level stores a bare pointer; the template behind it remains owned by the fixture.
        level.finalBoss.bossPrefab = bossTemplate.get();

        MakePlayer();
        MakeManager();
    }

    // The character and mode a test put into the cross-scene data would otherwise be
    // the next scene's in this process (a playground or a run with a tester's speed).
    void TearDown() override {
        EngineTest::TearDown();  // the scene's objects go first: the character reads its blueprint
        Nocthar::CrossSceneData::SetCharacterBlueprint(nullptr);
        Nocthar::CrossSceneData::SetPlayMode("");
    }

    // A one-component template, registered under "tests/battle/<component>" so that
    // content can name it.
    static engine::Template* Tmpl(const char* component) {
        const std::string path = std::string("tests/battle/") + component;
        // SetUp asks for the same templates before every test, so one that the database already
        // holds is returned as it is. A missing asset gives null here and falls through to the
        // code that builds it.
        if (auto* known = dynamic_cast<engine::Template*>(engine::AssetDatabase::LoadAny(path))) return known;
        auto t = engine::Template::FromJson(std::string(R"({"type": "Template", "root": {"name": ")") + component +
                                            R"(", "components": [{"type": ")" + component + R"("}]}})");
        // Ownership passes to the database, which is why callers keep plain pointers. The static
        // cast is enough because the object was created as a Template just above.
        return static_cast<engine::Template*>(engine::AssetDatabase::Add(path, std::move(t)));
    }

    // Fills in what all monster kinds have in common. The sprite path is a prefix that must exist
    // with the endings _walk0.json and _walk1.json, and it doubles as the blueprint's name.
    void Blueprint(Nocthar::MonsterBlueprint& b, const std::string& sprites) {
        b.name = sprites;
        b.hp = 10;
        b.atk = 4;
        b.atkspeed = 1;
        b.movespeed = 1.2f;
        b.acceleration = 12;
        b.walkSpriteSequence = {engine::AssetDatabase::Load<engine::Sprite>(sprites + "_walk0.json"),
                                engine::AssetDatabase::Load<engine::Sprite>(sprites + "_walk1.json")};
        b.walkFrameTime = 0.2f;
    }

    void MakePlayer() {
        characterBlueprint.name = "Tester";
        characterBlueprint.hp = 100;
        characterBlueprint.movespeed = 1.5f;
        characterBlueprint.acceleration = 10;
        // The character gets a copy, so changes made to it during a run do not reach the fixture's
        // own blueprint. It must be in place before MainCharacter is initialised.
        Nocthar::CrossSceneData::SetCharacterBlueprint(characterBlueprint.Copy());
        stats = engine::GameObject::Create("Stats")->AddComponent<Nocthar::StatsManager>();
        auto* go = engine::GameObject::Create("Player");
        go->SetLayer(engine::LayerNames::Find("Player"));
        playerBody = go->AddComponent<engine::Rigidbody2D>();
        playerBody->SetFixedRotation(true);
        auto* box = go->AddComponent<engine::BoxCollider2D>();
        box->SetSize({0.3f, 0.4f});
        // The body, the box and this child with its renderer and animator are all attached before
        // MainCharacter is added and initialised.
        auto* sprite = engine::GameObject::Create("Sprite", go->GetTransform());
        sprite->AddComponent<engine::SpriteRenderer>();
        sprite->AddComponent<Nocthar::SpriteAnimator>();
        player = go->AddComponent<Nocthar::MainCharacter>();
        // The same box serves as the physical body and as the melee hitbox, so both are 0.3 by 0.4
        // units.
        player->meleeHitboxCollider = box;
        player->Init(nullptr, nullptr, stats, 0, 0, 0, 0);
    }

    // Call it again before InitManager to test other spawn settings. Both numbers are written into
    // the JSON as text, 2 as 2.000000, and the references with # carry the names of the child
    // objects listed at the end.
    void MakeManager(float buffer = 2, float directionWeight = 1) {
        managerTemplate = engine::Template::FromJson(
            R"({"type": "Template", "root": {"name": "Manager", "components": [{"type": "EntityManager",
                "monsterSpawnBufferDistance": )" + std::to_string(buffer) + R"(, "playerDirectionSpawnWeight": )" +
            std::to_string(directionWeight) + R"(,
                "monsterPoolParent": "#Monsters", "expGemPool": "#Gems", "chestPool": "#Chests",
                "expGemPrefab": "tests/battle/TestGem", "chestPrefab": "tests/battle/TestChest",
                "textPrefab": "battle/templates/damage_text.json", "textPool": "#Texts",
                "gridSize": [40, 40], "gridDimensions": {"x": 20, "y": 20}}],
              "children": [{"name": "Monsters"}, {"name": "Gems", "components": [{"type": "ExpGemPool"}]},
                           {"name": "Chests", "components": [{"type": "ChestPool"}]},
                           {"name": "Texts", "components": [{"type": "DamageTextPool"}]}]}})");
        ASSERT_TRUE(managerTemplate);
        // A second call replaces the manager that SetUp made, so its object is destroyed and two
        // managers do not share the scene.
        if (manager) engine::Destroy(manager->GetGameObject());
        manager = engine::Instantiate(*managerTemplate)->GetComponent<Nocthar::EntityManager>();
    }

    // Left to the tests, because the level's contents should be final when the manager receives
    // its address.
    void InitManager() { manager->Init(&level, player, nullptr, stats, nullptr, nullptr); }

    void PlacePlayer(engine::Vector2 p) {
        // Body and transform are both moved, so code that reads either one sees the new place
        // without waiting for a physics step.
        playerBody->SetPosition(p);
        player->GetTransform()->SetPosition({p, 0});
    }

    // Spawns with the speed draw scripted to the blueprint's own speed.
    template <class M = Nocthar::Monster>
    M* Spawn(int group, engine::Vector2 at, Nocthar::MonsterBlueprint* blueprint = nullptr, float hpBuff = 0) {
        // Without an explicit blueprint the group's first one is used, so the group must then be a
        // valid index into the level.
        Nocthar::MonsterBlueprint* b = blueprint ? blueprint : level.monsters[static_cast<size_t>(group)].monsterBlueprints[0];
        // Queued right before the spawn so that no other draw can use it up; a melee monster, for
        // example, gets exactly 1.2.
        engine::Random::Script({b->movespeed});
        // The result is null when the spawned monster is not an M, so a test asking for a specific
        // class should check it.
        return dynamic_cast<M*>(manager->SpawnMonster(group, at, b, hpBuff, 0));
    }

    // These belong to the asset database and are not deleted here.
    engine::Template *projectile = nullptr, *throwable = nullptr, *boomerang = nullptr, *gem = nullptr, *chest = nullptr;
    // Both live until the fixture is destroyed, which comes after TearDown has removed the scene's
    // objects.
    std::unique_ptr<engine::Template> bossTemplate, managerTemplate;
    Nocthar::MeleeMonsterBlueprint melee;
    Nocthar::RangedMonsterBlueprint ranged;
    Nocthar::ThrowingMonsterBlueprint throwing;
    Nocthar::BoomerangMonsterBlueprint boomer;
    Nocthar::BossMonsterBlueprint boss;  // no abilities: the boss only strikes on contact
    Nocthar::LevelBlueprint level;
    Nocthar::CharacterBlueprint characterBlueprint;
    Nocthar::StatsManager* stats = nullptr;
    Nocthar::MainCharacter* player = nullptr;
    engine::Rigidbody2D* playerBody = nullptr;
    Nocthar::EntityManager* manager = nullptr;
};

}  // namespace battle_test
