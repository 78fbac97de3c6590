// The passive abilities: their content, the stat upgrades and how they stack, the
// healers, and the content rules that keep them from misbehaving at run time.
#include <gtest/gtest.h>

#include <string>

#include "AbilityTestSupport.hpp"
#include "engine/core/Random.hpp"
#include "engine/localization/LocalizationSettings.hpp"
#include "game/abilities/passives/ArmorUpgradeAbility.hpp"
#include "game/abilities/passives/DamageUpgradeAbility.hpp"
#include "game/abilities/passives/IceSkatesAbility.hpp"
#include "game/abilities/passives/LifestealAbility.hpp"
#include "game/abilities/passives/ProjectileCountUpgradeAbility.hpp"
#include "game/abilities/passives/RecoveryAbility.hpp"

using namespace Nocthar;
using ability_test::TestWeapon;

namespace {
// File stems that Passive() turns into content paths; the two-language test walks this list, so a
// new passive gets its icon, sound and text checks only once its stem is added here.
const char* const PASSIVES[] = {"aoe_upgrade", "armor_upgrade", "cooldown_upgrade", "damage_upgrade",
                                "ice_skates", "knockback_upgrade", "projectile_count_upgrade",
                                "projectile_speed_upgrade", "lifesteal", "recovery"};
std::string Passive(const std::string& name) { return "abilities/passives/" + name + ".json"; }
}  // namespace

// The base fixture brings the pieces of a run used below: StartRun with a list of starting picks
// and a list of offered ones, Find by name, and the log that ExpectRefused reads. A refusal passes
// only when the load returns null and the log names the offending field.
class PassiveAbilitiesTest : public ability_test::AbilityTest {
protected:
    // A template of one component made here, expected to be refused at load.
    void ExpectRefused(const std::string& component, const std::string& fields, const std::string& field) {
        // Earlier messages could otherwise satisfy the search below and hide a missing complaint.
        log.Clear();
        auto t = engine::Template::FromJson(R"({"type": "Template", "root": {"name": "X", "components": [{"type": ")" +
                                            component + R"(", )" + fields + "}]}}");
        EXPECT_EQ(t, nullptr) << component << " " << fields;
        std::string all;
        for (const auto& e : log.Entries()) all += e.text + "\n";
        // The search is for part of a message: "upgrades: " would also match "cooldown.upgrades:
        // ", while an index such as "upgrades[1]: " ties the complaint to one step, counted from
        // zero.
        EXPECT_NE(all.find(field + ": "), std::string::npos) << field << ": " << all;
    }
};

TEST_F(PassiveAbilitiesTest, EveryPassiveLoadsWithIconNameDescriptionSoundAndStepsInBothLanguages) {
    for (const char* locale : {"en", "de"}) {
        ASSERT_TRUE(engine::LocalizationSettings::SetSelectedLocale(locale));
        engine::LocalizationSettings::Update();
        for (const char* name : PASSIVES) {
            auto* t = Content(Passive(name));
            ASSERT_NE(t, nullptr);
            engine::GameObject* go = engine::Instantiate(*t);
            auto* ability = go->GetComponent<Ability>();
            ASSERT_NE(ability, nullptr) << name;
            EXPECT_FALSE(go->ActiveSelf()) << name;  // made active by its first pick only
            EXPECT_NE(ability->Image(), nullptr) << name;
            EXPECT_NE(ability->SelectSound(), nullptr) << name;
            const std::string title = ability->Name();
            EXPECT_FALSE(title.empty() || title.find(' ') == 0) << name;
            EXPECT_FALSE(ability->Description().empty()) << name;
            EXPECT_EQ(title.find(" Name"), std::string::npos) << name << ": " << title;
        }
    }
    // German shows its own texts.
    auto* skates = engine::Instantiate(*Content(Passive("ice_skates")))->GetComponent<Ability>();
    // The loop above ends on "de" and that locale is still selected here; with the list's order
    // turned round these two checks would meet English texts.
    EXPECT_EQ(skates->Name(), "Schlittschuhe");
    EXPECT_EQ(skates->Description(), "Laufgeschwindigkeit: +10%\n");
}

TEST_F(PassiveAbilitiesTest, ContentThatWouldBreakARunIsRefusedAtLoad) {
    ExpectRefused("DamageUpgradeAbility", R"("upgrades": [])", "upgrades");
    ExpectRefused("ArmorUpgradeAbility", R"("upgrades": [])", "upgrades");
    ExpectRefused("RecoveryAbility", R"("cooldown": {"value": 0, "upgrades": []})", "cooldown.value");
    ExpectRefused("RecoveryAbility", R"("cooldown": {"value": -2, "upgrades": []})", "cooldown.value");
    // A step is a fraction of the current value: -0.5 halves the 5 seconds to 2.5 and passes, then
    // -1 would leave a period of zero. The complaint names index 1, the second step.
    ExpectRefused("RecoveryAbility", R"("cooldown": {"value": 5, "upgrades": [-0.5, -1]})", "cooldown.upgrades[1]");
    ExpectRefused("CooldownUpgradeAbility", R"("upgrades": [-0.1, -1.2])", "upgrades[1]");
}

