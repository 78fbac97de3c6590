// The inventory row: slot look-up, stack limits with items in flight, storing after
// the flight to the slot, and using the oldest item by button and by input action.
#include <gtest/gtest.h>

#include "engine/core/Time.hpp"
#include "engine/render/Camera.hpp"
#include "game/battle/pickups/PickupTestSupport.hpp"

using namespace Nocthar;
using engine::Vector2;

namespace {

// Field drops a health item at a given spot and Hurt wounds the player through the damage
// interface. The tests then follow items from the field to a slot or to the character and read the
// effect from the player's health.
class InventoryTest : public pickup_test::PickupTest {
protected:
    Health* Field(Vector2 at) { return Loot<Health>(healthTemplate, at); }
    void Hurt(float damage) { static_cast<IDamageable*>(player)->TakeDamage(damage, {}); }
};

TEST_F(InventoryTest, AnItemFliesToItsSlotInHalfASecondAndWaitsThereInactive) {
    // Built with real text and image children so that the display can be checked too. Count object
    // and count text point at the same child, so hiding the one hides the other.
    auto slotTemplate = engine::Template::FromJson(
        R"({"type": "Template", "root": {"name": "Slot", "components": [{"type": "InventorySlot",
            "CollectableType": "tests/pickups/healthKind", "countObject": "#Count", "countText": "#Count",
            "itemImage": "#Image"}], "children": [{"name": "Count", "components": [{"type": "TextLabel"}]},
            {"name": "Image", "components": [{"type": "Image"}]}]}})");
    ASSERT_TRUE(slotTemplate);
    auto* slot = engine::Instantiate(*slotTemplate)->GetComponent<InventorySlot>();
    // A screen position, not a world one; the flight's target below is worked out from the same
    // 180 and 90.
    slot->GetTransform()->SetPosition({180, 90, 0});
    inventory->SetInventorySlots({slot, otherSlot});
    // Run after the slots are set, and it leaves the new slot showing its empty state.
    inventory->Init();
    EXPECT_FALSE(slot->CountObject()->ActiveSelf());
    EXPECT_EQ(slot->ItemImage()->GetColor(), InventorySlot::EMPTY_TINT);

    Health* item = Field({2, -2});
    item->Collect(Collectable::CollectionMode::FromGround);
    // Counted from the moment of collection, before a frame has passed, so the place is taken
    // during the flight.
    EXPECT_EQ(slot->InFlightCount(), 1);
    const engine::Vector3 target = engine::Camera::Main()->ScreenToWorldPoint({180, 90, 10});
    // 31 frames are 0.484 s, one short of the half second; the 32nd lands exactly on it.
    Frames(31, DT);
    EXPECT_FALSE((item->GetTransform()->Position().XY() - target.XY()).IsZero());
    Frame(DT);
    EXPECT_TRUE((item->GetTransform()->Position().XY() - target.XY()).IsZero()) << "t reaches 1 after 0.5 s";
    EXPECT_TRUE(item->GetGameObject()->ActiveSelf());
    // Storing happens in the frame after the arrival: the item goes inactive and moves from the
    // in-flight count to the stored one.
    Frame(DT);
    EXPECT_FALSE(item->GetGameObject()->ActiveSelf());
    EXPECT_EQ(slot->StoredCount(), 1);
    EXPECT_EQ(slot->InFlightCount(), 0);
    EXPECT_EQ(slot->CountText()->Text(), "1");
    EXPECT_TRUE(slot->CountObject()->ActiveSelf());
    EXPECT_EQ(slot->ItemImage()->GetColor(), InventorySlot::HOLDING_TINT);

    // Stored, it heals only when used.
    Hurt(50);
    // The stored item must not heal by itself while the player is hurt.
    Frames(10, DT);
    EXPECT_FLOAT_EQ(player->CurrentHealth(), 50);
    slot->UseItem();
    // 50 + 30, the same amount the item gives when it takes effect on arrival.
    EXPECT_FLOAT_EQ(player->CurrentHealth(), 80);
    EXPECT_EQ(slot->StoredCount(), 0);
    EXPECT_FALSE(slot->CountObject()->ActiveSelf());
    EXPECT_EQ(slot->ItemImage()->GetColor(), InventorySlot::EMPTY_TINT);
    slot->UseItem();  // empty: nothing
    EXPECT_FLOAT_EQ(player->CurrentHealth(), 80);
}

// Stack 3: two stored and one in flight refuse a fourth, which stays on the field until
// a later touch finds room.
TEST_F(InventoryTest, ItemsInFlightCountAgainstTheStackLimit) {
    Health* items[4] = {Field({3, 3}), Field({3, -3}), Field({-3, 3}), Field({-3, -3})};
    items[0]->Collect(Collectable::CollectionMode::FromGround);
    items[1]->Collect(Collectable::CollectionMode::FromGround);
    // 40 frames are 0.625 s, enough for the half-second flight and the storing frame after it.
    Frames(40, DT);
    ASSERT_EQ(healthSlot->StoredCount(), 2);
    items[2]->Collect(Collectable::CollectionMode::FromGround);
    EXPECT_EQ(healthSlot->InFlightCount(), 1);
    EXPECT_TRUE(healthSlot->IsFull());
    // Two stored and one flying make three; counting stored items alone would let the fourth in
    // and overfill the slot.
    EXPECT_FALSE(inventory->RoomInInventory(items[3]));
    items[3]->Collect(Collectable::CollectionMode::FromGround);
    // A refusal must leave the item untouched, collider included, or no later touch could pick it
    // up.
    EXPECT_FALSE(items[3]->BeingCollected());
    EXPECT_TRUE(items[3]->Collider()->Enabled()) << "still on the field";
    // Frees one place: one stored and one flying, so two of three are taken.
    healthSlot->UseItem();
    EXPECT_TRUE(inventory->RoomInInventory(items[3]));
    items[3]->Collect(Collectable::CollectionMode::FromGround);
    EXPECT_TRUE(items[3]->BeingCollected());
    Frames(40, DT);
    EXPECT_EQ(healthSlot->StoredCount(), 3);
}

