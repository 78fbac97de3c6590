#pragma once
// What an object offers to be kept in a SpatialHashGrid: the centre and full size of
// its box, and two pieces of bookkeeping the grid writes into it: its map from cell
// to slot and the stamp of the last query that reported it. A fresh client's stamp
// is -1.
#include <cstdint>

#include "engine/core/Math.hpp"
#include "game/foundations/spatial/CellSlotMap.hpp"

class ISpatialHashGridClient {
public:
    virtual ~ISpatialHashGridClient() = default;

    virtual engine::Vector2 Position() const = 0;
    virtual engine::Vector2 Size() const = 0;
    // The grid empties and refills this map in place on every insertion, and fixes
    // single entries when another client moves into a freed slot.
    virtual CellSlotMap& ListIndexByCellIndex() = 0;
    virtual int32_t QueryID() const = 0;
    virtual void SetQueryID(int32_t id) = 0;
};
