/*
 * Builds a complete pick-up scene in SetUp, on top of the base battle fixture. Kinds and looks go
 * into the asset database first, then item templates whose JSON names them by path, then a manager
 * whose JSON names the gem and coin templates. The player's collider and centre and the inventory
 * with its slots follow, and the manager is bound to them at the end. Tests then place loot with
 * Loot and step time by DT.
 */
#pragma once
// The battle field of the monster tests with real pick-ups: an entity manager whose gem
// and coin pools make content-free gems and coins, a HUD inventory of slots made here,
// the player's pick-up collider and centre, and item templates of every kind.
#include <memory>
#include <string>

#include "engine/core/Time.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/LayerMask.hpp"
#include "game/battle/pickups/Bomb.hpp"
#include "game/battle/pickups/Coin.hpp"
#include "game/battle/pickups/ExpGem.hpp"
#include "game/battle/pickups/Health.hpp"
#include "game/battle/pickups/Inventory.hpp"
#include "game/battle/pickups/InventorySlot.hpp"
#include "game/battle/pickups/Magnet.hpp"
#include "game/battle/pickups/RedPotion.hpp"
#include "game/battle/pools/CoinPool.hpp"
#include "game/battle/pools/ExpGemPool.hpp"
#include "game/foundations/blueprints/CoinBlueprint.hpp"
#include "game/foundations/blueprints/ExpGemBlueprint.hpp"
#include "game/foundations/blueprints/collectables/HealthCollectable.hpp"
#include "game/battle/BattleTestSupport.hpp"

namespace pickup_test {

// An asset made here, under a path that templates can name.
template <class T>
T* Asset(const std::string& path) {
    // A path already known with type T gives back the stored object with whatever values it last
    // had. An unknown path, or one holding another type, falls through to a new asset.
    if (auto* known = dynamic_cast<T*>(engine::AssetDatabase::LoadAny(path))) return known;
    // The database takes ownership, so callers must not delete the result. The static cast holds
    // because the object was just made as a T.
    return static_cast<T*>(engine::AssetDatabase::Add(path, std::make_unique<T>()));
}

class PickupTest : public battle_test::BattleTest {
protected:
    // A power of two, so sums of steps stay exact in float: 64 steps make exactly 1.
    static constexpr float DT = 1.0f / 64.0f;

    void SetUp() override {
        // Must run first: the code below uses the player, level, stats and manager without making
        // them.
        BattleTest::SetUp();
        gemKind = Asset<Nocthar::CollectableType>("tests/pickups/gemKind");
        coinKind = Asset<Nocthar::CollectableType>("tests/pickups/coinKind");
        healthKind = Asset<Nocthar::HealthCollectable>("tests/pickups/healthKind");
        otherKind = Asset<Nocthar::CollectableType>("tests/pickups/otherKind");
        // Written again in every SetUp, because Asset may hand back an object that an earlier test
        // has changed.
        gemKind->inventoryStackSize = 0;
        coinKind->inventoryStackSize = 0;
        healthKind->inventoryStackSize = 3;
        otherKind->inventoryStackSize = 2;
        auto* gems = Asset<Nocthar::ExpGemBlueprint>("tests/pickups/gemLook");
        gems->gemSpritesAndColors.content2 = {{1, 1, 1, 1}, {0, 0, 1, 1}, {0, 1, 0, 1}, {1, 0, 0, 1}};
        Asset<Nocthar::CoinBlueprint>("tests/pickups/coinLook");

        gemTemplate = Item("Gem", R"({"type": "ExpGem", "CollectableType": "tests/pickups/gemKind", "magnetic": true,
                                       "gemBlueprint": "tests/pickups/gemLook"}, {"type": "TrailRenderer"})");
        coinTemplate = Item("Coin", R"({"type": "Coin", "CollectableType": "tests/pickups/coinKind", "magnetic": true,
                                         "coinBlueprint": "tests/pickups/coinLook"})");
        healthTemplate = Item("Health", R"({"type": "Health", "CollectableType": "tests/pickups/healthKind"})");
        // Potion, magnet and bomb share otherKind, and with it the one slot made for that kind
        // below.
        potionTemplate = Item("RedPotion", R"({"type": "RedPotion", "CollectableType": "tests/pickups/otherKind"})");
        magnetTemplate = Item("Magnet", R"({"type": "Magnet", "CollectableType": "tests/pickups/otherKind"})");
        bombTemplate = Item("Bomb", R"({"type": "Bomb", "CollectableType": "tests/pickups/otherKind", "bombDamage": 7})");

