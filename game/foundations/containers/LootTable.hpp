#pragma once
// A weighted drop table. Every drop takes one uniform draw r in [0, 1] from the
// shared random source and walks the entries in order, summing their chances; the
// first entry whose running sum exceeds r is the drop.
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Reflect.hpp"
#include "game/foundations/containers/Loot.hpp"

namespace Nocthar {

template <class T>
class LootTable {
public:
    // The drawn entry, or null (silently) when the chances fall short of the draw.
    bool TryDropLootObject(const Loot<T>*& loot) const {
        const float r = engine::Random::Range(0.0f, 1.0f);
        float sum = 0;
        for (const Loot<T>& entry : lootTable) {
            sum += entry.dropChance;
            if (r < sum) {
                loot = &entry;
                return true;
            }
        }
        loot = nullptr;
        return false;
    }

    bool TryDropLoot(T& loot) const {
        const Loot<T>* entry = nullptr;
        if (TryDropLootObject(entry)) {
            loot = entry->item;
            return true;
        }
        loot = T{};
        return false;
    }

    // Falls back to the last entry when the chances fall short; null for an empty table.
    const Loot<T>* DropLootObject() const {
        const Loot<T>* entry = nullptr;
        if (TryDropLootObject(entry)) return entry;
        if (lootTable.empty()) {
            engine::Log::Error("Failed to drop loot, loot table is empty.");
            return nullptr;
        }
        engine::Log::Error("Failed to drop loot, ensure drop chances add up to 100%.");
        return &lootTable.back();
    }

    T DropLoot() const {
        const Loot<T>* entry = DropLootObject();
        return entry ? entry->item : T{};
    }

    void Reflect(engine::Reflector& r) { r("lootTable", lootTable); }

    std::vector<Loot<T>> lootTable;
};

}  // namespace Nocthar
