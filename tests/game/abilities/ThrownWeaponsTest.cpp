// The throwing weapons: content, the volley's cadence and its charge to the cooldown,
// where the throws land or aim, counts and sounds per volley, level steps, damage of
// the real grenades, fires, wells and boomerangs credited to the player, and the
// content errors refused at load.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "AbilityTestSupport.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/audio/NullAudioBackend.hpp"
#include "engine/core/Application.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Time.hpp"
#include "engine/localization/LocalizationSettings.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Graphics.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/abilities/weapons/BoomerangAbility.hpp"
#include "game/abilities/weapons/GravityWellAbility.hpp"
#include "game/abilities/weapons/GrenadeThrowableAbility.hpp"
#include "game/abilities/weapons/MolotovAbility.hpp"
#include "game/abilities/weapons/ThrowableAbility.hpp"
#include "game/battle/throwables/GravityThrowable.hpp"
#include "game/battle/throwables/GrenadeThrowable.hpp"
#include "game/battle/throwables/MolotovThrowable.hpp"
#include "game/scenes/PlaygroundDirector.hpp"
#include "game/scenes/PlaygroundScene.hpp"
#include "support/CapturedImage.hpp"

using namespace Nocthar;
using engine::Vector2;

namespace {

constexpr float DT = 1.0f / 16;  // exact in binary: clocks land on their periods
const char* const WEAPONS[] = {"grenade", "molotov", "gravity_well", "boomerang"};

// What a stand-in thrown object was asked, in the order of the throws.
struct ThrowRecord {
    float time;
    Vector2 from, target;
    float damage, knockback, throwDistance, throwTime;
    engine::LayerMask layer;
    engine::Transform* back;
    HitEvent::EventType* hit;
};
std::vector<ThrowRecord>& Throws() {
    static std::vector<ThrowRecord> throws;
    return throws;
}

struct RecordingThrowable : Throwable {
    ThrowRecord armed{};
    void Init(EntityManager*, Character*) override {}
    void Setup(int32_t, Vector2 position, float d, float k, float, engine::LayerMask layer) override {
        onHitDamageable.Renew();
        armed = {0, position, {}, d, k, 0, 0, layer, nullptr, nullptr};
    }
    void Throw(Vector2 to) override {
        armed.time = engine::Time::GameTime();
        armed.target = to;
        armed.hit = &OnHitDamageable();
        Throws().push_back(armed);
    }
};
struct RecordingBoomerang : Boomerang {
    ThrowRecord armed{};
    void Init(EntityManager*, Character*) override {}
    void Setup(int32_t, Vector2 position, float d, float k, float distance, float time,
               engine::LayerMask layer) override {
        Boomerang::Setup(-1, position, d, k, distance, time, layer);  // a fresh hit event
        armed = {0, position, {}, d, k, distance, time, layer, nullptr, nullptr};
    }
    void Throw(engine::Transform* returnTransform, Vector2 to) override {
        armed.time = engine::Time::GameTime();
        armed.target = to;
        armed.back = returnTransform;
        armed.hit = &OnHitDamageable();
        Throws().push_back(armed);
    }
};
// The molotov's single throw, callable without a volley.
struct ExposedMolotovAbility : MolotovAbility {
    using MolotovAbility::LaunchThrowable;
};

bool RegisterRecorders() {
    static const bool done = engine::ComponentRegistry::Add<RecordingThrowable>("RecordingThrowable") &&
                             engine::ComponentRegistry::Add<RecordingBoomerang>("RecordingBoomerang") &&
                             engine::ComponentRegistry::Add<ExposedMolotovAbility>("ExposedMolotovAbility");
    return done;
}

std::string V(float value, const std::string& upgrades = "") {
    return R"({"value": )" + std::to_string(value) + R"(, "upgrades": [)" + upgrades + "]}";
}

// Common values of a thrower: count throws a volley at rate, every cooldown seconds.
std::string Thrower(const std::string& prefab, int count, float rate, float cooldown, float radius = 2,
                    float damage = 3, float knockback = 0.5f) {
    return R"("throwablePrefab": ")" + prefab + R"(", "monsterLayer": ["MonsterHitbox"], "throwRadius": )" +
           std::to_string(radius) + R"(, "throwRate": )" + V(rate) + R"(, "damage": )" + V(damage) +
           R"(, "knockback": )" + V(knockback) + R"(, "cooldown": )" + V(cooldown) + R"(, "throwableCount": )" +
           V(static_cast<float>(count));
}
std::string BoomerangThrower(const std::string& prefab, int count, float rate, float cooldown, float radius = 2,
                             float damage = 3) {
    return R"("boomerangPrefab": ")" + prefab + R"(", "monsterLayer": ["MonsterHitbox"], "throwRadius": )" +
           std::to_string(radius) + R"(, "throwRate": )" + V(rate) + R"(, "damage": )" + V(damage) +
           R"(, "knockback": )" + V(0.5f) + R"(, "cooldown": )" + V(cooldown) + R"(, "boomerangCount": )" +
           V(static_cast<float>(count));
}

}  // namespace

