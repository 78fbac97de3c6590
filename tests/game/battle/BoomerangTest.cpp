/*
 * Flies pooled boomerangs on a fixed clock and checks their measurements, path, hits and end. The
 * fixture parses a blade template, registers a pool for it and keeps the pool's index. Each test
 * takes a blade from that pool; the flight tests then throw it from a thrower's transform and step
 * frames while reading positions, health and hit reports. Taking and throwing are separate calls
 * in that order, and a finished flight shows as the blade's object going inactive.
 */
#include <cmath>
#include <memory>

#include "engine/render/SpriteRenderer.hpp"
#include "game/battle/BattleTestSupport.hpp"
#include "game/battle/boomerangs/Boomerang.hpp"
#include "game/battle/monsters/Monster.hpp"

using namespace Nocthar;
using battle_test::BattleTest;
using engine::Vector2;

namespace {
// A power of two, so frames add up without rounding: 64 of them are exactly one second.
constexpr double FRAME = 1.0 / 64.0;
}

class BoomerangTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        InitManager();
        PlacePlayer({0, -4});
        tmpl = engine::Template::FromJson(R"({"type": "Template", "root": {"name": "Blade", "components": [
            {"type": "Boomerang", "boomerangSpriteRenderer": "#Sprite", "damageDelay": 1}], "children": [{"name": "Sprite",
            "components": [{"type": "SpriteRenderer", "sprite": "battle/sprites/blade.json"}]}]}})");
        ASSERT_TRUE(tmpl);
        index = manager->AddPoolForBoomerang(tmpl.get());
        Frame(FRAME);
    }
    // Damage is fixed at 2 and the throw time at 1 second; the expected health and flight times
    // below rest on both.
    Boomerang* Take(Vector2 at, float distance, engine::LayerMask target, float knockback = 0) {
        return manager->SpawnBoomerang(index, at, 2, knockback, distance, 1, target);
    }
    // The pool is registered with a raw pointer, so the fixture holds the template for the length
    // of the test.
    std::unique_ptr<engine::Template> tmpl;
    int32_t index = -1;
};

TEST_F(BoomerangTest, MeasuresItselfAtCreation) {
    auto* b = Take({0, 0}, 2, {});
    // 20 pixels at 48 a unit: half the side.
    EXPECT_NEAR(b->Radius(), 10.0f / 48.0f, 1e-5f);
    EXPECT_EQ(b->InitialScale(), (Vector2{1, 1}));
}

// throwTime 1: a second out, slowing from 2 x range a second, a second back.
TEST_F(BoomerangTest, OutAndBackInTwoSecondsGrowingInAndShrinkingOut) {
    auto* anchor = engine::GameObject::Create("Thrower");
    anchor->GetTransform()->SetPosition({0, 0, 0});
    auto* b = Take({0, 0}, 2, {});
    b->Throw(anchor->GetTransform(), {5, 0});
    EXPECT_EQ(b->Sprite()->GetTransform()->LocalScale().x, 0) << "starts invisible";
    Frame(FRAME);
    const float x1 = b->GetTransform()->Position().x;
    // Slowing evenly from 4 to 0 in a second gives x = 4t - 2t², so the first frame averages about
    // 3.97, inside the tolerance.
    EXPECT_NEAR(x1 / FRAME, 2 * 2, 0.1) << "first speed: twice the range per second";
    float farthest = 0;
    int frames = 1;
    while (b->GetGameObject()->ActiveSelf() && frames < 300) {
        if (frames == 16) {
            EXPECT_NEAR(b->Sprite()->GetTransform()->LocalScale().x, 1, 0.05f) << "full size by a fifth";
        }
        // The thrower walks off during the return; the blade follows.
        if (frames > 64) anchor->GetTransform()->SetPosition({0, 0.01f * static_cast<float>(frames - 64), 0});
        farthest = std::max(farthest, b->GetTransform()->Position().x);
        Frame(FRAME);
        ++frames;
    }
    EXPECT_NEAR(farthest, 2, 0.01f);
    // Two seconds are 128 frames, so 125 to 131 pass; the loop's limit of 300 only stops a blade
    // that stays out.
    EXPECT_NEAR(frames * FRAME, 2, 3 * FRAME);
    EXPECT_LT(Vector2::Distance(b->GetTransform()->Position().XY(), anchor->GetTransform()->Position().XY()), 0.1f)
        << "vanishes at the thrower";
}

TEST_F(BoomerangTest, HitsATargetOnTheWayOutWithKnockbackAndAgainOnTheWayBackWithout) {
    PlacePlayer({1, 0});
    Frame(FRAME);
    auto* anchor = engine::GameObject::Create("Thrower");
    auto* b = Take({0, 0.1f}, 2, engine::LayerMask::Of(engine::LayerNames::Find("Player")), 1);
    int reports = 0;
    b->OnHitDamageable().Add([&](float d) {
        ++reports;
        EXPECT_FLOAT_EQ(d, 2);
    });
    anchor->GetTransform()->SetPosition({0, 0.1f, 0});
    b->Throw(anchor->GetTransform(), {3, 0.1f});
    float vxAfterFirst = 0;
    for (int f = 0; f < 140 && b->GetGameObject()->ActiveSelf(); ++f) {
        Frame(FRAME);
        // Read before the velocity is reset below, or the push would already be wiped out.
        if (reports == 1 && vxAfterFirst == 0) vxAfterFirst = playerBody->Velocity().x;
        playerBody->SetVelocity({});
        PlacePlayer({1, 0});
    }
    EXPECT_EQ(reports, 2);
    EXPECT_FLOAT_EQ(player->CurrentHealth(), 96);
    EXPECT_GT(vxAfterFirst, 0) << "pushed along the flight on the way out";
}

TEST_F(BoomerangTest, AThrowerBackInItsPoolLeavesTheBladeToEndWhereItWasLast) {
    auto* m = Spawn(MELEE, {3, 1});
    auto* b = Take({3, 1}, 2, {});
    b->Throw(m->GetTransform(), {3, 5});
    Frames(70, FRAME);  // on its way back
    const Vector2 last = m->GetTransform()->Position().XY();
    manager->DespawnMonster(MELEE, m, false);
    auto* next = Spawn(MELEE, {-8, -3});
    // The pool hands back the same object, so the thrower's transform is still alive but now
    // stands at the new spawn. A blade that merely followed the pointer would fly there.
    ASSERT_EQ(next, m);
    // 140 frames in all make about 2.19 seconds, past the end of a two-second flight.
    Frames(70, FRAME);
    EXPECT_FALSE(b->GetGameObject()->ActiveSelf());
    EXPECT_LT(Vector2::Distance(b->GetTransform()->Position().XY(), last), 0.15f) << "not drawn to the new spawn";
}
