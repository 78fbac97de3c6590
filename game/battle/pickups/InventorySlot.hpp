#pragma once
// One slot of the HUD's inventory row: the stored items of one kind, oldest first,
// their count and the kind's picture (dimmed while empty). Items in flight towards the
// slot count against its stack limit already, so that no more come than it holds.
// The slot's button uses the oldest item at any time; the input action only while
// game time runs, on the press.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/ObjectRef.hpp"
#include "engine/input/InputAction.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/TextLabel.hpp"
#include "game/battle/pickups/Collectable.hpp"
#include "game/foundations/blueprints/collectables/CollectableType.hpp"
#include "game/foundations/containers/FastList.hpp"

namespace Nocthar {

class InventorySlot : public engine::Component {
public:
    static constexpr engine::Color EMPTY_TINT{1, 1, 1, 0.5f};
    static constexpr engine::Color HOLDING_TINT{1, 1, 1, 1};

    void Init();
    void AddItemBeingCollected(Collectable* item);
    // Stores the item, also when it was not listed as in flight.
    void FinalizeAddItemBeingCollected(Collectable* item);
    void AddItem(Collectable* item);
    bool IsFull() const;
    void UseItem();
    void UseItemByButton(const engine::InputActionCallbackContext& context);

    CollectableType* GetCollectableType() const { return collectableType; }
    void SetCollectableType(CollectableType* type) { collectableType = type; }
    // Stored items plus those in flight here.
    int32_t Occupancy() const;
    int32_t StoredCount() const { return static_cast<int32_t>(items.size()); }
    int32_t InFlightCount() const { return itemsBeingAdded.Count(); }
    engine::GameObject* CountObject() const { return countObject; }
    engine::TextLabel* CountText() const { return countText; }
    engine::Image* ItemImage() const { return itemImage; }

    void Reflect(engine::Reflector& r) override;

private:
    void WriteCount();

    CollectableType* collectableType = nullptr;
    engine::GameObject* countObject = nullptr;
    engine::TextLabel* countText = nullptr;
    engine::Image* itemImage = nullptr;
    std::vector<engine::ObjectRef<Collectable>> items;
    FastList<engine::ObjectRef<Collectable>> itemsBeingAdded;
};

}  // namespace Nocthar
