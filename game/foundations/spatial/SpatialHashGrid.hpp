#pragma once
// A uniform grid of cells over a rectangle of the field that files clients by the
// cells their boxes overlap, for radius and nearest-in-radius queries.
//
// Cell of a point on an axis with minimum m, maximum M and n cells:
// floor(clamp01((p - m) / (M - m)) * (n - 1)). Points inside the rectangle fall into
// cells 0 to n - 2; the last cell receives only points at or beyond the maximum edge,
// and points outside are clamped into the border cells.
//
// Queries are not re-entrant: each takes the next stamp and marks the clients it
// reports with it instead of keeping a set.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Math.hpp"
#include "game/foundations/spatial/ISpatialHashGridClient.hpp"

class SpatialHashGrid {
public:
    static constexpr size_t CELL_RESERVE = 16;

    SpatialHashGrid(const std::array<engine::Vector2, 2>& bounds, engine::Vector2Int dimensions);

    void InsertClient(ISpatialHashGridClient* client);
    void RemoveClient(ISpatialHashGridClient* client);
    // Re-files a moved client unless both corner cells of its box are still filed.
    void UpdateClient(ISpatialHashGridClient* client);

    // Every client whose centre is strictly within the radius, each once.
    std::vector<ISpatialHashGridClient*> FindNearbyInRadius(engine::Vector2 position, float radius);
    // The same clients in the same order, into a list the caller keeps: once it has
    // grown to the crowd, a query allocates nothing.
    void FindNearbyInRadius(engine::Vector2 position, float radius, std::vector<ISpatialHashGridClient*>& result);
    // The nearest of those; of equally distant ones the first found. Null when none.
    ISpatialHashGridClient* FindClosestInRadius(engine::Vector2 position, float radius);
    // Every client filed in the cells the box covers, each once, without a distance test.
    std::vector<ISpatialHashGridClient*> FindNearby(engine::Vector2 position, engine::Vector2 size);

    // Sizes every cell for this many clients, now and after each re-centring or new
    // set of cells: a cell never holds a client twice, so with room for all of them
    // filing and re-centring never grow a cell's list. Never shrinks.
    void ReserveClients(size_t clients);
    size_t CellCapacity() const { return cellCapacity; }
    // The room a kept result list of FindNearbyInRadius takes so that a query over the
    // reserved crowd never grows it: the query fills a slot for every filing it visits,
    // and a client smaller than a cell is filed in at most four cells.
    size_t ResultRoom() const { return 4 * cellCapacity; }

    // The client's box reaches a border cell.
    bool CloseToEdge(ISpatialHashGridClient* client) const;

    // Re-centres the rectangle on the position, keeping its size and cell counts.
    void Rebuild(engine::Vector2 position);
    // Replaces the rectangle and cell counts and re-files every client.
    void Rebuild(const std::array<engine::Vector2, 2>& bounds, engine::Vector2Int dimensions);

    engine::Vector2Int GetCellIndex(float x, float y) const;
    int32_t GetCellXIndex(float x) const;
    int32_t GetCellYIndex(float y) const;
    int32_t CellToIndex(int32_t x, int32_t y) const;

    const std::array<engine::Vector2, 2>& Bounds() const { return bounds; }
    engine::Vector2Int Dimensions() const { return dimensions; }
    // The clients filed in a cell, by slot.
    const std::vector<ISpatialHashGridClient*>& CellClients(int32_t cellIndex) const {
        return cells[static_cast<size_t>(cellIndex)];
    }

private:
    friend struct SpatialHashGridTestAccess;

    int32_t NextQueryId();
    void CreateCells();

    std::vector<std::vector<ISpatialHashGridClient*>> cells;
    std::array<engine::Vector2, 2> bounds;
    engine::Vector2Int dimensions;
    int32_t queryIds = 0;
    size_t cellCapacity = CELL_RESERVE;  // room made in every cell's list
    std::vector<ISpatialHashGridClient*> rebuildClients;  // scratch of Rebuild
};
