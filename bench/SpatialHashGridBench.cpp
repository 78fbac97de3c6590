// Radius queries and re-filing of the monster grid with 2,000 clients, each against a
// brute-force scan of the same clients. Allocations are counted by a global operator
// new: a query may allocate only its result list.
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <random>
#include <vector>

#include <benchmark/benchmark.h>

#include "game/foundations/spatial/SpatialHashGrid.hpp"
#include "support/AllocationCounter.hpp"

using engine::Vector2;

namespace {
constexpr int CLIENTS = 2000;
constexpr float RADIUS = 5.0f;
constexpr int QUERY_POINTS = 1024;

struct Monster : ISpatialHashGridClient {
    Vector2 position;
    Vector2 velocity;
    CellSlotMap map;
    int32_t queryId = -1;
    Vector2 Position() const override { return position; }
    Vector2 Size() const override { return {0.8f, 0.8f}; }
    CellSlotMap& ListIndexByCellIndex() override { return map; }
    int32_t QueryID() const override { return queryId; }
    void SetQueryID(int32_t id) override { queryId = id; }
};

// 2,000 monsters spread over the grid's rectangle.
struct World {
    Vector2 half;
    std::vector<std::unique_ptr<Monster>> monsters;
    std::vector<ISpatialHashGridClient*> clients;  // what a scan walks: the same clients
    SpatialHashGrid grid;
    std::vector<Vector2> queryPoints;

    World(float halfWidth, float halfHeight, engine::Vector2Int cells)
        : half(halfWidth, halfHeight), grid({Vector2{-halfWidth, -halfHeight}, Vector2{halfWidth, halfHeight}}, cells) {
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> x(-halfWidth, halfWidth), y(-halfHeight, halfHeight), v(-3, 3);
        for (int i = 0; i < CLIENTS; ++i) {
            auto m = std::make_unique<Monster>();
            m->position = {x(rng), y(rng)};
            m->velocity = {v(rng), v(rng)};
            grid.InsertClient(m.get());
            clients.push_back(m.get());
            monsters.push_back(std::move(m));
        }
        for (int i = 0; i < QUERY_POINTS; ++i) queryPoints.push_back({x(rng) * 0.8f, y(rng) * 0.8f});
    }

