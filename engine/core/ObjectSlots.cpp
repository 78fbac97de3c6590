#include "engine/core/ObjectSlots.hpp"

#include <new>
#include <vector>

namespace engine {
namespace {

struct Table {
    std::vector<uint32_t> generations;
    std::vector<uint32_t> free;
};

// Never destroyed: objects may still go in static destructors, after a table of
// ordinary static lifetime would be gone.
Table& T() {
    alignas(Table) static unsigned char storage[sizeof(Table)];
    static Table* table = new (storage) Table();
    return *table;
}

}  // namespace

uint32_t ObjectSlots::Acquire() {
    Table& t = T();
    if (!t.free.empty()) {
        const uint32_t slot = t.free.back();
        t.free.pop_back();
        return slot;
    }
    t.generations.push_back(1);
    return static_cast<uint32_t>(t.generations.size() - 1);
}

void ObjectSlots::Release(uint32_t slot) {
    Table& t = T();
    if (slot >= t.generations.size()) return;
    ++t.generations[slot];
    t.free.push_back(slot);
}

void ObjectSlots::Bump(uint32_t slot) {
    Table& t = T();
    if (slot < t.generations.size()) ++t.generations[slot];
}

uint32_t ObjectSlots::Generation(uint32_t slot) {
    const Table& t = T();
    return slot < t.generations.size() ? t.generations[slot] : 0;
}

}  // namespace engine