class ThrownWeaponsTest : public ability_test::AbilityTest {
protected:
    void SetUp() override {
        AbilityTest::SetUp();
        ASSERT_TRUE(RegisterRecorders());
        Throws().clear();
        recorder = Tmpl("RecordingThrowable");
        boomerangRecorder = Tmpl("RecordingBoomerang");
        InitManager();
        player->OnDealDamage().AddOwned(player, [this](float d) {
            ++dealt;
            dealtSum += d;
        });
        if (engine::NullAudioBackend* null = engine::AudioSystem::Null()) null->ClearRecords();
    }
    void TearDown() override {
        Throws().clear();
        AbilityTest::TearDown();
    }

    // A weapon of one kind made here, taken once (so it is owned and in use).
    template <class W>
    W* Make(const std::string& kind, const std::string& fields) {
        auto t = engine::Template::FromJson(R"({"type": "Template", "root": {"name": "W", "active": false,
            "components": [{"type": ")" + kind + R"(", )" + fields + "}]}}");
        EXPECT_TRUE(t) << kind << " " << fields;
        if (!t) return nullptr;
        auto* w = engine::Instantiate(*t, abilities->GetTransform())->GetComponent<W>();
        made.push_back(std::move(t));
        w->Init(abilities, manager, player);
        w->Select();
        return w;
    }
    // Runs frames until the time has passed (frames of DT).
    void RunFor(float seconds) { Frames(static_cast<int>(std::lround(seconds / DT)), DT); }

    Monster* StandingMonster(Vector2 at, float hp = 1000) {
        melee.hp = hp;
        melee.movespeed = 0;
        Monster* m = Spawn(MELEE, at);
        return m;
    }
    static int Plays(const char* clip) {
        engine::NullAudioBackend* null = engine::AudioSystem::Null();
        if (!null) return -1;
        int n = 0;
        for (const engine::AudioRecord& r : null->Records(engine::AudioRecord::Kind::Play)) n += r.clip == clip ? 1 : 0;
        return n;
    }
    static std::vector<float> TimesFrom(float start) {
        std::vector<float> times;
        for (const ThrowRecord& t : Throws()) times.push_back(t.time - start);
        return times;
    }

    engine::Template* recorder = nullptr;
    engine::Template* boomerangRecorder = nullptr;
    std::vector<std::unique_ptr<engine::Template>> made;
    int dealt = 0;
    float dealtSum = 0;
};

TEST_F(ThrownWeaponsTest, EveryThrowerLoadsWithIconNameDescriptionSoundsAndStepsAndIsOffered) {
    for (const char* locale : {"en", "de"}) {
        ASSERT_TRUE(engine::LocalizationSettings::SetSelectedLocale(locale));
        engine::LocalizationSettings::Update();
        std::set<std::string> names;
        for (const char* name : WEAPONS) {
            auto* t = Content(std::string("abilities/weapons/") + name + ".json");
            ASSERT_NE(t, nullptr) << name;
            engine::GameObject* go = engine::Instantiate(*t);
            auto* a = go->GetComponent<Ability>();
            ASSERT_NE(a, nullptr) << name;
            EXPECT_FALSE(go->ActiveSelf()) << name << ": silent until taken";
            EXPECT_NE(a->Image(), nullptr) << name;
            EXPECT_NE(a->SelectSound(), nullptr) << name;
            EXPECT_EQ(a->Name().find(" Name"), std::string::npos) << name << ": " << a->Name();
            EXPECT_EQ(a->Description().find(" Description"), std::string::npos) << name << ": " << a->Description();
            names.insert(a->Name());
            a->Init(abilities, manager, player);
            EXPECT_GT(a->MaxLevel(), 3) << name;
        }
        EXPECT_EQ(names.size(), 4u) << locale;
    }
    // The grenade and the boomerang sound; the kinds throw what they arm.
    auto* grenade = engine::Instantiate(*Content("abilities/weapons/grenade.json"))->GetComponent<GrenadeThrowableAbility>();
    auto* boomerang = engine::Instantiate(*Content("abilities/weapons/boomerang.json"))->GetComponent<BoomerangAbility>();
    ASSERT_TRUE(grenade && boomerang);
    EXPECT_NE(grenade->AttackAudioClip(), nullptr);
    EXPECT_NE(boomerang->AttackAudioClip(), nullptr);
    EXPECT_FLOAT_EQ(boomerang->ThrowTime(), 1);

    for (const char* path : {"battle/level.json", "run/levels/normal.json", "run/levels/hard.json"}) {
        auto* level = engine::AssetDatabase::Load<LevelBlueprint>(path);
        ASSERT_NE(level, nullptr) << path;
        for (const char* name : WEAPONS) {
            const engine::Template* t = Content(std::string("abilities/weapons/") + name + ".json");
            EXPECT_NE(std::find(level->abilityPrefabs.begin(), level->abilityPrefabs.end(), t), level->abilityPrefabs.end())
                << path << " offers " << name;
        }
    }
}

