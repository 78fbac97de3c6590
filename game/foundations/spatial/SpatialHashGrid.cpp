#include "game/foundations/spatial/SpatialHashGrid.hpp"

#include <cmath>
#include <limits>

using engine::Vector2;
using engine::Vector2Int;

namespace {
// Written so that a NaN (a degenerate rectangle) lands in cell 0 instead of reaching
// the float-to-int conversion, where it would be undefined.
float Clamp01(float t) {
    if (!(t > 0.0f)) return 0.0f;
    return t > 1.0f ? 1.0f : t;
}

int32_t AxisCell(float p, float min, float max, int32_t n) {
    const float t = Clamp01((p - min) / (max - min));
    // floor by truncation and a step down for negatives: the library floor is slow
    // without SSE4.1, and every re-filing takes four of these.
    const float v = t * static_cast<float>(n - 1);
    const int32_t c = static_cast<int32_t>(v);
    return v < static_cast<float>(c) ? c - 1 : c;
}
}  // namespace

SpatialHashGrid::SpatialHashGrid(const std::array<Vector2, 2>& bounds_, Vector2Int dimensions_)
    : bounds(bounds_), dimensions(dimensions_) {
    CreateCells();
}

void SpatialHashGrid::CreateCells() {
    const size_t count = static_cast<size_t>(std::max(0, dimensions.x)) * static_cast<size_t>(std::max(0, dimensions.y));
    if (cells.size() == count) {
        // Same cell count: keep the lists' buffers so that re-centring allocates nothing.
        for (auto& cell : cells) cell.clear();
    } else {
        cells.assign(count, {});
        // Room for a crowd from the start, so that it grows its cells' lists rarely.
        for (auto& cell : cells) cell.reserve(cellCapacity);
    }
}

void SpatialHashGrid::ReserveClients(size_t clients) {
    if (clients <= cellCapacity) return;
    cellCapacity = clients;
    for (auto& cell : cells) cell.reserve(cellCapacity);
    rebuildClients.reserve(cellCapacity);
}

int32_t SpatialHashGrid::GetCellXIndex(float x) const { return AxisCell(x, bounds[0].x, bounds[1].x, dimensions.x); }
int32_t SpatialHashGrid::GetCellYIndex(float y) const { return AxisCell(y, bounds[0].y, bounds[1].y, dimensions.y); }
Vector2Int SpatialHashGrid::GetCellIndex(float x, float y) const { return {GetCellXIndex(x), GetCellYIndex(y)}; }
int32_t SpatialHashGrid::CellToIndex(int32_t x, int32_t y) const { return x + y * dimensions.x; }

int32_t SpatialHashGrid::NextQueryId() {
    const int32_t q = queryIds;
    // Wraps from the largest stamp to the smallest without signed overflow. -1 is the
    // stamp of a client that no query has reported yet, so it is never handed out:
    // a query stamped -1 would skip every fresh client.
    uint32_t next = static_cast<uint32_t>(queryIds) + 1u;
    if (next == std::numeric_limits<uint32_t>::max()) next = 0;
    queryIds = static_cast<int32_t>(next);
    return q;
}

void SpatialHashGrid::InsertClient(ISpatialHashGridClient* client) {
    const Vector2 pos = client->Position();
    const Vector2 half = client->Size() / 2.0f;
    const Vector2Int minCell = GetCellIndex(pos.x - half.x, pos.y - half.y);
    const Vector2Int maxCell = GetCellIndex(pos.x + half.x, pos.y + half.y);
    CellSlotMap& map = client->ListIndexByCellIndex();
    map.Clear();
    for (int32_t x = minCell.x; x <= maxCell.x; ++x) {
        for (int32_t y = minCell.y; y <= maxCell.y; ++y) {
            const int32_t i = CellToIndex(x, y);
            auto& cell = cells[static_cast<size_t>(i)];
            cell.push_back(client);
            map.Set(i, static_cast<int32_t>(cell.size()) - 1);
        }
    }
}

void SpatialHashGrid::RemoveClient(ISpatialHashGridClient* client) {
    for (const auto& [i, s] : client->ListIndexByCellIndex()) {
        auto& cell = cells[static_cast<size_t>(i)];
        ISpatialHashGridClient* last = cell.back();
        if (last != client) {
            last->ListIndexByCellIndex().Set(i, s);
            cell[static_cast<size_t>(s)] = last;
        }
        cell.pop_back();
    }
}

void SpatialHashGrid::UpdateClient(ISpatialHashGridClient* client) {
    const Vector2 pos = client->Position();
    const Vector2 half = client->Size() / 2.0f;
    const Vector2Int minCell = GetCellIndex(pos.x - half.x, pos.y - half.y);
    const Vector2Int maxCell = GetCellIndex(pos.x + half.x, pos.y + half.y);
    const CellSlotMap& map = client->ListIndexByCellIndex();
    if (map.Contains(CellToIndex(minCell.x, minCell.y)) && map.Contains(CellToIndex(maxCell.x, maxCell.y))) return;
    RemoveClient(client);
    InsertClient(client);
}

std::vector<ISpatialHashGridClient*> SpatialHashGrid::FindNearbyInRadius(Vector2 position, float radius) {
    std::vector<ISpatialHashGridClient*> result;
    FindNearbyInRadius(position, radius, result);
    return result;
}