TEST_F(PassiveAbilitiesTest, AStatUpgradeWithoutStepsIsNeverOfferedAndPickingItAnywayDoesNothing) {
    // Made in code, past the load check: the guard still holds.
    auto* go = engine::GameObject::Create("Bare");
    go->SetActive(false);
    auto* bare = go->AddComponent<DamageUpgradeAbility>();
    StartRun({Weapon("A")}, {});
    bare->Init(abilities, manager, player);
    // Weapon A is owned and its damage is in use, so the empty step list is the one thing left to
    // refuse the offer.
    EXPECT_FALSE(bare->RequirementsMet());
    bare->Select();  // a starting pick skips the requirements
    EXPECT_TRUE(bare->Owned());
    EXPECT_FLOAT_EQ(Find<TestWeapon>("A")->damage.Value(), 10.0f);
    EXPECT_EQ(bare->Description(), "");
}

TEST_F(PassiveAbilitiesTest, StatUpgradesReachOwnedAndUnownedWeaponsAndStackPickByPick) {
    // First list: picked at the start and owned. Second list: offered, and unowned until selected.
    StartRun({Weapon("Owned")}, {Weapon("Later"), Content(Passive("damage_upgrade"))});
    auto* upgrade = Find<DamageUpgradeAbility>("Whetstone");
    ASSERT_NE(upgrade, nullptr);
    ASSERT_TRUE(upgrade->RequirementsMet());  // an owned weapon's damage is in use
    upgrade->Select();                       // +10 %
    EXPECT_TRUE(upgrade->GetGameObject()->ActiveSelf());
    upgrade->Select();  // +10 % on top
    EXPECT_EQ(upgrade->Level(), 2);
    // Each step multiplies the value reached so far: 10 becomes 11, then 12.1; two steps added to
    // the base would give 12.
    EXPECT_FLOAT_EQ(Find<TestWeapon>("Owned")->damage.Value(), 10 * 1.1f * 1.1f);
    // A weapon picked afterwards already has the raised damage.
    auto* later = Find<TestWeapon>("Later");
    later->Select();
    EXPECT_FLOAT_EQ(later->damage.Value(), 10 * 1.1f * 1.1f);
    // Offered while steps remain: five steps in the content.
    for (int i = 2; i < 5; ++i) upgrade->Select();
    // Two picks above and three in the loop (i = 2, 3, 4) use up the five steps, and with none
    // left the upgrade drops out of the offers.
    EXPECT_FALSE(upgrade->RequirementsMet());
}

TEST_F(PassiveAbilitiesTest, ArmorAndSpeedAreOfferableFromTheStartAreaOnlyOnceAnAreaValueIsOwned) {
    StartRun({}, {Content(Passive("armor_upgrade")), Content(Passive("ice_skates")), Content(Passive("aoe_upgrade")),
                  Content(Passive("damage_upgrade"))});
    EXPECT_TRUE(Find("Iron Plate")->RequirementsMet());
    EXPECT_TRUE(Find("Ice Skates")->RequirementsMet());
    EXPECT_FALSE(Find("Wide Reach")->RequirementsMet());
    EXPECT_FALSE(Find("Whetstone")->RequirementsMet());
    const int32_t armor = player->Armor()->Value();
    Find("Iron Plate")->Select();
    EXPECT_EQ(player->Armor()->Value(), armor + 1);
}

TEST_F(PassiveAbilitiesTest, StartingIceSkatesBeforeTheCharacterIsSetUpApplyOnceItIs) {
    // A character whose set-up has not run yet, as at the start of a run.
    auto* go = engine::GameObject::Create("Fresh");
    auto* rb = go->AddComponent<engine::Rigidbody2D>();
    go->AddComponent<engine::BoxCollider2D>()->SetSize({0.3f, 0.4f});
    auto* sprite = engine::GameObject::Create("Sprite", go->GetTransform());
    sprite->AddComponent<engine::SpriteRenderer>();
    sprite->AddComponent<SpriteAnimator>();
    auto* fresh = go->AddComponent<MainCharacter>();
    fresh->Blueprint()->startingAbilities = {Content(Passive("ice_skates"))};
    level.abilityPrefabs = {Content(Passive("ice_skates"))};
    rb->SetLinearDrag(0);
    // The skates are picked in here as a starting ability, while the character has not been
    // through its own Init and has no speed value to raise.
    abilities->Init(&level, manager, fresh, abilities);
    EXPECT_EQ(rb->LinearDrag(), 0);  // nothing to apply yet
    auto* skates = Find<IceSkatesAbility>("Ice Skates");
    ASSERT_TRUE(skates && skates->Owned());
    fresh->Init(manager, abilities, nullptr, 0, 0, 0, 0);
    const float speed = fresh->Blueprint()->movespeed;
    EXPECT_FLOAT_EQ(fresh->MovementSpeed()->Value(), speed);  // registered after the first step
    EXPECT_FLOAT_EQ(rb->LinearDrag(), fresh->Blueprint()->acceleration / (speed * speed));
    // The next pick raises the speed and the drag follows at once.
    skates->Select();
    const float raised = speed * 1.1f;
    EXPECT_FLOAT_EQ(fresh->MovementSpeed()->Value(), raised);
    // With the speed up by a tenth the drag falls to 1 / 1.21 of what it was, about 83 %, so a
    // drag left at the old value would fail here.
    EXPECT_FLOAT_EQ(rb->LinearDrag(), fresh->Blueprint()->acceleration / (raised * raised));
}