TEST_F(ThrownWeaponsTest, PeriodsRatesAndTemplatesThatCannotWorkAreRefusedAtLoadWithTheirField) {
    const std::string plain = "tests/battle/RecordingThrowable";
    const std::string grenade = "abilities/templates/thrown_grenade.json";
    const std::string molotov = "abilities/templates/thrown_molotov.json";
    const std::string boomerang = "tests/battle/RecordingBoomerang";
    const std::string fire = R"(, "duration": )" + V(1) + R"(, "fireRadius": )" + V(1) + R"(, "fireDamageRate": )";
    struct Case {
        const char* kind;
        std::string fields;
        const char* field;
    } cases[] = {
        {"ThrowableAbility", Thrower(plain, 1, 2, 0), "cooldown.value"},
        {"ThrowableAbility", Thrower(plain, 1, 2, -1), "cooldown.value"},
        {"ThrowableAbility", Thrower(plain, 1, 0, 1), "throwRate.value"},
        {"ThrowableAbility", Thrower(plain, 1, -2, 1), "throwRate.value"},
        {"GravityWellAbility", Thrower(plain, 1, 2, 1) + R"(, "throwRate": {"value": 2, "upgrades": [0.5, -1]})",
         "throwRate.upgrades[1]"},
        {"ThrowableAbility", Thrower(plain, 1, 2, 1) + R"(, "throwablePrefab": null)", "throwablePrefab"},
        {"GrenadeThrowableAbility", Thrower(grenade, 1, 2, 1) + R"(, "cooldown": {"value": 1, "upgrades": [-1.5]})",
         "cooldown.upgrades[0]"},
        {"GrenadeThrowableAbility", Thrower(molotov, 1, 2, 1), "throwablePrefab"},
        {"MolotovAbility", Thrower(grenade, 1, 2, 1) + fire + V(1), "throwablePrefab"},
        {"MolotovAbility", Thrower(molotov, 1, 2, 1) + fire + V(0), "fireDamageRate.value"},
        {"BoomerangAbility", BoomerangThrower(boomerang, 1, 2, 0), "cooldown.value"},
        {"BoomerangAbility", BoomerangThrower(boomerang, 1, 0, 1), "throwRate.value"},
        {"BoomerangAbility", BoomerangThrower(boomerang, 1, 2, 1) + R"(, "boomerangPrefab": null)", "boomerangPrefab"},
    };
    for (const Case& c : cases) {
        log.Clear();
        auto t = engine::Template::FromJson(R"({"type": "Template", "root": {"name": "X", "components": [{"type": ")" +
                                            std::string(c.kind) + R"(", )" + c.fields + "}]}}");
        EXPECT_EQ(t, nullptr) << c.kind << " " << c.fields;
        std::string all;
        for (const auto& e : log.Entries()) all += e.text + "\n";
        EXPECT_NE(all.find(std::string(c.field) + ": "), std::string::npos) << c.field << ": " << all;
    }
    // The same weapons with workable values load.
    for (const Case& c : {Case{"ThrowableAbility", Thrower(plain, 1, 2, 1), ""},
                          Case{"GrenadeThrowableAbility", Thrower(grenade, 1, 2, 1), ""},
                          Case{"MolotovAbility", Thrower(molotov, 1, 2, 1) + fire + V(2), ""},
                          Case{"BoomerangAbility", BoomerangThrower(boomerang, 1, 2, 1), ""}})
        EXPECT_NE(engine::Template::FromJson(R"({"type": "Template", "root": {"name": "X", "components": [{"type": ")" +
                                             std::string(c.kind) + R"(", )" + c.fields + "}]}}"),
                  nullptr)
            << c.kind;
}

