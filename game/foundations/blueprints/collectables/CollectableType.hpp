#pragma once
// The kind of a collectable item, the key of an inventory slot. Kinds are told apart
// by the identity of their asset, never by their class.
#include <cstdint>

#include "engine/core/Asset.hpp"
#include "engine/core/Reflect.hpp"

namespace Nocthar {

class CollectableType : public engine::Asset {
public:
    void Reflect(engine::Reflector& r) override { r("inventoryStackSize", inventoryStackSize); }

    int32_t inventoryStackSize = 0;
};

}  // namespace Nocthar
