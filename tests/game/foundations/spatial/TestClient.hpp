#pragma once
// A grid client with a settable box, for the grid's tests and benchmarks.
#include "game/foundations/spatial/ISpatialHashGridClient.hpp"

struct TestClient : ISpatialHashGridClient {
    engine::Vector2 position;
    engine::Vector2 size;
    CellSlotMap map;
    int32_t queryId = -1;

    TestClient(engine::Vector2 p = {}, engine::Vector2 s = {0.5f, 0.5f}) : position(p), size(s) {}
    engine::Vector2 Position() const override { return position; }
    engine::Vector2 Size() const override { return size; }
    CellSlotMap& ListIndexByCellIndex() override { return map; }
    int32_t QueryID() const override { return queryId; }
    void SetQueryID(int32_t id) override { queryId = id; }
};