// A volley of 3 at 2 throws a second: throws at 0, 0.5 and 1 s; the next volley a
// cooldown after the volley's nominal end (1.5 s), less the clock's remainder at the
// wrap (one frame here).
TEST_F(ThrownWeaponsTest, AVolleyThrowsAtTheRateAndTheNextComesACooldownAfterItsNominalEnd) {
    PlacePlayer({1, -1});
    auto* w = Make<ThrowableAbility>("ThrowableAbility", Thrower("tests/battle/RecordingThrowable", 3, 2, 2, 2.5f, 4, 0.75f));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->GetGameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(w->TimeSinceLastAttack(), 2) << "primed: attacks on its first active frame";
    engine::Random::Script({Vector2{0.5f, -0.5f}, Vector2{0, 0}, Vector2{-1, 0}});
    Frame(DT);
    ASSERT_EQ(Throws().size(), 1u);
    const float start = Throws()[0].time;
    EXPECT_FLOAT_EQ(w->TimeSinceLastAttack(), DT - 1.5f) << "the volley is charged at its start";
    RunFor(4);
    const std::vector<float> expected = {0, 0.5f, 1, 3.5f - DT, 4 - DT};
    const std::vector<float> times = TimesFrom(start);
    ASSERT_EQ(times.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(times[i], expected[i], 1e-4f) << i;

    // Landing points: the player's position plus the scripted point of the disc times
    // the radius; thrown from the player's centre with the weapon's values.
    const Vector2 targets[] = {{2.25f, -2.25f}, {1, -1}, {-1.5f, -1}};
    for (int i = 0; i < 3; ++i) {
        const ThrowRecord& t = Throws()[static_cast<size_t>(i)];
        EXPECT_NEAR(t.target.x, targets[i].x, 1e-4f) << i;
        EXPECT_NEAR(t.target.y, targets[i].y, 1e-4f) << i;
        EXPECT_NEAR(t.from.x, 1, 1e-4f);
        EXPECT_NEAR(t.from.y, -1, 1e-4f);
        EXPECT_FLOAT_EQ(t.damage, 4);
        EXPECT_FLOAT_EQ(t.knockback, 0.75f);
        EXPECT_TRUE(t.layer.Contains(engine::LayerNames::Find("MonsterHitbox")));
    }
    // Unscripted landing points stay inside the disc.
    for (size_t i = 3; i < Throws().size(); ++i) EXPECT_LE(Vector2::Distance(Throws()[i].target, {1, -1}), 2.5f + 1e-4f);

    // Each throw's hits count as the player's, with the same damage.
    Throws()[0].hit->Invoke(4);
    Throws()[1].hit->Invoke(2.5f);
    EXPECT_EQ(dealt, 2);
    EXPECT_FLOAT_EQ(dealtSum, 6.5f);
}

TEST_F(ThrownWeaponsTest, ACountRaisedMidVolleyAddsItsThrowsAndStoppedTimeHoldsTheVolley) {
    auto* w = Make<ThrowableAbility>("ThrowableAbility", Thrower("tests/battle/RecordingThrowable", 2, 2, 10));
    ASSERT_NE(w, nullptr);
    Frame(DT);
    ASSERT_EQ(Throws().size(), 1u);
    const float start = Throws()[0].time;
    w->ThrowableCount().Upgrade(1);  // a level-up picked mid-volley
    // The dialog holds game time: nothing is thrown while it is open.
    engine::Time::SetTimeScale(0);
    Frames(40, DT);
    EXPECT_EQ(Throws().size(), 1u);
    engine::Time::SetTimeScale(1);
    RunFor(2);
    const std::vector<float> times = TimesFrom(start);
    ASSERT_EQ(times.size(), 3u);
    EXPECT_NEAR(times[1], 0.5f, 1e-4f);
    EXPECT_NEAR(times[2], 1, 1e-4f);
    // Charged for the two throws known at its start.
    EXPECT_NEAR(w->TimeSinceLastAttack(), DT - 1 + 32 * DT, 1e-4f);
}

TEST_F(ThrownWeaponsTest, EachPickAfterTheFirstTakesTheNextStepOfEveryValue) {
    auto* w = Make<GrenadeThrowableAbility>(
        "GrenadeThrowableAbility",
        R"("throwablePrefab": "abilities/templates/thrown_grenade.json", "monsterLayer": ["MonsterHitbox"],
           "throwRadius": 2, "throwRate": )" + V(4, "0.5") + R"(, "damage": )" + V(4, "0.5, 0.5") +
            R"(, "knockback": )" + V(1) + R"(, "cooldown": )" + V(2, "-0.25") + R"(, "throwableCount": )" +
            V(1, "1, 1") + R"(, "fragmentCount": )" + V(3, "2"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Level(), 1);
    EXPECT_EQ(w->MaxLevel(), 3);
    w->Select();
    EXPECT_EQ(w->Level(), 2);
    EXPECT_FLOAT_EQ(w->Damage().Value(), 6);
    EXPECT_FLOAT_EQ(w->ThrowRate().Value(), 6);
    EXPECT_FLOAT_EQ(w->Cooldown().Value(), 1.5f);
    EXPECT_EQ(w->ThrowableCount().Value(), 2);
    EXPECT_EQ(w->FragmentCount().Value(), 5);
    w->Select();
    EXPECT_FLOAT_EQ(w->Damage().Value(), 9);
    EXPECT_EQ(w->ThrowableCount().Value(), 3);
    EXPECT_FALSE(w->RequirementsMet()) << "the top level";

    // The next volley throws the new count, each grenade armed with the new fragments.
    Frame(DT);
    std::vector<GrenadeThrowable*> thrown = engine::SceneManager::FindObjectsOfType<GrenadeThrowable>();
    ASSERT_EQ(thrown.size(), 1u);
    RunFor(0.5f);
    thrown = engine::SceneManager::FindObjectsOfType<GrenadeThrowable>();
    ASSERT_EQ(thrown.size(), 3u);
    for (GrenadeThrowable* g : thrown) {
        EXPECT_EQ(g->FragmentCount(), 5);
        EXPECT_FLOAT_EQ(g->Damage(), 9);
    }
}

// Taken, the four content throwers count their values as in use, so that the stat
// upgrades for them can be offered, and the global upgrades reach each of them.
TEST_F(ThrownWeaponsTest, TakenThrowersPutTheirValuesInUseAndGlobalUpgradesReachThem) {
    StartRun({Content("abilities/weapons/grenade.json"), Content("abilities/weapons/molotov.json"),
              Content("abilities/weapons/gravity_well.json"), Content("abilities/weapons/boomerang.json")},
             {});
    auto* grenade = Find<GrenadeThrowableAbility>("Frag Grenades");
    auto* molotov = Find<MolotovAbility>("Fire Bottles");
    auto* well = Find<GravityWellAbility>("Gravity Wells");
    auto* boomerang = Find<BoomerangAbility>("Boomerangs");
    ASSERT_TRUE(grenade && molotov && well && boomerang);
    struct Counter {
        const char* kind;
        int32_t inUse, expected;
    } counters[] = {
        {"damage", abilities->DamageUpgradeablesCount(), 4},
        {"knockback", abilities->KnockbackUpgradeablesCount(), 4},
        {"weapon cooldown", abilities->WeaponCooldownUpgradeablesCount(), 4},
        // The counts of the four and the grenade's fragments.
        {"projectile count", abilities->ProjectileCountUpgradeablesCount(), 5},
        // The throw rates of the four and the molotov's burn rate.
        {"fire rate", abilities->FireRateUpgradeablesCount(), 5},
        {"area", abilities->AOEUpgradeablesCount(), 2},
        {"duration", abilities->DurationUpgradeablesCount(), 2},
        {"projectile speed", abilities->ProjectileSpeedUpgradeablesCount(), 0},
    };
    for (const Counter& c : counters) EXPECT_EQ(c.inUse, c.expected) << c.kind;

    const float fire = molotov->FireRadius().Value(), wellArea = well->WellRadius().Value();
    const int32_t throws = grenade->ThrowableCount().Value(), fragments = grenade->FragmentCount().Value(),
                  boomerangs = boomerang->BoomerangCount().Value();
    const float damage = boomerang->Damage().Value(), cooldown = molotov->Cooldown().Value();
    abilities->UpgradeValue<UpgradeableAOE>(0.5f);
    abilities->UpgradeValue<UpgradeableProjectileCount>(1);
    abilities->UpgradeValue<UpgradeableDamage>(0.5f);
    abilities->UpgradeValue<UpgradeableWeaponCooldown>(-0.5f);
    EXPECT_FLOAT_EQ(molotov->FireRadius().Value(), fire * 1.5f);
    EXPECT_FLOAT_EQ(well->WellRadius().Value(), wellArea * 1.5f);
    EXPECT_EQ(grenade->ThrowableCount().Value(), throws + 1);
    EXPECT_EQ(grenade->FragmentCount().Value(), fragments + 1);
    EXPECT_EQ(boomerang->BoomerangCount().Value(), boomerangs + 1);
    EXPECT_FLOAT_EQ(boomerang->Damage().Value(), damage * 1.5f);
    EXPECT_FLOAT_EQ(molotov->Cooldown().Value(), cooldown * 0.5f);
}

// Grenades sound once each, boomerangs once a volley, the other throwers not at all.
TEST_F(ThrownWeaponsTest, AttackSoundsPerGrenadePerBoomerangVolleyAndNoneForTheOthers) {
    struct Case {
        const char* kind;
        std::string fields;
        int plays;
    } cases[] = {
        {"GrenadeThrowableAbility",
         Thrower("abilities/templates/thrown_grenade.json", 4, 8, 10) +
             R"(, "fragmentCount": {"value": 2}, "attackAudioClip": "abilities/audio/grenade_attack.json")",
         4},
        {"BoomerangAbility",
         BoomerangThrower("tests/battle/RecordingBoomerang", 4, 8, 10) +
             R"(, "attackAudioClip": "abilities/audio/grenade_attack.json")",
         1},
        {"ThrowableAbility", Thrower("tests/battle/RecordingThrowable", 4, 8, 10), 0},
        {"MolotovAbility",
         Thrower("abilities/templates/thrown_molotov.json", 4, 8, 10) +
             R"(, "duration": {"value": 1}, "fireRadius": {"value": 1}, "fireDamageRate": {"value": 2})",
         0},
        {"GravityWellAbility", Thrower("abilities/templates/thrown_gravity_well.json", 4, 8, 10), 0},
    };
    ASSERT_NE(engine::AudioSystem::Null(), nullptr);
    for (const Case& c : cases) {
        engine::AudioSystem::Null()->ClearRecords();
        Throws().clear();
        Ability* w = Make<Ability>(c.kind, c.fields);
        ASSERT_NE(w, nullptr) << c.kind;
        RunFor(1);
        EXPECT_EQ(Plays("grenade_attack"), c.plays) << c.kind;
        engine::Destroy(w->GetGameObject());
        Frame(DT);
    }
}

TEST_F(ThrownWeaponsTest, BoomerangsAimAtAMonsterInRangeOrExactlyOnTheCircleAndComeBackToThePlayer) {
    PlacePlayer({1, 1});
    auto* w = Make<BoomerangAbility>("BoomerangAbility", BoomerangThrower("tests/battle/RecordingBoomerang", 2, 4, 10, 3, 6));
    ASSERT_NE(w, nullptr);
    // No monster near: on the circle of the throw radius in the scripted direction; a
    // point of length 1e-5 or less gives no offset at all.
    engine::Random::Script({Vector2{0.3f, -0.4f}, Vector2{0, 0}});
    RunFor(0.5f);
    ASSERT_EQ(Throws().size(), 2u);
    EXPECT_NEAR(Throws()[0].target.x, 1 + 1.8f, 1e-4f);
    EXPECT_NEAR(Throws()[0].target.y, 1 - 2.4f, 1e-4f);
    EXPECT_NEAR(Throws()[1].target.x, 1, 1e-4f);
    EXPECT_NEAR(Throws()[1].target.y, 1, 1e-4f);
    for (const ThrowRecord& t : Throws()) {
        EXPECT_EQ(t.back, player->GetTransform()) << "comes back to the moving player";
        EXPECT_FLOAT_EQ(t.throwDistance, 3);
        EXPECT_FLOAT_EQ(t.throwTime, 1);
        EXPECT_FLOAT_EQ(t.damage, 6);
        EXPECT_NEAR(t.from.x, 1, 1e-4f);
    }
    Throws().clear();
    // Unscripted, every target lies on the circle.
    for (int i = 0; i < 200 && Throws().size() < 6; ++i) Frame(DT);
    ASSERT_GE(Throws().size(), 2u);
    for (const ThrowRecord& t : Throws()) EXPECT_NEAR(Vector2::Distance(t.target, {1, 1}), 3, 1e-4f);

    // Three monsters in range and one beyond it: each draw picks one of the three by
    // its place in the grid's answer; over many throws each is picked about equally.
    const Vector2 near[] = {{2, 1}, {1, 3.5f}, {-0.5f, 0}};
    std::map<std::pair<int, int>, int> picks;
    for (Vector2 at : near) picks[{std::lround(at.x * 10), std::lround(at.y * 10)}] = 0;
    for (Vector2 at : near) StandingMonster(at);
    StandingMonster({4.5f, 1});
    Frame(DT);
    engine::Random::Seed(5);
    w->BoomerangCount().Upgrade(88);  // volleys of 90
    Throws().clear();
    for (int i = 0; i < 1000 && Throws().size() < 90; ++i) Frame(DT);
    ASSERT_EQ(Throws().size(), 90u);
    for (const ThrowRecord& t : Throws()) {
        const auto key = std::make_pair(static_cast<int>(std::lround(t.target.x * 10)), static_cast<int>(std::lround(t.target.y * 10)));
        ASSERT_TRUE(picks.count(key)) << "a monster in range: " << t.target.x << "," << t.target.y;
        ++picks[key];
    }
    for (const auto& [at, n] : picks) {
        EXPECT_GT(n, 15) << at.first << "," << at.second;
        EXPECT_LT(n, 45) << at.first << "," << at.second;
    }
}

TEST_F(ThrownWeaponsTest, MolotovsAimAtAnyMonsterInRangeOrLandInsideTheCircleAndTheirFireIsThePlayers) {
    auto* w = Make<ExposedMolotovAbility>(
        "ExposedMolotovAbility",
        Thrower("abilities/templates/thrown_molotov.json", 1, 2, 1000, 3, 2) +
            R"(, "duration": {"value": 1}, "fireRadius": {"value": 1.2}, "fireDamageRate": {"value": 4})");
    ASSERT_NE(w, nullptr);
    Frame(DT);  // the first volley's one bottle, with no monster near
    std::vector<MolotovThrowable*> bottles = engine::SceneManager::FindObjectsOfType<MolotovThrowable>();
    ASSERT_EQ(bottles.size(), 1u);
    EXPECT_TRUE(bottles[0]->ThrownForPlayer());
    EXPECT_FLOAT_EQ(bottles[0]->Duration(), 1);
    EXPECT_FLOAT_EQ(bottles[0]->FireRadius(), 1.2f);
    EXPECT_FLOAT_EQ(bottles[0]->FireDamageRate(), 4);
    RunFor(8);  // burnt out and back in the pool

    // Each monster in range is a target by the draw's index; one out of range never is.
    const Vector2 near[] = {{2, 0}, {0, -2.5f}, {-1.5f, 1.5f}};
    Monster* monsters[3];
    for (int i = 0; i < 3; ++i) monsters[i] = StandingMonster(near[i]);
    Monster* far = StandingMonster({0, 3.5f});
    Frame(DT);
    engine::Random::Script({0, 1, 2});
    for (int i = 0; i < 3; ++i) w->LaunchThrowable();
    Frames(2, DT);
    bottles = engine::SceneManager::FindObjectsOfType<MolotovThrowable>();
    ASSERT_EQ(bottles.size(), 3u);
    std::set<int> aimed;
    for (MolotovThrowable* b : bottles) {
        const engine::Vector3 ground = b->Shadow()->GetTransform()->Position();
        const float heading = std::atan2(ground.y, ground.x);
        for (int i = 0; i < 3; ++i)
            if (std::fabs(std::remainder(heading - std::atan2(near[i].y, near[i].x), 6.2831853f)) < 1e-3f) aimed.insert(i);
    }
    EXPECT_EQ(aimed.size(), 3u) << "the three draws aim at the three monsters";

    // The fires burn 1 s at 4 a second: 4 burns of 2 on each monster, all the player's.
    RunFor(8);
    for (Monster* m : monsters) EXPECT_FLOAT_EQ(m->HP(), 1000 - 4 * 2);
    EXPECT_FLOAT_EQ(far->HP(), 1000);
    EXPECT_EQ(dealt, 12);
    EXPECT_FLOAT_EQ(dealtSum, 24);

    // No monster in range: a point of the disc (here scripted at half the radius).
    for (Monster* m : monsters) m->TakeDamage(10000, {0, 0});
    RunFor(1);
    engine::Random::Script({Vector2{0.3f, 0.4f}});
    w->LaunchThrowable();
    Frames(30, DT);
    bottles = engine::SceneManager::FindObjectsOfType<MolotovThrowable>();
    ASSERT_EQ(bottles.size(), 1u);
    const engine::Vector3 ground = bottles[0]->Shadow()->GetTransform()->Position();
    EXPECT_NEAR(std::atan2(ground.y, ground.x), std::atan2(0.4f, 0.3f), 1e-3f);
}

// The grenade lands where it is thrown (here at the player's feet), rolls and bursts
// into four fragments, up, right, down and left; the one that hits counts once.
TEST_F(ThrownWeaponsTest, GrenadeFragmentsHitAndAreCreditedThroughTheirOwnThrow) {
    Monster* right = StandingMonster({1, 0});
    auto* w = Make<GrenadeThrowableAbility>(
        "GrenadeThrowableAbility",
        Thrower("abilities/templates/thrown_grenade.json", 1, 2, 2, 2, 7) + R"(, "fragmentCount": {"value": 4})");
    ASSERT_NE(w, nullptr);
    engine::Random::Script({Vector2{0, 0}});
    Frame(DT);
    // The burst comes after a second of rolling; the next grenade, thrown 2 s later,
    // may take the first one from its pool while its fragments still fly.
    engine::Random::Script({Vector2{0, 0}});
    RunFor(1.75f);
    EXPECT_FLOAT_EQ(right->HP(), 1000 - 7);
    EXPECT_EQ(dealt, 1);
    EXPECT_FLOAT_EQ(dealtSum, 7);
    RunFor(2);
    EXPECT_FLOAT_EQ(right->HP(), 1000 - 14);
    EXPECT_EQ(dealt, 2) << "each fragment hit credited once";
}

TEST_F(ThrownWeaponsTest, WellsPullMonstersInWithTheirOwnSettingsAndDealNoDamage) {
    // A monster that barely walks and feels a push at once (drag 1).
    melee.acceleration = 1e-4f;
    Monster* m = StandingMonster({2.8f, 0});
    auto* w = Make<GravityWellAbility>("GravityWellAbility",
                                       Thrower("abilities/templates/thrown_gravity_well.json", 1, 2, 100, 2, 5) +
                                           R"(, "duration": {"value": 9}, "wellRadius": {"value": 5})");
    ASSERT_NE(w, nullptr);
    engine::Random::Script({Vector2{1, 0}});  // aimed 2 units right of the player
    Frame(DT);
    std::vector<GravityThrowable*> wells = engine::SceneManager::FindObjectsOfType<GravityThrowable>();
    ASSERT_EQ(wells.size(), 1u);
    EXPECT_FLOAT_EQ(wells[0]->GravityRadius(), 1.4f) << "the template's reach, not the weapon's area";
    const float startX = m->GetTransform()->Position().x;
    float closest = startX;
    bool pulled = false;
    for (int i = 0; i < 120; ++i) {
        Frame(DT);
        if (!wells[0]->Pulling()) continue;
        pulled = true;
        closest = std::min(closest, m->GetTransform()->Position().x);
    }
    EXPECT_TRUE(pulled);
    EXPECT_LT(closest, startX - 0.1f) << "pulled towards the well on its left";
    EXPECT_FLOAT_EQ(m->HP(), 1000);
    EXPECT_EQ(dealt, 0);
}

// A real boomerang flies to the one monster in range and back; its hits are the
// player's, and taking the weapon away mid-flight leaves nothing calling it.
TEST_F(ThrownWeaponsTest, BoomerangHitsAreThePlayersEvenWhenTheWeaponGoesMidFlight) {
    Monster* m = StandingMonster({2, 0});
    auto* w = Make<BoomerangAbility>("BoomerangAbility",
                                     BoomerangThrower("abilities/templates/thrown_boomerang.json", 1, 2, 100, 3, 5));
    ASSERT_NE(w, nullptr);
    RunFor(0.5f);
    EXPECT_LT(m->HP(), 1000) << "hit on the way out";
    abilities->DestroyActiveAbilities();
    RunFor(2);
    EXPECT_GE(dealt, 1);
    EXPECT_FLOAT_EQ(dealtSum, 1000 - m->HP()) << "every hit credited, the late ones too";
    EXPECT_FLOAT_EQ(std::fmod(dealtSum, 5), 0);
}

// What a player sees of the four throwers on an empty field, some 4 s after taking
// them: a fire burning, a well open, and a grenade and a boomerang in the air, each
// drawn where the battle world has it. Colours are those of the throwers' content; no
// monster is there to bring its own.
class ThrownWeaponsCaptureTest : public testing_support::EngineTest {};

TEST_F(ThrownWeaponsCaptureTest, TheFieldShowsAFireAWellAGrenadeAndABoomerangWhereTheyAre) {
    using testing_support::CapturedImage;
    engine::Random::Seed(4);
    if (engine::SceneManager::BuildIndexOf("playground") < 0)
        engine::SceneManager::Register(PlaygroundScene::BUILD_INDEX, PlaygroundScene::NAME, &PlaygroundScene::Build);
    ASSERT_TRUE(engine::SceneManager::LoadSceneNow(PlaygroundScene::BUILD_INDEX));
    auto* director = engine::SceneManager::FindObjectOfType<PlaygroundDirector>();
    auto* abilities = engine::SceneManager::FindObjectOfType<AbilityManager>();
    ASSERT_TRUE(director && abilities);
    director->SetTargetMonsters(0);
    director->SetSpawnsPerSecond(0);
    director->SetScriptedMovement(false);  // the character stands at the centre
    engine::Application::RunFrame(1.0f / 60);
    std::vector<Ability*> throwers;
    for (Ability* a : abilities->NewAbilities())
        if (dynamic_cast<ThrowableAbility*>(a) || dynamic_cast<BoomerangAbility*>(a)) throwers.push_back(a);
    ASSERT_EQ(throwers.size(), 4u);
    for (Ability* a : throwers) a->Select();
    for (int i = 0; i < 230; ++i) engine::Application::RunFrame(1.0f / 60);

    const std::string path = std::string(NOCTHAR_TEST_BINARY_DIR) + "/thrown_weapons_" + std::to_string(::getpid()) + ".png";
    std::filesystem::remove(path);
    engine::Graphics::CaptureNextFrame(path);
    engine::Application::RunFrame(1.0f / 60);
    CapturedImage img;
    ASSERT_TRUE(img.Load(path)) << path;
    if (!std::getenv("NOCTHAR_KEEP_CAPTURES")) std::filesystem::remove(path);
    ASSERT_EQ(img.w, 1280);

    // Where an object of the field is on the picture: a box of 28 pixels around it.
    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const auto around = [&](engine::Transform* t, auto&& test) {
        const engine::Vector3 p = camera->WorldToScreenPoint(t->Position());
        const int x = static_cast<int>(p.x), y = img.h - static_cast<int>(p.y);
        return img.Count(std::max(0, x - 14), std::max(0, y - 14), std::min(img.w, x + 14), std::min(img.h, y + 14), test);
    };
    using U = unsigned char;
    const auto fire = [](U r, U g, U b) { return r > 200 && g > 90 && g < 170 && b < 80; };
    const auto wellRing = [](U r, U g, U b) { return r > 100 && r < 175 && g > 190 && b > 210; };
    const auto gold = [](U r, U g, U b) { return r > 170 && g > 110 && g < 215 && b > 30 && b < 135; };
    const auto steel = [](U r, U g, U b) { return r > 45 && r < 80 && g > 90 && g < 125 && b > 120 && b < 155; };
    EXPECT_GT(img.Count(0, 60, img.w, img.h, fire), 1500) << "a burning fire";
    EXPECT_GT(img.Count(0, 60, img.w, img.h, wellRing), 1500) << "the light rings of a well";

    int grenades = 0, boomerangs = 0;
    for (GrenadeThrowable* g : engine::SceneManager::FindObjectsOfType<GrenadeThrowable>()) {
        ++grenades;
        EXPECT_GT(around(g->Sprite()->GetTransform(), steel), 30) << "a steel-blue grenade";
    }
    for (Boomerang* b : engine::SceneManager::FindObjectsOfType<Boomerang>()) {
        ++boomerangs;
        EXPECT_GT(around(b->Sprite()->GetTransform(), gold), 30) << "a golden boomerang";
    }
    EXPECT_EQ(grenades, 1);
    EXPECT_EQ(boomerangs, 1);
}