        // The prefab paths are those Item builds from its names: Item("Gem", ...) registers
        // tests/pickups/Gem. The # references name the children listed at the end, so renaming a
        // child means changing its reference too.
        managerTemplate = engine::Template::FromJson(
            R"({"type": "Template", "root": {"name": "Manager", "components": [{"type": "EntityManager",
                "monsterSpawnBufferDistance": 2, "monsterPoolParent": "#Monsters",
                "expGemPool": "#Gems", "expGemPrefab": "tests/pickups/Gem",
                "coinPool": "#Coins", "coinPrefab": "tests/pickups/Coin",
                "textPrefab": "battle/templates/damage_text.json", "textPool": "#Texts",
                "flashSpriteRenderer": "#Flash",
                "gridSize": [40, 40], "gridDimensions": {"x": 20, "y": 20}}],
              "children": [{"name": "Monsters"}, {"name": "Gems", "components": [{"type": "ExpGemPool"}]},
                           {"name": "Coins", "components": [{"type": "CoinPool"}]},
                           {"name": "Texts", "components": [{"type": "DamageTextPool"}]},
                           {"name": "Flash", "components": [{"type": "SpriteRenderer"}]}]}})");
        // A failed parse stops SetUp here, before the template is dereferenced, and googletest
        // then skips the test body.
        ASSERT_TRUE(managerTemplate);
        engine::Destroy(manager->GetGameObject());
        manager = engine::Instantiate(*managerTemplate)->GetComponent<Nocthar::EntityManager>();

        // The player's pick-up reach and centre.
        auto* reach = engine::GameObject::Create("Pickup", player->GetTransform());
        reach->SetLayer(engine::LayerNames::Find("PlayerPickup"));
        auto* circle = reach->AddComponent<engine::CircleCollider2D>();
        // An item's circle has radius 0.1, so without scaling the two touch when their centres are
        // 0.7 apart.
        circle->SetRadius(0.6f);
        circle->SetIsTrigger(true);
        player->collectableCollider = circle;
        center = engine::GameObject::Create("Center", player->GetTransform())->GetTransform();
        center->SetLocalPosition({0, 0.25f, 0});
        player->centerTransform = center;

        inventory = engine::GameObject::Create("Inventory")->AddComponent<Nocthar::Inventory>();
        healthSlot = Slot(healthKind, {20, 20});
        otherSlot = Slot(otherKind, {60, 20});
        inventory->SetInventorySlots({healthSlot, otherSlot});
        inventory->Init();
        // Comes last, once the player has its collider and centre and the inventory has its slots
        // and has been initialised.
        manager->Init(&level, player, inventory, stats, nullptr, nullptr);
    }

    static engine::Template* Item(const std::string& name, const std::string& components) {
        const std::string path = "tests/pickups/" + name;
        // The name alone decides: a second call with a known name returns the first template and
        // ignores the components passed in.
        if (auto* known = dynamic_cast<engine::Template*>(engine::AssetDatabase::LoadAny(path))) return known;
        // The components text is pasted into a JSON array after the collider, so it must be one or
        // more objects separated by commas, without brackets around them. Empty text would leave a
        // dangling comma.
        auto t = engine::Template::FromJson(R"({"type": "Template", "root": {"name": ")" + name +
                                            R"(", "layer": "Pickup", "components": [{"type": "CircleCollider2D",
            "radius": 0.1, "isTrigger": true}, )" + components + R"(], "children": [{"name": "Sprite",
            "components": [{"type": "SpriteRenderer"}]}]}})");
        return static_cast<engine::Template*>(engine::AssetDatabase::Add(path, std::move(t)));
    }

    Nocthar::InventorySlot* Slot(Nocthar::CollectableType* kind, engine::Vector2 screen) {
        auto* go = engine::GameObject::Create("Slot");
        go->GetTransform()->SetPosition({screen, 0});
        auto* slot = go->AddComponent<Nocthar::InventorySlot>();
        slot->SetCollectableType(kind);
        return slot;
    }

    // Chest loot as the chest makes it: created, bound, set up without a hop.
    template <class T>
    T* Loot(engine::Template* tmpl, engine::Vector2 at) {
        // T must be the pick-up component that the template carries, as in
        // Loot<Nocthar::Bomb>(bombTemplate, {1, 2}). The item is bound and placed before Setup
        // runs.
        auto* item = engine::Instantiate(*tmpl)->GetComponent<T>();
        item->Init(manager, player);
        item->GetTransform()->SetPosition({at, 0});
        item->Setup(false, true);
        return item;
    }

    // Read afresh on each call, so it follows the player: with the player at (2, 3, 0), unscaled
    // and unrotated, it gives (2, 3.25, 0).
    engine::Vector3 Center() const { return center->Position(); }

    // Plain pointers into the asset database, which owns the kinds and the templates; the fixture
    // frees none of them.
    Nocthar::CollectableType *gemKind = nullptr, *coinKind = nullptr, *otherKind = nullptr;
    Nocthar::HealthCollectable* healthKind = nullptr;
    engine::Template *gemTemplate = nullptr, *coinTemplate = nullptr, *healthTemplate = nullptr,
                     *potionTemplate = nullptr, *magnetTemplate = nullptr, *bombTemplate = nullptr;
    engine::Transform* center = nullptr;
    Nocthar::Inventory* inventory = nullptr;
    Nocthar::InventorySlot *healthSlot = nullptr, *otherSlot = nullptr;
};

}  // namespace pickup_test