    // One physics step of movement, bouncing off the rectangle's sides.
    void Move(float dt) {
        for (auto& m : monsters) {
            m->position += m->velocity * dt;
            if (m->position.x < -half.x || m->position.x > half.x) m->velocity.x = -m->velocity.x;
            if (m->position.y < -half.y || m->position.y > half.y) m->velocity.y = -m->velocity.y;
        }
    }
};

// The density decides what a grid can save over a scan, so three are measured:
//   0: crowded, 60 x 40 units, 30 x 20 cells (2 units), 0.83 monsters per unit^2;
//   1: open, 100 x 100 units, 25 x 25 cells (4 units), 0.2 per unit^2;
//   2: spread, 160 x 160 units, 40 x 40 cells (4 units), 0.08 per unit^2.
World& TheWorld(int64_t which) {
    static World crowded(30, 20, {30, 20});
    static World open(50, 50, {25, 25});
    static World spread(80, 80, {40, 40});
    return which == 0 ? crowded : which == 1 ? open : spread;
}

std::vector<ISpatialHashGridClient*> BruteNearby(const World& w, Vector2 p, float radius) {
    std::vector<ISpatialHashGridClient*> out;
    for (ISpatialHashGridClient* c : w.clients)
        if (Vector2::Distance(c->Position(), p) < radius) out.push_back(c);
    return out;
}

ISpatialHashGridClient* BruteClosest(const World& w, Vector2 p, float radius) {
    ISpatialHashGridClient* best = nullptr;
    float bestDistance = radius;
    for (ISpatialHashGridClient* c : w.clients) {
        const float d = Vector2::Distance(c->Position(), p);
        if (d < bestDistance) {
            best = c;
            bestDistance = d;
        }
    }
    return best;
}

void ReportAllocations(benchmark::State& state, uint64_t allocs, uint64_t resultAllocs) {
    const double n = static_cast<double>(state.iterations());
    state.counters["allocs_per_query"] = static_cast<double>(allocs) / n;
    state.counters["beyond_result_list"] = static_cast<double>(allocs - resultAllocs) / n;
}

void BM_GridFindNearbyInRadius(benchmark::State& state) {
    World& w = TheWorld(state.range(0));
    size_t i = 0;
    uint64_t allocs = 0, resultAllocs = 0, results = 0;
    for (auto _ : state) {
        const uint64_t before = bench::AllocationCount();
        auto found = w.grid.FindNearbyInRadius(w.queryPoints[i++ % QUERY_POINTS], RADIUS);
        allocs += bench::AllocationCount() - before;
        resultAllocs += found.capacity() > 0 ? 1 : 0;
        results += found.size();
        benchmark::DoNotOptimize(found.data());
    }
    ReportAllocations(state, allocs, resultAllocs);
    state.counters["results_per_query"] = static_cast<double>(results) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GridFindNearbyInRadius)->DenseRange(0, 2);

void BM_BruteFindNearbyInRadius(benchmark::State& state) {
    World& w = TheWorld(state.range(0));
    size_t i = 0;
    uint64_t results = 0;
    for (auto _ : state) {
        auto found = BruteNearby(w, w.queryPoints[i++ % QUERY_POINTS], RADIUS);
        results += found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["results_per_query"] = static_cast<double>(results) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BruteFindNearbyInRadius)->DenseRange(0, 2);

void BM_GridFindClosestInRadius(benchmark::State& state) {
    World& w = TheWorld(state.range(0));
    // Before timing: the grid's answer matches the scan's at every query point.
    uint64_t mismatches = 0;
    for (int k = 0; k < QUERY_POINTS; ++k) {
        const Vector2 p = w.queryPoints[static_cast<size_t>(k)];
        if (w.grid.FindClosestInRadius(p, RADIUS) != BruteClosest(w, p, RADIUS)) ++mismatches;
    }
    size_t i = 0;
    uint64_t allocs = 0;
    for (auto _ : state) {
        const size_t k = i++ % QUERY_POINTS;
        const uint64_t before = bench::AllocationCount();
        ISpatialHashGridClient* best = w.grid.FindClosestInRadius(w.queryPoints[k], RADIUS);
        allocs += bench::AllocationCount() - before;
        benchmark::DoNotOptimize(best);
    }
    // No result list any more: every allocation would be beyond one.
    ReportAllocations(state, allocs, 0);
    state.counters["mismatches"] = static_cast<double>(mismatches);
}
BENCHMARK(BM_GridFindClosestInRadius)->DenseRange(0, 2);

void BM_BruteFindClosestInRadius(benchmark::State& state) {
    World& w = TheWorld(state.range(0));
    size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(BruteClosest(w, w.queryPoints[i++ % QUERY_POINTS], RADIUS));
}
BENCHMARK(BM_BruteFindClosestInRadius)->DenseRange(0, 2);

// One physics step: every client moves, then is re-filed.
void BM_GridUpdateClientChurn(benchmark::State& state) {
    World& w = TheWorld(state.range(0));
    for (int warm = 0; warm < 200; ++warm) {
        w.Move(0.02f);
        for (auto& m : w.monsters) w.grid.UpdateClient(m.get());
    }
    uint64_t allocs = 0;
    for (auto _ : state) {
        w.Move(0.02f);
        const uint64_t before = bench::AllocationCount();
        for (auto& m : w.monsters) w.grid.UpdateClient(m.get());
        allocs += bench::AllocationCount() - before;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GridUpdateClientChurn)->DenseRange(0, 2);

// Re-centring on the player: every client re-filed into the moved rectangle.
void BM_GridRebuild(benchmark::State& state) {
    World& w = TheWorld(state.range(0));
    const std::array<Vector2, 2> home = w.grid.Bounds();
    const Vector2 centre = (home[0] + home[1]) / 2.0f;
    for (int warm = 0; warm < 4; ++warm) w.grid.Rebuild(centre + Vector2{static_cast<float>(warm % 2), 0});
    uint64_t allocs = 0;
    int k = 0;
    for (auto _ : state) {
        const uint64_t before = bench::AllocationCount();
        w.grid.Rebuild(centre + Vector2{0.5f * static_cast<float>(k++ % 3), 0});
        allocs += bench::AllocationCount() - before;
    }
    w.grid.Rebuild(home, w.grid.Dimensions());
    state.counters["allocs_per_rebuild"] = static_cast<double>(allocs) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_GridRebuild)->DenseRange(0, 2);

// Frames of a busy run: every client moves and is re-filed, then 20 radius queries;
// the scan variant moves the same clients and answers the same queries by scanning.
void BM_GridChurnAndQueries(benchmark::State& state) {
    World& w = TheWorld(state.range(0));
    size_t i = 0;
    for (auto _ : state) {
        w.Move(0.02f);
        for (auto& m : w.monsters) w.grid.UpdateClient(m.get());
        for (int q = 0; q < 20; ++q) {
            auto found = w.grid.FindNearbyInRadius(w.queryPoints[i++ % QUERY_POINTS], RADIUS);
            benchmark::DoNotOptimize(found.data());
        }
    }
}
BENCHMARK(BM_GridChurnAndQueries)->DenseRange(0, 2);

void BM_BruteChurnAndQueries(benchmark::State& state) {
    World& w = TheWorld(state.range(0));
    size_t i = 0;
    for (auto _ : state) {
        w.Move(0.02f);
        for (int q = 0; q < 20; ++q) {
            auto found = BruteNearby(w, w.queryPoints[i++ % QUERY_POINTS], RADIUS);
            benchmark::DoNotOptimize(found.data());
        }
    }
}
BENCHMARK(BM_BruteChurnAndQueries)->DenseRange(0, 2);
}  // namespace

BENCHMARK_MAIN();