TEST_F(PassiveAbilitiesTest, TheIntDescriptionShowsTheStepToCome) {
    auto t = engine::Template::FromJson(R"({"type": "Template", "root": {"name": "Count", "active": false,
        "components": [{"type": "ProjectileCountUpgradeAbility", "upgrades": [1, 2],
        "localizedDescription": {"table": "Upgradeable Values", "entry": "Projectile Count"}}]}})");
    ASSERT_TRUE(t);
    StartRun({}, {t.get()});
    auto* count = Find<ProjectileCountUpgradeAbility>("Count");
    EXPECT_EQ(count->Description(), "Projectile Count: +1\n");
    count->Select();
    EXPECT_EQ(count->Description(), "Projectile Count: +2\n");
}

TEST_F(PassiveAbilitiesTest, RecoveryHealsOncePerPeriodAndKeepsTheRemainder) {
    auto t = engine::Template::FromJson(R"({"type": "Template", "root": {"name": "Heal", "active": false,
        "components": [{"type": "RecoveryAbility", "recovery": {"value": 3, "upgrades": [1]},
                        "cooldown": {"value": 2, "upgrades": [-0.5]}}]}})");
    ASSERT_TRUE(t);
    StartRun({}, {t.get()});
    auto* heal = Find<RecoveryAbility>("Heal");
    // Taking the ability is level 1 and each list holds one step more, which makes two levels.
    EXPECT_EQ(heal->MaxLevel(), 2);
    heal->Select();
    EXPECT_EQ(abilities->RecoveryUpgradeablesCount(), 1);
    EXPECT_EQ(abilities->RecoveryCooldownUpgradeablesCount(), 1);
    player->TakeDamage(50, {0, 0});
    const float hurt = player->CurrentHealth();
    // Frames are capped at a third of a second: quarter seconds up to the first heal,
    // which comes one whole period after the pick.
    int frames = 0;
    // The bound of 20 frames, 5 seconds against a period of 2, ends the loop when no heal comes.
    while (player->CurrentHealth() == hurt && frames < 20) {
        Frame(0.25);
        ++frames;
    }
    EXPECT_FLOAT_EQ(player->CurrentHealth(), hurt + 3);
    // 2 s at 0.25 s a frame is eight frames; one more is tolerated.
    EXPECT_GE(frames, 8);
    EXPECT_LE(frames, 9);
    // After the heal the clock holds only what ran past the period, at most one frame's 0.25 s,
    // with a little room for rounding.
    EXPECT_LT(heal->TimeSinceLastHealed(), 0.26f);
    // Game time standing still (a dialog open) stops it.
    engine::Time::SetTimeScale(0);
    const float held = heal->TimeSinceLastHealed();
    // These frames add up to 2.5 s, more than the period, so a clock running on real time would
    // move and heal.
    Frames(10, 0.25);
    EXPECT_EQ(heal->TimeSinceLastHealed(), held);
    engine::Time::SetTimeScale(1);
}

TEST_F(PassiveAbilitiesTest, LifestealHealsWhenTheDrawIsBelowItsChance) {
    struct Case {
        float chance, draw;
        bool heals;
    };
    // The draw must be strictly below the chance: 0.2 heals at 0.25, but 0.25 does not. That is
    // also why a chance of 0 fails on the lowest draw of 0, and a chance of 1 fails on a draw of
    // exactly 1.
    for (const Case c : {Case{0, 0, false}, Case{1, 0.999f, true}, Case{1, 1, false}, Case{0.25f, 0.2f, true},
                         Case{0.25f, 0.25f, false}}) {
        auto t = engine::Template::FromJson(R"({"type": "Template", "root": {"name": "Leech", "active": false,
            "components": [{"type": "LifestealAbility", "recovery": {"value": 4, "upgrades": []},
                            "recoveryChance": {"value": )" + std::to_string(c.chance) + R"(, "upgrades": []}}]}})");
        ASSERT_TRUE(t);
        StartRun({t.get()}, {});
        player->TakeDamage(30, {0, 0});
        const float before = player->CurrentHealth();
        engine::Random::Script({c.draw});
        // The event is raised by hand with 7 damage; the heal expected is the flat 4 of the
        // template, not a share of the 7.
        player->OnDealDamage().Invoke(7);
        EXPECT_EQ(player->CurrentHealth(), c.heals ? before + 4 : before) << c.chance << " " << c.draw;
        // The one scripted draw must have been used up, also at a chance of 0, so nothing stays
        // queued for the next case.
        EXPECT_EQ(engine::Random::ScriptedRemaining(), 0u);
        // Ends this case's ability before the next StartRun, so that its listener does not heal a
        // second time on the next event; the frame after it runs while t is still in scope.
        abilities->DestroyActiveAbilities();
        Frame();
    }
}
