// The aura: its content, the pulse cadence, the entry hit once per life, the radius
// that a global area upgrade grows, and nothing left calling it once destroyed.
#include <gtest/gtest.h>

#include "AbilityTestSupport.hpp"
#include "game/abilities/values/UpgradeableAOE.hpp"
#include "game/abilities/weapons/GarlicAbility.hpp"

using namespace Nocthar;

namespace {
constexpr float DT = 1.0f / 16;
}

class AuraTest : public ability_test::AbilityTest {
protected:
    void SetUp() override {
        AbilityTest::SetUp();
        InitManager();
        player->OnDealDamage().AddOwned(player, [this](float) { ++dealt; });
    }
    GarlicAbility* Start() {
        StartRun({Content("abilities/weapons/aura.json")}, {});
        return player->GetGameObject()->GetComponentInChildren<GarlicAbility>(true);  // it follows the player
    }
    Monster* StandingMonster(engine::Vector2 at, float hp = 1000) {
        melee.hp = hp;
        melee.movespeed = 0;
        Monster* m = Spawn(MELEE, at);
        return m;
    }
    int dealt = 0;
};

TEST_F(AuraTest, FollowsThePlayerAndPulsesOncePerPeriodFromUse) {
    auto* aura = Start();
    ASSERT_NE(aura, nullptr);
    ASSERT_TRUE(aura->Owned());
    EXPECT_EQ(aura->GetTransform()->Parent(), player->GetTransform());
    EXPECT_NE(aura->Image(), nullptr);
    EXPECT_NE(aura->Picture(), nullptr);
    // Content rate 1.5: pulses at 2/3 s, 4/3 s, 2 s; far monsters are out of reach.
    Monster* far = StandingMonster({4, 0});
    Monster* near = StandingMonster({0.3f, 3});
    PlacePlayer({0, 3});
    Frames(2, DT);
    const float entered = near->HP();
    EXPECT_LT(entered, 1000);  // its entry hit
    int pulses = 0;
    float last = entered;
    for (int i = 0; i < 30; ++i) {  // up to 2 s after Use
        Frame(DT);
        if (near->HP() < last) ++pulses;
        last = near->HP();
    }
    EXPECT_EQ(pulses, 2);
    EXPECT_FLOAT_EQ(far->HP(), 1000);
}

TEST_F(AuraTest, AGlobalAreaUpgradeGrowsTriggerPulseAndPicture) {
    auto* aura = Start();
    ASSERT_NE(aura, nullptr);
    Frame(DT);
    const float r = aura->Radius().Value();
    EXPECT_FLOAT_EQ(aura->DamageCollider()->Radius(), r);
    EXPECT_FLOAT_EQ(aura->Picture()->GetTransform()->LocalScale().x, 2 * r);
    abilities->UpgradeValue<UpgradeableAOE>(0.5f);
    const float grown = aura->Radius().Value();
    ASSERT_GT(grown, r);
    EXPECT_FLOAT_EQ(aura->DamageCollider()->Radius(), grown);
    EXPECT_FLOAT_EQ(aura->Picture()->GetTransform()->LocalScale().x, 2 * grown);
    // A monster between the old and the new edge is now pulsed.
    Monster* edge = StandingMonster({(r + grown) / 2, 0});
    Frames(40, DT);
    EXPECT_LT(edge->HP(), 1000);
}

TEST_F(AuraTest, TheEntryHitComesOncePerLifeAndTheDestroyedAuraIsNotCalled) {
    Monster* m = StandingMonster({0.3f, 0});
    auto* aura = Start();
    ASSERT_NE(aura, nullptr);
    Frames(2, DT);
    ASSERT_GT(m->OnKilled().Count(), 0);
    abilities->DestroyActiveAbilities();
    Frame(DT);
    EXPECT_EQ(m->OnKilled().Count(), 0);
    dealt = 0;
    m->TakeDamage(100000, {0, 0});
    Frames(64, DT);
    EXPECT_EQ(dealt, 0);
}

TEST_F(AuraTest, ADamageRateOfZeroIsRefusedAtLoad) {
    auto t = engine::Template::FromJson(
        R"({"type": "Template", "root": {"name": "X", "components": [{"type": "GarlicAbility", "damageRate": {"value": 0}}]}})");
    EXPECT_EQ(t, nullptr);
}
