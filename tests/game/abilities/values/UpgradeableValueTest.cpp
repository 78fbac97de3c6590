/*
 * Pins down the numbers an ability owns: how they grow, what text announces their next step, and
 * how the manager reaches and counts them. Upgrade() takes the next designer step and advances the
 * level, while Upgrade(x) and the manager's UpgradeValue apply an increment and leave the level
 * alone. Float kinds multiply by 1 + x and integer kinds add. A value knows its manager only after
 * RegisterUpgradeableValue, and its uses are counted only from then on. Texts follow the selected
 * locale, a setting shared by the whole process, so the fixture selects English before and after
 * each test.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.hpp"
#include "engine/core/JsonReader.hpp"
#include "engine/localization/LocalizationSettings.hpp"
#include "game/abilities/AbilityManager.hpp"
#include "game/abilities/values/UpgradeableAOE.hpp"
#include "game/abilities/values/UpgradeableArmor.hpp"
#include "game/abilities/values/UpgradeableBleedDamage.hpp"
#include "game/abilities/values/UpgradeableBleedDuration.hpp"
#include "game/abilities/values/UpgradeableBleedRate.hpp"
#include "game/abilities/values/UpgradeableDamage.hpp"
#include "game/abilities/values/UpgradeableDamageRate.hpp"
#include "game/abilities/values/UpgradeableDuration.hpp"
#include "game/abilities/values/UpgradeableKnockback.hpp"
#include "game/abilities/values/UpgradeableMovementSpeed.hpp"
#include "game/abilities/values/UpgradeableProjectileCount.hpp"
#include "game/abilities/values/UpgradeableProjectileSpeed.hpp"
#include "game/abilities/values/UpgradeableRecovery.hpp"
#include "game/abilities/values/UpgradeableRecoveryChance.hpp"
#include "game/abilities/values/UpgradeableRecoveryCooldown.hpp"
#include "game/abilities/values/UpgradeableRotationSpeed.hpp"
#include "game/abilities/values/UpgradeableWeaponCooldown.hpp"
#include "support/EngineTest.hpp"

using namespace Nocthar;
using engine::LocalizationSettings;

namespace {
// Opens the protected parts that a designer fills and an ability reads.
template <class K>
struct Open : K {
    using K::abilityManager;
    using K::level;
    using K::upgrades;
    using K::value;
    // K is a template parameter, so the inherited name is found only through this->, once the
    // template is instantiated.
    std::string Name() const { return this->UpgradeName(); }
};
}  // namespace

class UpgradeableValueTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The expected texts are English, so a failed switch ends the test here instead of showing
        // up as wrong names later.
        ASSERT_TRUE(LocalizationSettings::SetSelectedLocale("en"));
        manager = engine::GameObject::Create("abilities")->AddComponent<AbilityManager>();
    }
    void TearDown() override {
        // Some tests switch to German; without this the next reader of the locale in this process
        // would inherit it.
        LocalizationSettings::SetSelectedLocale("en");
        EngineTest::TearDown();
    }
    AbilityManager* manager = nullptr;
};

TEST_F(UpgradeableValueTest, FloatStepsCompoundAndMoveTheLevelFirst) {
    Open<UpgradeableDamage> damage;
    damage.value = 1;
    damage.upgrades = {0.1f, 0.2f};
    std::vector<int> levelsSeen;
    // The listener reads the level at the moment of the event, so the recorded order tells whether
    // the level moved before or after the call.
    damage.OnChanged().Add([&] { levelsSeen.push_back(damage.level); });

    EXPECT_EQ(damage.UpgradeCount(), 2);
    damage.Upgrade();
    EXPECT_FLOAT_EQ(damage.Value(), 1.1f);
    damage.Upgrade();
    // Each step works on the current value: 1 * 1.1 = 1.1, then 1.1 * 1.2 = 1.32. Adding both
    // steps to the start value would give 1.3.
    EXPECT_FLOAT_EQ(damage.Value(), 1.32f);
    EXPECT_EQ(levelsSeen, (std::vector<int>{1, 2})) << "listeners see the advanced level";

    damage.Upgrade();  // past the last step: nothing, no event
    EXPECT_FLOAT_EQ(damage.Value(), 1.32f);
    EXPECT_EQ(damage.level, 2);
    EXPECT_EQ(levelsSeen.size(), 2u);
}

TEST_F(UpgradeableValueTest, IncrementsRaiseTheEventTheSetterDoesNot) {
    Open<UpgradeableWeaponCooldown> cooldown;
    int changes = 0;
    cooldown.OnChanged().Add([&] { ++changes; });
    // Setting a value is silent, so code that depends on OnChanged hears only of upgrades.
    cooldown.SetValue(2);
    EXPECT_EQ(changes, 0);
    // A negative increment shortens the cooldown: 2 * (1 - 0.1) = 1.8.
    cooldown.Upgrade(-0.1f);  // a global increment: multiplicative, level untouched
    EXPECT_FLOAT_EQ(cooldown.Value(), 1.8f);
    EXPECT_EQ(cooldown.level, 0);
    cooldown.Upgrade(0.0f);
    EXPECT_EQ(changes, 2) << "an increment of 0 still raises OnChanged";

    Open<UpgradeableArmor> armor;
    armor.value = 3;
    armor.upgrades = {0, 2};
    // The counter is shared with the cooldown above and stands at 2, so the next armor event makes
    // it 3.
    armor.OnChanged().Add([&] { ++changes; });
    armor.Upgrade();  // a step of 0 is applied like any other
    EXPECT_EQ(armor.Value(), 3);
    EXPECT_EQ(armor.level, 1);
    EXPECT_EQ(changes, 3);
    armor.Upgrade();
    armor.Upgrade(5);  // a global increment after the steps ran out still counts
    // Armor is an integer kind and adds: 3 + 0 + 2 + 5 = 10.
    EXPECT_EQ(armor.Value(), 10);
}

TEST_F(UpgradeableValueTest, DescriptionsOfTheNextStep) {
    Open<UpgradeableDamage> damage;
    damage.upgrades = {0.1f, 0.0f, -0.25f};
    // The description looks ahead: it reads the step at the current level without applying it, so
    // each Upgrade() below moves the text on to the next entry.
    EXPECT_EQ(damage.GetUpgradeDescription(), "Damage: +10%\n");
    damage.Upgrade();
    EXPECT_EQ(damage.GetUpgradeDescription(), "") << "a zero step describes nothing";
    damage.Upgrade();
    EXPECT_EQ(damage.GetUpgradeDescription(), "Damage: -25%\n") << "no plus sign before a negative step";
    damage.Upgrade();
    EXPECT_EQ(damage.GetUpgradeDescription(), "") << "past the last step";

    Open<UpgradeableRecovery> recovery;
    recovery.upgrades = {2};
    // Integer kinds show the bare amount, where float kinds turn the step into a percentage.
    EXPECT_EQ(recovery.GetUpgradeDescription(), "Recovery: +2\n");

    UpgradeableMovementSpeed codeMade;  // the player's: no steps
    EXPECT_EQ(codeMade.UpgradeCount(), 0);
    codeMade.SetValue(1.5f);
    // With an empty step list every call is already past the last step, so the value set by hand
    // stays as it is.
    codeMade.Upgrade();
    EXPECT_FLOAT_EQ(codeMade.Value(), 1.5f);
    EXPECT_EQ(codeMade.GetUpgradeDescription(), "");
}

TEST_F(UpgradeableValueTest, ProjectileCountIsWorthProjectilesPerEach) {
    Open<UpgradeableProjectileCount> count;
    count.projectilesPer = 3;
    count.value = 1;
    count.upgrades = {1, 0};
    // The stored value counts bundles and Value() multiplies: 1 * 3 = 3. The step of 1 is
    // announced as +3 for the same reason, and taking it gives 2 * 3 = 6.
    EXPECT_EQ(count.Value(), 3);
    EXPECT_EQ(count.GetUpgradeDescription(), "Projectile Count: +3\n");
    count.Upgrade();
    EXPECT_EQ(count.Value(), 6);
    EXPECT_EQ(count.GetUpgradeDescription(), "") << "the zero test looks at the step";

    UpgradeableProjectileCount fresh;
    // A factor of 1 makes the stored count and Value() equal when the data names no factor.
    EXPECT_EQ(fresh.projectilesPer, 1);
}

TEST_F(UpgradeableValueTest, NamesFollowTheLocaleAtEveryRead) {
    Open<UpgradeableArmor> armor;
    EXPECT_EQ(armor.Name(), "Armor");
    ASSERT_TRUE(LocalizationSettings::SetSelectedLocale("de"));
    // The same object answers in the new language, so the name must be looked up on each call and
    // not kept from construction.
    EXPECT_EQ(armor.Name(), "Rüstung");
    armor.upgrades = {1};
    EXPECT_EQ(armor.GetUpgradeDescription(), "Rüstung: +1\n");
    Open<UpgradeableDuration> duration;
    duration.upgrades = {0.125f};
    // The locale also decides the number format: 0.125 becomes 12,5 with a decimal comma, and the
    // half percent is not rounded away.
    EXPECT_EQ(duration.GetUpgradeDescription(), "Dauer: +12,5%\n");
}

// Every kind: its name key in both locales and the counter its use raises.
TEST_F(UpgradeableValueTest, EveryKindCountsOnItsOwnCounterAndHasItsNames) {
    // The concrete class is hidden behind functions so that all kinds fit in one array. A row's
    // name function casts back to the class its make function built, so it may only be given
    // objects from the same row.
    struct Kind {
        std::function<std::unique_ptr<IUpgradeableValue>()> make;
        std::function<std::string(IUpgradeableValue&)> name;
        std::function<int(const AbilityManager&)> counter;
        const char* german;
    };
// The counter's name is pasted in as a member call, which ties each class to one getter of the
// manager at compile time.
#define KIND(K, C, DE)                                                                               \
    Kind {                                                                                           \
        [] { return std::unique_ptr<IUpgradeableValue>(new Open<K>()); },                            \
            [](IUpgradeableValue& v) { return static_cast<Open<K>&>(v).Name(); },                    \
            [](const AbilityManager& m) { return m.C(); }, DE                                         \
    }
    const Kind kinds[] = {
        KIND(UpgradeableDamage, DamageUpgradeablesCount, "Schaden"),
        KIND(UpgradeableDamageRate, FireRateUpgradeablesCount, "Schadensrate"),
        KIND(UpgradeableWeaponCooldown, WeaponCooldownUpgradeablesCount, "Waffenabklingzeit"),
        KIND(UpgradeableRecoveryCooldown, RecoveryCooldownUpgradeablesCount, "Erholungsabklingzeit"),
        KIND(UpgradeableDuration, DurationUpgradeablesCount, "Dauer"),
        KIND(UpgradeableAOE, AOEUpgradeablesCount, "Wirkungsbereich"),
        KIND(UpgradeableKnockback, KnockbackUpgradeablesCount, "Rückstoß"),
        KIND(UpgradeableProjectileSpeed, ProjectileSpeedUpgradeablesCount, "Geschossgeschwindigkeit"),
        KIND(UpgradeableRecoveryChance, RecoveryChanceUpgradeablesCount, "Erholungschance"),
        KIND(UpgradeableBleedDamage, BleedDamageUpgradeablesCount, "Blutungsschaden"),
        KIND(UpgradeableBleedRate, BleedRateUpgradeablesCount, "Blutungsrate"),
        KIND(UpgradeableBleedDuration, BleedDurationUpgradeablesCount, "Blutungsdauer"),
        KIND(UpgradeableMovementSpeed, MovementSpeedUpgradeablesCount, "Laufgeschwindigkeit"),
        KIND(UpgradeableRotationSpeed, RotationSpeedUpgradeablesCount, "Drehgeschwindigkeit"),
        KIND(UpgradeableProjectileCount, ProjectileCountUpgradeablesCount, "Geschossanzahl"),
        KIND(UpgradeableRecovery, RecoveryUpgradeablesCount, "Erholung"),
        KIND(UpgradeableArmor, ArmorUpgradeablesCount, "Rüstung"),
    };
#undef KIND
    // The vector keeps every value alive to the end of the test, since the manager is given their
    // addresses. When it grows it moves the pointers, not the values, so those addresses stay
    // good.
    std::vector<std::unique_ptr<IUpgradeableValue>> values;
    for (const Kind& k : kinds) {
        values.push_back(k.make());
        IUpgradeableValue& v = *values.back();
        v.RegisterInUse();  // no manager yet: nothing to count, nothing breaks
        manager->RegisterUpgradeableValue(&v, false);
        // Registering with false makes the value known to the manager without counting it as used.
        EXPECT_EQ(k.counter(*manager), 0);
        v.RegisterInUse();
        v.RegisterInUse();
        // The counter goes up on every call, even for the same value, so two calls give 2.
        EXPECT_EQ(k.counter(*manager), 2) << k.german;
        EXPECT_FALSE(k.name(v).empty()) << k.german;
    }
    // Each kind raised only its own counter: seventeen counters at 2 in all.
    int total = 0;
    // The checks in the loop see a counter only at that moment. This second pass also catches a
    // later kind raising an earlier one's counter, which would push the sum past 34.
    for (const Kind& k : kinds) total += k.counter(*manager);
    EXPECT_EQ(total, 2 * 17);

    ASSERT_TRUE(LocalizationSettings::SetSelectedLocale("de"));
    // Values and kinds were filled in the same order, so the index pairs each object with the row
    // that can name it.
    for (size_t i = 0; i < values.size(); ++i) EXPECT_EQ(kinds[i].name(*values[i]), kinds[i].german);
    // Every key has a text in both locales.
    for (const auto& e : log.Entries())
        EXPECT_EQ(e.text.find("No translation found"), std::string::npos) << e.text;
}

TEST_F(UpgradeableValueTest, ManagerRegistersAndRaisesEveryValueOfAKind) {
    Open<UpgradeableDamage> a, b;
    Open<UpgradeableAOE> area;
    Open<UpgradeableArmor> armor;
    a.value = 10;
    b.value = 20;
    area.value = 1;
    armor.value = 1;
    // Only this value gets a step, so that its description can show later that the increment left
    // the step untaken.
    a.upgrades = {0.5f};
    manager->RegisterUpgradeableValue(&a, false);
    manager->RegisterUpgradeableValue(&b, false);
    manager->RegisterUpgradeableValue(&area, false);
    manager->RegisterUpgradeableValue(&armor, true);
    EXPECT_EQ(a.abilityManager, manager);
    EXPECT_EQ(manager->RegisteredUpgradeableValues().Count(), 4);
    EXPECT_EQ(manager->DamageUpgradeablesCount(), 0);
    EXPECT_EQ(manager->ArmorUpgradeablesCount(), 1) << "a value in use is counted at once";

    // The type argument picks the kind and all its registered values are raised, in use or not: 10
    // becomes 11 and 20 becomes 22.
    manager->UpgradeValue<UpgradeableDamage, float>(0.1f);
    manager->UpgradeValue<UpgradeableArmor, int32_t>(2);
    EXPECT_FLOAT_EQ(a.Value(), 11);
    EXPECT_FLOAT_EQ(b.Value(), 22);
    EXPECT_FLOAT_EQ(area.Value(), 1) << "other kinds stay";
    EXPECT_EQ(armor.Value(), 3);
    EXPECT_EQ(a.level, 0) << "a global increment does not take a step";
    EXPECT_EQ(a.GetUpgradeDescription(), "Damage: +50%\n");

    // A value registered by a listener during the walk is not raised by it.
    Open<UpgradeableDamage> late;
    late.value = 1;
    b.OnChanged().Add([&] {
        // The manager pointer is set by registration, so the test on it makes the listener
        // register the late value once, however often the event comes.
        if (!late.abilityManager) manager->RegisterUpgradeableValue(&late, false);
    });
    manager->UpgradeValue<UpgradeableDamage, float>(1.0f);
    // Had the walk reached the new entry, its value would have doubled to 2. The value that
    // triggered the registration is still raised normally, from 22 to 44.
    EXPECT_FLOAT_EQ(late.Value(), 1);
    EXPECT_FLOAT_EQ(b.Value(), 44);
}

// How an ability's designer fields reach its values.
TEST_F(UpgradeableValueTest, DesignerDataFillsStartValueStepsAndProjectilesPer) {
    struct Fields {
        Open<UpgradeableDamage> damage;
        Open<UpgradeableProjectileCount> count;
        // The reader is passed in as a Reflector and visits each field by name, so these names
        // must equal the keys of the JSON below.
        void Reflect(engine::Reflector& r) {
            r("damage", damage);
            r("count", count);
        }
    } fields;
    const auto doc = nlohmann::json::parse(
        R"({"damage": {"value": 5, "upgrades": [0.1, 0.25]}, "count": {"value": 2, "upgrades": [1], "projectilesPer": 2}})");
    engine::AssetLoadContext ctx("ability.json");
    engine::JsonReader reader(doc, ctx, true);
    fields.Reflect(reader);
    // The streamed message is evaluated only when the assertion fails, so front() is not called on
    // an empty error list.
    ASSERT_TRUE(ctx.Ok()) << ctx.Errors().front();
    EXPECT_FLOAT_EQ(fields.damage.Value(), 5);
    EXPECT_EQ(fields.damage.UpgradeCount(), 2);
    // Both the start value and the step are in bundles of projectilesPer: 2 * 2 = 4 projectiles
    // now, and 1 * 2 = 2 more with the next step.
    EXPECT_EQ(fields.count.Value(), 4);
    EXPECT_EQ(fields.count.GetUpgradeDescription(), "Projectile Count: +2\n");
}