void SpatialHashGrid::FindNearbyInRadius(Vector2 position, float radius, std::vector<ISpatialHashGridClient*>& result) {
    const Vector2Int minCell = GetCellIndex(position.x - radius, position.y - radius);
    const Vector2Int maxCell = GetCellIndex(position.x + radius, position.y + radius);
    result.clear();
    const int32_t q = NextQueryId();
    if (maxCell.x < minCell.x) return;
    // At most one allocation for the result: at most every client filed in the
    // visited cells.
    size_t filed = 0;
    for (int32_t x = minCell.x; x <= maxCell.x; ++x)
        for (int32_t y = minCell.y; y <= maxCell.y; ++y) filed += cells[static_cast<size_t>(CellToIndex(x, y))].size();
    // Filled without a branch on the distance test, which waits on the client's
    // position and mispredicts often: every visited client is tested and its stamp
    // written back (changed only when it is reported), and the slots past the hits
    // are cut off at the end. The same clients come out in the same order as when a
    // stamped client is skipped before its distance is taken.
    result.resize(filed);
    size_t hits = 0;
    for (int32_t x = minCell.x; x <= maxCell.x; ++x) {
        for (int32_t y = minCell.y; y <= maxCell.y; ++y) {
            for (ISpatialHashGridClient* client : cells[static_cast<size_t>(CellToIndex(x, y))]) {
                const int32_t stamp = client->QueryID();
                const bool hit = (stamp != q) & (Vector2::Distance(client->Position(), position) < radius);
                client->SetQueryID(hit ? q : stamp);
                result[hits] = client;
                hits += hit ? 1 : 0;
            }
        }
    }
    result.resize(hits);
}

// The same walk as FindNearbyInRadius, keeping only the best so far: no list, so
// nothing is allocated. Stamps the clients within the radius as that does.
ISpatialHashGridClient* SpatialHashGrid::FindClosestInRadius(Vector2 position, float radius) {
    const Vector2Int minCell = GetCellIndex(position.x - radius, position.y - radius);
    const Vector2Int maxCell = GetCellIndex(position.x + radius, position.y + radius);
    const int32_t q = NextQueryId();
    ISpatialHashGridClient* best = nullptr;
    float bestDistance = 0;
    for (int32_t x = minCell.x; x <= maxCell.x; ++x) {
        for (int32_t y = minCell.y; y <= maxCell.y; ++y) {
            for (ISpatialHashGridClient* client : cells[static_cast<size_t>(CellToIndex(x, y))]) {
                if (client->QueryID() == q) continue;
                const float d = Vector2::Distance(client->Position(), position);
                if (!(d < radius)) continue;
                client->SetQueryID(q);
                if (!best || d < bestDistance) {
                    best = client;
                    bestDistance = d;
                }
            }
        }
    }
    return best;
}

std::vector<ISpatialHashGridClient*> SpatialHashGrid::FindNearby(Vector2 position, Vector2 size) {
    const Vector2 half = size / 2.0f;
    const Vector2Int minCell = GetCellIndex(position.x - half.x, position.y - half.y);
    const Vector2Int maxCell = GetCellIndex(position.x + half.x, position.y + half.y);
    std::vector<ISpatialHashGridClient*> result;
    const int32_t q = NextQueryId();
    for (int32_t x = minCell.x; x <= maxCell.x; ++x) {
        for (int32_t y = minCell.y; y <= maxCell.y; ++y) {
            for (ISpatialHashGridClient* client : cells[static_cast<size_t>(CellToIndex(x, y))]) {
                if (client->QueryID() == q) continue;
                client->SetQueryID(q);
                result.push_back(client);
            }
        }
    }
    return result;
}

bool SpatialHashGrid::CloseToEdge(ISpatialHashGridClient* client) const {
    const Vector2 pos = client->Position();
    const Vector2 half = client->Size() / 2.0f;
    const Vector2Int minCell = GetCellIndex(pos.x - half.x, pos.y - half.y);
    const Vector2Int maxCell = GetCellIndex(pos.x + half.x, pos.y + half.y);
    return minCell.x == 0 || minCell.y == 0 || maxCell.x == dimensions.x - 1 || maxCell.y == dimensions.y - 1;
}

void SpatialHashGrid::Rebuild(Vector2 position) {
    const Vector2 size = bounds[1] - bounds[0];
    Rebuild({position - size / 2.0f, position + size / 2.0f}, dimensions);
}

void SpatialHashGrid::Rebuild(const std::array<Vector2, 2>& newBounds, Vector2Int newDimensions) {
    // Every client once, in the order first met: a client's first cell in cell order
    // is the first one it was filed in (its lowest column and row), which its map
    // names first. So neither a set nor the query stamps are needed, and the list
    // keeps its buffer from one re-centring to the next.
    rebuildClients.clear();
    for (size_t i = 0; i < cells.size(); ++i) {
        for (ISpatialHashGridClient* client : cells[i]) {
            const CellSlotMap& map = client->ListIndexByCellIndex();
            if (map.begin()->first == static_cast<int32_t>(i)) rebuildClients.push_back(client);
        }
    }
    bounds = newBounds;
    dimensions = newDimensions;
    CreateCells();
    for (ISpatialHashGridClient* client : rebuildClients) InsertClient(client);
    rebuildClients.clear();
}