TEST_F(InventoryTest, AKindWithoutRoomByDesignFliesToTheCharacter) {
    struct Case {
        const char* name;
        int stack;
        bool withSlot;
    };
    // Two ways to have no place: a kind whose stack size is 0 although its slot exists, and a kind
    // whose slot is not in the row.
    for (const Case c : {Case{"stack 0", 0, true}, Case{"no slot", 3, false}}) {
        SCOPED_TRACE(c.name);
        healthKind->inventoryStackSize = c.stack;
        inventory->SetInventorySlots(c.withSlot ? std::vector<InventorySlot*>{healthSlot} : std::vector<InventorySlot*>{otherSlot});
        inventory->Init();
        // Read anew in each case because health carries over: 100 - 40 + 30 = 90, then 90 - 40 +
        // 30 = 80.
        const float before = player->CurrentHealth();
        Hurt(40);
        Health* item = Field({1, 0});
        item->Collect(Collectable::CollectionMode::FromGround);
        // Neither stored nor in flight towards the slot, so the item is on its way to the
        // character.
        EXPECT_EQ(healthSlot->Occupancy(), 0);
        Frames(80, DT);
        EXPECT_FLOAT_EQ(player->CurrentHealth(), before - 40 + 30) << "took effect on arrival";
    }
}

// When two slots share a kind the one later in the list wins, so the order passed to
// SetInventorySlots matters.
TEST_F(InventoryTest, TheLaterOfTwoSlotsOfAKindReceivesTheItems) {
    InventorySlot* second = Slot(healthKind, {100, 20});
    inventory->SetInventorySlots({healthSlot, otherSlot, second});
    inventory->Init();
    Health* item = Field({2, 0});
    InventorySlot* found = nullptr;
    ASSERT_TRUE(inventory->TryGetInventorySlot(item, found));
    EXPECT_EQ(found, second);
    item->Collect(Collectable::CollectionMode::FromGround);
    Frames(40, DT);
    EXPECT_EQ(second->StoredCount(), 1);
    EXPECT_EQ(healthSlot->StoredCount(), 0);

    Health* stranger = Field({4, 0});
    stranger->SetCollectableType(coinKind);
    EXPECT_FALSE(inventory->TryGetInventorySlot(stranger, found));
    // A failed search clears the result, which still held the second slot from the search before.
    EXPECT_EQ(found, nullptr);
}

// The action counts only on its press and while game time runs; the slot's button at
// any time scale.
TEST_F(InventoryTest, UsingByInputActionNeedsThePressAndRunningTime) {
    struct Case {
        const char* name;
        engine::InputActionPhase phase;
        float timeScale;
        bool uses;
    };
    const Case cases[] = {
        {"press", engine::InputActionPhase::Started, 1, true},
        {"hold", engine::InputActionPhase::Performed, 1, false},
        {"release", engine::InputActionPhase::Canceled, 1, false},
        {"stopped time", engine::InputActionPhase::Started, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from an empty slot, so the item added next is the only one in it.
        healthSlot->Init();
        healthSlot->AddItem(Field({9, 9}));
        engine::Time::SetTimeScale(c.timeScale);
        engine::InputActionCallbackContext context;
        context.phase = c.phase;
        healthSlot->UseItemByButton(context);
        EXPECT_EQ(healthSlot->StoredCount(), c.uses ? 0 : 1);
        engine::Time::SetTimeScale(0);
        // For the press the slot is already empty and this call does nothing; in the other three
        // cases it uses up the item the action left behind.
        healthSlot->UseItem();
        EXPECT_EQ(healthSlot->StoredCount(), 0) << "the button works while time stands still";
        engine::Time::SetTimeScale(1);
    }
    engine::InputActionCallbackContext press;
    press.phase = engine::InputActionPhase::Started;
    healthSlot->UseItemByButton(press);  // empty: nothing
    EXPECT_EQ(healthSlot->StoredCount(), 0);
}

// Here the match is by text and not by kind object: the item's object name is looked for in the
// slot's kind text. Unlike the search for a flying item's slot, the first match wins.
TEST_F(InventoryTest, AddItemStoresWithoutAFlightInTheFirstSlotWhoseKindNamesTheItem) {
    EXPECT_EQ(Inventory::KindText(healthKind), "healthKind (HealthCollectable)");
    Health* item = Field({9, 9});
    // "health" occurs in "healthKind (HealthCollectable)", so this name finds the slot.
    item->GetGameObject()->SetName("health");
    EXPECT_EQ(inventory->AddItem(item), healthSlot);
    EXPECT_EQ(healthSlot->StoredCount(), 1);
    Health* odd = Field({8, 8});
    // The kind of this item has not changed; the name alone keeps it from finding a slot, and the
    // null result reports that.
    odd->GetGameObject()->SetName("Sword");
    EXPECT_EQ(inventory->AddItem(odd), nullptr);
}

}  // namespace
