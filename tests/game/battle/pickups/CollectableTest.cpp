// Pick-ups: the touch, the collection decision, the flights at fixed frame lengths,
// the hops, and the effect of each kind.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/Material.hpp"
#include "engine/render/QuadRenderer.hpp"
#include "game/battle/InfiniteBackground.hpp"
#include "game/battle/pickups/PickupTestSupport.hpp"

using namespace Nocthar;
using engine::Vector2;
using engine::Vector3;

namespace {

// Catches both infinity and not-a-number; a plain comparison would let the latter through, since
// it compares false with everything.
bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

class CollectableTest : public pickup_test::PickupTest {
protected:
    // Without a hop by default, so that a test knows the gem's position from the first frame on.
    ExpGem* Gem(Vector2 at, GemType type = GemType::White1, bool hop = false) {
        return manager->SpawnExpGem(at, type, hop);
    }
};

// The flight lasts sqrt(d) x lerpTime; near items swing back first.
TEST_F(CollectableTest, FlightToTheCharacterEndsOnItsCentreAfterTheRootOfTheDistance) {
    struct Case {
        float distance;
        int framesToCentre;  // at 1/64 s
        float backOff;       // the largest swing away from the character
    };
    // One second for distance 1 and two for distance 4, at 64 frames each. The swings fit an ease
    // of (s+1)t^3 - s t^2, whose lowest point is 4s^3 / (27(s+1)^2) below zero: s = 2 gives 0.132
    // over distance 1, s = 0.5 gives 0.008 over distance 4, or 0.033.
    for (const Case c : {Case{1, 64, 0.13f}, Case{4, 128, 0.03f}}) {
        SCOPED_TRACE(c.distance);
        // Experience carries over from the first case to the second, so only the difference is
        // checked.
        const float before = player->CurrentExp();
        ExpGem* gem = Gem(Center().XY() + Vector2{c.distance, 0});
        gem->Collect(Collectable::CollectionMode::FromGround);
        ASSERT_TRUE(gem->BeingCollected());
        // With its collider off, a gem in flight cannot be touched and collected a second time.
        EXPECT_FALSE(gem->Collider()->Enabled());
        float farthest = 0;
        int frame = 0;
        // Stops at arrival or when the gem goes inactive, whichever comes first; the check after
        // the loop tells the two apart.
        while (gem->GetGameObject()->ActiveSelf() &&
               !(gem->GetTransform()->Position().XY() - Center().XY()).IsZero()) {
            Frame(DT);
            ++frame;
            // The gem starts to the right of the character, so a swing away from it shows as a
            // larger x.
            farthest = std::max(farthest, gem->GetTransform()->Position().x - Center().x);
            ASSERT_LT(frame, 1000);
        }
        EXPECT_EQ(frame, c.framesToCentre);
        EXPECT_NEAR(farthest - c.distance, c.backOff, 0.01f);
        EXPECT_TRUE(gem->GetGameObject()->ActiveSelf()) << "collected one frame after arriving";
        Frame(DT);
        EXPECT_FALSE(gem->GetGameObject()->ActiveSelf()) << "back in the gem pool";
        // The experience is read one frame after the gem has gone inactive, not in the same frame.
        Frame(DT);
        EXPECT_FLOAT_EQ(player->CurrentExp(), before + 1);
    }
}

// A flight that starts on the centre divides by the smallest float: the back-swing is
// infinite and its curve at the start not a number, which must never reach the item.
TEST_F(CollectableTest, AFlightStartingOnTheCentreStaysFiniteAndEndsInTheCollection) {
    // Infinity times zero is not a number, so the start of the curve has to come out as a plain 0.
    EXPECT_EQ(Collectable::FlightEase(0, std::numeric_limits<float>::infinity()), 0);
    // Here the two terms would be infinity minus infinity, again not a number.
    EXPECT_TRUE(std::isfinite(Collectable::FlightEase(0.5f, std::numeric_limits<float>::infinity())));
    // An ordinary swing for comparison: 0.375 - 0.5 = -0.125, negative because the item is still
    // moving backwards.
    EXPECT_FLOAT_EQ(Collectable::FlightEase(0.5f, 2), 3 * 0.125f - 2 * 0.25f);

    ExpGem* gem = Gem(Center().XY(), GemType::Blue2);
    // Sets the full position, depth included, so that no distance at all is left to the centre.
    gem->GetTransform()->SetPosition(Center());
    gem->Collect(Collectable::CollectionMode::FromGround);
    int frames = 0;
    // The position is checked before the first frame as well as between frames, and the cap of 10
    // ends the loop if the flight never does.
    while (gem->GetGameObject()->ActiveSelf() && frames < 10) {
        ASSERT_TRUE(Finite(gem->GetTransform()->Position())) << "frame " << frames;
        EXPECT_TRUE((gem->GetTransform()->Position() - Center()).XY().IsZero());
        Frame(DT);
        ++frames;
    }
    EXPECT_EQ(frames, 2) << "lands at once, collected the frame after";
    Frame(DT);
    EXPECT_FLOAT_EQ(player->CurrentExp(), 2);
}

TEST_F(CollectableTest, TheCharactersPickupReachCollectsOnTouchAndNothingElseDoes) {
    ExpGem* near = Gem({0.3f, 0.1f});
    ExpGem* far = Gem({3, 0});
    // Nothing calls Collect here: the frames alone have to bring about the touch.
    Frame(DT);
    Frame(DT);
    EXPECT_TRUE(near->BeingCollected());
    EXPECT_FALSE(far->BeingCollected());
    // Leaving the list at collection keeps the magnet from reaching for a gem that is already on
    // its way.
    EXPECT_FALSE(manager->MagneticCollectables().Contains(near));
    EXPECT_TRUE(manager->MagneticCollectables().Contains(far));
}

TEST_F(CollectableTest, TheHopKeepsTheItemOutOfReachUnlessItIsCollectableDuringIt) {
    // Fixes the random draw that the hop makes, so that its path is the same in each run.
    engine::Random::Script({0.1f});  // sideways drift over the hop
    Coin* coin = manager->SpawnCoin({0, 0}, CoinType::Gold5, true);
    Coin* closed = static_cast<Coin*>(nullptr);
    {
        // Built by hand and not through SpawnCoin, because Setup takes the extra flag that says
        // whether the coin can be collected during its hop. Init has to come first, as it hands
        // over the manager and the player.
        auto* go = engine::Instantiate(*coinTemplate);
        closed = go->GetComponent<Coin>();
        closed->Init(manager, player);
        engine::Random::Script({0.0f});
        closed->Setup({5, 0}, CoinType::Bronze1, true, false);
    }
    EXPECT_TRUE(coin->Collider()->Enabled());
    EXPECT_FALSE(closed->Collider()->Enabled());
    EXPECT_FALSE(coin->DepthPositioner()->Enabled()) << "the hop sets its own height";
    float highest = 0;
    // 16 frames are a quarter of a second: long enough to pass the first peak, and the hop is
    // still running afterwards.
    for (int i = 0; i < 16; ++i) {
        Frame(DT);
        highest = std::max(highest, closed->GetTransform()->Position().y);
    }
    EXPECT_NEAR(highest, 1, 0.01f) << "the first bounce peaks at saHeight";
    EXPECT_FALSE(closed->Collider()->Enabled());
    // The open one was touched in its hop: it flies from where the hop had taken it.
    EXPECT_TRUE(coin->BeingCollected());
    Frames(60, DT);
    EXPECT_TRUE(closed->Collider()->Enabled()) << "after a hop of 1 / saSpeed seconds";
    EXPECT_TRUE(closed->DepthPositioner()->Enabled());
    EXPECT_NEAR(closed->GetTransform()->Position().y, 0, 0.05f);
    // Only the Gold5 coin was collected; the Bronze1 coin landed at x = 5 and nothing touched it.
    EXPECT_EQ(stats->CoinsGained(), 5);
}

TEST_F(CollectableTest, CoinsAddTheirValueAndGoBackToTheirPool) {
    int expected = 0;
    // The enum's number is the coin's worth, so the running total goes 1, 3, 8, 38, 88.
    for (CoinType type : {CoinType::Bronze1, CoinType::Silver2, CoinType::Gold5, CoinType::Pouch30, CoinType::Bag50}) {
        Coin* coin = manager->SpawnCoin({0.2f, 0}, type, false);
        ASSERT_NE(coin, nullptr);
        EXPECT_EQ(coin->GetCoinType(), type);
        coin->Collect(Collectable::CollectionMode::FromGround);
        Frames(40, DT);
        expected += static_cast<int>(type);
        EXPECT_EQ(stats->CoinsGained(), expected);
        EXPECT_FALSE(coin->GetGameObject()->ActiveSelf());
    }
    // One coin served every life.
    auto* pool = manager->GetGameObject()->GetComponentInChildren<CoinPool>(true);
    EXPECT_EQ(pool->CountAll(), 1);
    // False as the second argument returns the coin to the pool without crediting its 50.
    manager->DespawnCoin(manager->SpawnCoin({9, 9}, CoinType::Bag50, false), false);
    EXPECT_EQ(stats->CoinsGained(), expected) << "not picked up by the player";
}

TEST_F(CollectableTest, AGemIsDressedAsItsKindAndReusedByItsPool) {
    ExpGem* gem = Gem({3, 0}, GemType::Green10);
    EXPECT_EQ(gem->GetGemType(), GemType::Green10);
    const engine::Color green{0, 1, 0, 1};
    EXPECT_EQ(gem->TrailRenderer()->StartColor(), green);
    EXPECT_EQ(gem->TrailRenderer()->EndColor(), green);
    EXPECT_TRUE(gem->TrailRenderer()->Emitting());
    gem->Collect(Collectable::CollectionMode::FromGround);
    Frames(200, DT);
    EXPECT_GE(player->CurrentExp(), 5) << "10 crosses the first level at 5";
    // A gain of 10 passes the threshold of 5 and raises the level once, from 1 to 2.
    EXPECT_EQ(player->CurrentLevel(), 2);
    // The object comes back from the pool after a full collection, so the flag, collider, sprite
    // and listing that the collection changed must all be set up anew.
    ExpGem* again = Gem({2, 2}, GemType::Red50);
    EXPECT_EQ(again, gem);
    EXPECT_FALSE(again->BeingCollected());
    EXPECT_TRUE(again->Collider()->Enabled());
    EXPECT_TRUE(static_cast<engine::Component*>(again->SpriteRenderer())->Enabled());
    EXPECT_TRUE(manager->MagneticCollectables().Contains(again));
}

TEST_F(CollectableTest, AKilledMonsterDropsAGemThatHopsOutAndRaisesTheExperience) {
    // A single entry with chance 1, so the drop does not depend on luck.
    melee.gemLootTable.lootTable = {{GemType::Blue2, 1.0f}};
    Monster* m = Spawn(MELEE, {2, 0});
    ASSERT_NE(m, nullptr);
    // Far more than the monster's health, so one hit kills it.
    static_cast<IDamageable*>(m)->TakeDamage(100, {});
    ASSERT_EQ(manager->MagneticCollectables().Count(), 1);
    // The list is empty as soon as the call returns, before a frame has run: items leave it when
    // their flight begins, not when it ends.
    manager->CollectAllCoinsAndGems();
    EXPECT_EQ(manager->MagneticCollectables().Count(), 0);
    Frames(200, DT);
    EXPECT_FLOAT_EQ(player->CurrentExp(), 2);
}

TEST_F(CollectableTest, TheMagnetPullsMagneticItemsButLeavesThoseItsSlotRefuses) {
    ExpGem* gem = Gem({6, 3});
    Coin* coin = manager->SpawnCoin({-6, -3}, CoinType::Silver2, false);
    // With a stack size of 0 the kind has no slot that could refuse it, so the plain item staying
    // put can only come from its not being magnetic.
    healthKind->inventoryStackSize = 0;
    otherKind->inventoryStackSize = 0;
    auto* plain = Loot<Health>(healthTemplate, {5, 0});
    // A magnetic item of a kind whose slot is full stays on the ground and listed.
    otherKind->inventoryStackSize = 1;
    // Fills the single place in the slot, so the next item of this kind has nowhere to go.
    otherSlot->AddItem(Loot<Health>(healthTemplate, {9, 9}));
    auto* refused = Loot<Health>(healthTemplate, {-5, 0});
    refused->SetCollectableType(otherKind);
    refused->SetMagnetic(true);
    // Put on the list by hand, so that the magnet does come across it and has to leave it because
    // of the full slot.
    manager->MagneticCollectables().Add(refused);

    auto* magnet = Loot<Magnet>(magnetTemplate, {0, 0});
    // Turns false once the object is destroyed, where the raw pointer would be left dangling.
    const engine::ObjectRef<Magnet> magnetRef(magnet);
    magnet->Use();
    EXPECT_TRUE(gem->BeingCollected());
    EXPECT_TRUE(coin->BeingCollected());
    EXPECT_FALSE(plain->BeingCollected()) << "not magnetic";
    EXPECT_FALSE(refused->BeingCollected());
    EXPECT_EQ(manager->MagneticCollectables().Count(), 1);
    // The gem is about 6.7 away, and the root of that is about 2.6 s; 200 frames are 3.1 s.
    Frames(200, DT);
    EXPECT_EQ(stats->CoinsGained(), 2);
    EXPECT_FLOAT_EQ(player->CurrentExp(), 1);
    EXPECT_FALSE(magnetRef) << "destroyed once used";
}

TEST_F(CollectableTest, AMagneticItemDestroyedOnTheFieldLeavesTheMagnetsList) {
    auto* item = Loot<Health>(healthTemplate, {5, 5});
    // The flag is set before Setup; after both, the item is listed without being added by hand.
    item->SetMagnetic(true);
    item->Setup(false, true);
    ASSERT_TRUE(manager->MagneticCollectables().Contains(item));
    engine::Destroy(item->GetGameObject());
    Frame(DT);
    EXPECT_EQ(manager->MagneticCollectables().Count(), 0);
    // Would follow a dangling pointer if the destroyed item were still on the list.
    manager->CollectAllCoinsAndGems();  // reaches for nothing that is gone
    Frame(DT);
}

// The magnet's pull runs a shockwave over the ground out to half the screen's diagonal.
TEST_F(CollectableTest, TheMagnetSendsTheShockwaveOverTheBackground) {
    engine::Material material;
    auto* go = engine::GameObject::Create("Background");
    // Kept inactive until the renderer and the material are in place, so the components first
    // become active fully set up.
    go->SetActive(false);
    go->AddComponent<engine::QuadRenderer>();
    auto* background = go->AddComponent<InfiniteBackground>();
    background->SetBackgroundMaterial(&material);
    go->SetActive(true);
    background->Init(nullptr, player->GetTransform());
    // Initialised a second time to hand the manager this background, which the magnet's pull
    // reaches through it.
    manager->Init(&level, player, inventory, stats, background, nullptr);
    ExpGem* gem = Gem({4, 0});
    Loot<Magnet>(magnetTemplate, {0, 0})->Use();
    EXPECT_TRUE(gem->BeingCollected());
    float widest = 0;
    int frames = 0;
    for (; frames < 120; ++frames) {
        Frame(DT);
        const float r = material.GetFloat("_Shockwave");
        // The radius is 0 before the wave starts as well as after it ends, so 0 counts as the end
        // only once a larger value has been seen.
        if (r == 0 && widest > 0) break;
        widest = std::max(widest, r);
    }
    // The view is 20 by 10 units, which makes half the diagonal about 11.18.
    const float halfDiagonal = std::sqrt(20.0f * 20.0f + 10.0f * 10.0f) / 2;
    EXPECT_GE(widest, halfDiagonal);
    // The radius grows in frame steps, so the last value seen may overshoot, but by less than two
    // frames of travel.
    EXPECT_LT(widest, halfDiagonal + InfiniteBackground::SHOCKWAVE_SPEED * DT * 2);
    EXPECT_NEAR(frames * DT, halfDiagonal / InfiniteBackground::SHOCKWAVE_SPEED, 3 * DT);
    // The background was given the address of the local material, so it has to be gone before that
    // leaves scope.
    engine::Destroy(go);
    Frame(DT);
}

TEST_F(CollectableTest, TheBombHitsWhatIsOnScreenUnderAFlashThatRunsOnUnscaledTime) {
    Monster* seen = Spawn(MELEE, {3, 1});
    // The view reaches 10 to each side of its centre, so x = 20 is well outside it.
    Monster* beyond = Spawn(MELEE, {20, 0});
    ASSERT_TRUE(seen && beyond);
    auto* bomb = Loot<Bomb>(bombTemplate, {0, 0});
    bomb->Use();
    EXPECT_FLOAT_EQ(seen->HP(), 10 - 7);
    EXPECT_FLOAT_EQ(beyond->HP(), 10);
    auto* flashSprite = manager->GetGameObject()->Find("Flash")->GetComponent<engine::SpriteRenderer>();
    const engine::Component* flash = flashSprite;
    EXPECT_TRUE(flash->Enabled());
    // Frames keep running with game time at a standstill; a flash that counted scaled time would
    // freeze here and stay on.
    engine::Time::SetTimeScale(0);
    Frames(8, DT);
    EXPECT_TRUE(flash->Enabled());
    EXPECT_LT(flashSprite->GetColor().a, 0.5f);
    // 20 frames in all, 0.31 s, which is past the quarter second.
    Frames(12, DT);
    EXPECT_FALSE(flash->Enabled()) << "a quarter of a second, also while game time stands still";
    // Time scale is global state, so it is set back before the test ends.
    engine::Time::SetTimeScale(1);
}

// Healing is capped at the maximum; a health item from the field heals at arrival.
TEST_F(CollectableTest, HealthFromTheFieldHealsOnArrivalUpToTheMaximum) {
    healthKind->inventoryStackSize = 0;  // no room in any slot: straight to the character
    static_cast<IDamageable*>(player)->TakeDamage(20, {});
    auto* health = Loot<Health>(healthTemplate, {1, 0});
    const engine::ObjectRef<Health> ref(health);
    health->Collect(Collectable::CollectionMode::FromGround);
    // Still 80 right after Collect: the effect waits for the end of the flight.
    EXPECT_FLOAT_EQ(player->CurrentHealth(), 80);
    Frames(80, DT);
    // The item is worth 30, so 80 would become 110 without the cap.
    EXPECT_FLOAT_EQ(player->CurrentHealth(), 100);
    EXPECT_FALSE(ref) << "destroyed once it took effect";
}

TEST_F(CollectableTest, ThePotionHealsItsAmountOverItsTime) {
    otherKind->inventoryStackSize = 0;
    static_cast<IDamageable*>(player)->TakeDamage(70, {});
    auto* potion = Loot<RedPotion>(potionTemplate, {1, 0});
    const engine::ObjectRef<RedPotion> ref(potion);
    potion->Collect(Collectable::CollectionMode::FromGround);
    // 80 frames are 1.25 s and the flight takes about one of them, so healing has run for about a
    // quarter of a second and added less than 1.
    Frames(80, DT);  // arrived: healing runs
    // Unlike the health item, the potion must outlive its arrival, because it is still healing.
    ASSERT_TRUE(ref);
    EXPECT_GT(player->CurrentHealth(), 30);
    EXPECT_LT(player->CurrentHealth(), 32);
    // 50 over 30 s is 25 in 15 s; the tolerance of 1 covers what was healed before this stretch.
    Frames(64 * 15, DT);
    EXPECT_NEAR(player->CurrentHealth(), 30 + 25, 1.0f) << "half the amount in half the time";
    Frames(64 * 16, DT);
    EXPECT_NEAR(player->CurrentHealth(), 80, 0.5f);
    EXPECT_FALSE(ref) << "destroyed when done";
}

TEST_F(CollectableTest, ChestLootPopsUpAndThenFlies) {
    engine::Random::Script({0.0f});
    Coin* coin = manager->SpawnCoin({2, 0}, CoinType::Pouch30, false);
    // Collected from a chest, the coin rises before it flies, although it was spawned without a
    // hop.
    coin->Collect(Collectable::CollectionMode::FromChest);
    float highest = 0;
    for (int i = 0; i < 14; ++i) {
        Frame(DT);
        highest = std::max(highest, coin->GetTransform()->Position().y);
    }
    EXPECT_NEAR(highest, 0.94f, 0.03f) << "the rising fifth of the hop";
    Frames(200, DT);
    EXPECT_EQ(stats->CoinsGained(), 30);
}

}  // namespace
