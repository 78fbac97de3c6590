#pragma once
// The HUD's row of item slots, one per stored kind, looked up by the kind's asset.
// Init builds the lookup in slot order; a later slot of a kind takes the kind over
// from an earlier one.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/ObjectRef.hpp"
#include "game/battle/pickups/Collectable.hpp"
#include "game/battle/pickups/InventorySlot.hpp"
#include "game/foundations/blueprints/collectables/CollectableType.hpp"

namespace Nocthar {

class Inventory : public engine::Component {
public:
    void Init();
    // False (slot none) when the item's kind has no slot.
    bool TryGetInventorySlot(const Collectable* item, InventorySlot*& inventorySlot) const;
    bool RoomInInventory(const Collectable* item) const;
    // Stores the item, without a flight, in the first slot not full whose kind's text
    // form names the item's object; that slot, or none.
    InventorySlot* AddItem(Collectable* item);

    // A kind's text form: the asset's name and its type's name in parentheses.
    static std::string KindText(const CollectableType* type);

    const std::vector<InventorySlot*>& InventorySlots() const { return inventorySlots; }
    void SetInventorySlots(std::vector<InventorySlot*> slots) { inventorySlots = std::move(slots); }
    void Reflect(engine::Reflector& r) override;

private:
    std::vector<InventorySlot*> inventorySlots;
    // In insertion order; a kind is its asset's identity.
    std::vector<std::pair<const CollectableType*, engine::ObjectRef<InventorySlot>>> inventorySlotByType;
};

}  // namespace Nocthar
