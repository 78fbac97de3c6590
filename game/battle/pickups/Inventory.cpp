/*
 * Links kinds of items to their HUD slots through a list that Init builds from the reflected
 * slots. TryGetInventorySlot and RoomInInventory match the item's own kind by pointer, while
 * AddItem searches by the object's name. Until Init has run the list is empty, so no item finds a
 * slot.
 */
#include "game/battle/pickups/Inventory.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/ComponentRegistry.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Reflect.hpp"

namespace Nocthar {

ENGINE_REGISTER_COMPONENT(Inventory);

void Inventory::Init() {
    inventorySlotByType.clear();
    for (InventorySlot* slot : inventorySlots) {
        if (!slot) continue;
        slot->Init();
        const CollectableType* type = slot->GetCollectableType();
        const engine::ObjectRef<InventorySlot> ref(slot);
        bool replaced = false;
        // Replacing in place keeps one entry per kind and its position: slots of kinds A, B, A
        // give the order A, B, with A leading to the third slot.
        for (auto& entry : inventorySlotByType)
            if (entry.first == type) {
                entry.second = ref;
                replaced = true;
            }
        if (!replaced) inventorySlotByType.emplace_back(type, ref);
    }
}

bool Inventory::TryGetInventorySlot(const Collectable* item, InventorySlot*& inventorySlot) const {
    inventorySlot = nullptr;
    if (!item) return false;
    const CollectableType* type = item->GetCollectableType();
    for (const auto& entry : inventorySlotByType)
        if (entry.first == type) {
            // The reference is empty once its slot is destroyed, which counts as having no slot.
            inventorySlot = entry.second.Get();
            return inventorySlot != nullptr;
        }
    return false;
}

bool Inventory::RoomInInventory(const Collectable* item) const {
    InventorySlot* slot = nullptr;
    return TryGetInventorySlot(item, slot) && !slot->IsFull();
}

InventorySlot* Inventory::AddItem(Collectable* item) {
    if (!item) return nullptr;
    const std::string& name = item->GetGameObject()->Name();
    for (const auto& entry : inventorySlotByType) {
        InventorySlot* slot = entry.second.Get();
        if (!slot || slot->IsFull()) continue;
        // The name need only occur somewhere in the text, so an object "Bomb" matches a kind
        // written "Bomb (BombType)".
        if (KindText(entry.first).find(name) == std::string::npos) continue;
        slot->AddItem(item);
        return slot;
    }
    return nullptr;
}

std::string Inventory::KindText(const CollectableType* type) {
    if (!type) return "null";
    const char* mangled = typeid(*type).name();
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string typeName = status == 0 && demangled ? demangled.get() : mangled;
    if (const size_t colons = typeName.rfind("::"); colons != std::string::npos) typeName.erase(0, colons + 2);
    return type->Name() + " (" + typeName + ")";
}

void Inventory::Reflect(engine::Reflector& r) { r("inventorySlots", inventorySlots); }

}  // namespace Nocthar
