/*
 * Holds the items of one kind in order of arrival, beside a list of those still flying in.
 * AddItemBeingCollected reserves a place, FinalizeAddItemBeingCollected turns it into a stored
 * item, and UseItem takes from the front. Init comes first, as it clears both lists and sizes them
 * for a full stack.
 */
#include "game/battle/pickups/InventorySlot.hpp"

#include <algorithm>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/Reflect.hpp"
#include "engine/core/Time.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(InventorySlot);

void InventorySlot::Init() {
    items.clear();
    itemsBeingAdded = {};
    // A full stack, stored or on its way, fits without growing a list in the fight.
    const auto stack = static_cast<size_t>(std::max(0, collectableType ? collectableType->inventoryStackSize : 0));
    items.reserve(stack);
    itemsBeingAdded.Reserve(stack);
    if (countObject) countObject->SetActive(false);
    if (itemImage) itemImage->SetColor(EMPTY_TINT);
}

void InventorySlot::AddItemBeingCollected(Collectable* item) {
    itemsBeingAdded.Add(engine::ObjectRef<Collectable>(item));
}

void InventorySlot::FinalizeAddItemBeingCollected(Collectable* item) {
    const engine::ObjectRef<Collectable> ref(item);
    if (itemsBeingAdded.Contains(ref)) itemsBeingAdded.Remove(ref);
    AddItem(item);
}

void InventorySlot::AddItem(Collectable* item) {
    items.emplace_back(item);
    WriteCount();
    // The count object's active state tells an empty slot from a holding one, so the tint changes
    // just with the first item stored.
    if (countObject && !countObject->ActiveSelf()) {
        countObject->SetActive(true);
        if (itemImage) itemImage->SetColor(HOLDING_TINT);
    }
}

int32_t InventorySlot::Occupancy() const { return StoredCount() + InFlightCount(); }

bool InventorySlot::IsFull() const {
    const int32_t stack = collectableType ? collectableType->inventoryStackSize : 0;
    // With a stack of 3, two stored and one in flight make the slot full. Without a kind the stack
    // is 0, so even an empty slot reports itself full.
    return Occupancy() >= stack;
}

void InventorySlot::UseItem() {
    // An item destroyed while stored (with its scene, say) is passed over.
    while (!items.empty() && !items.front().Get()) items.erase(items.begin());
    if (items.empty()) return;
    Collectable* oldest = items.front().Get();
    // Taken off the list before its effect runs, because the effect may destroy the item or hand
    // it back to its pool.
    items.erase(items.begin());
    oldest->Use();
    WriteCount();
    if (items.empty()) {
        if (countObject) countObject->SetActive(false);
        if (itemImage) itemImage->SetColor(EMPTY_TINT);
    }
}

void InventorySlot::UseItemByButton(const engine::InputActionCallbackContext& context) {
    if (engine::Time::TimeScale() != 0 && context.Started()) UseItem();
}

void InventorySlot::WriteCount() {
    if (countText) countText->SetText(std::to_string(items.size()));
}

void InventorySlot::Reflect(engine::Reflector& r) {
    r("CollectableType", collectableType);
    r("countObject", countObject);
    r("countText", countText);
    r("itemImage", itemImage);
}

}  // namespace Nocthar
