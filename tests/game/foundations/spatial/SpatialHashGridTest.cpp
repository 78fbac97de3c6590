#include "game/foundations/spatial/SpatialHashGrid.hpp"

#include <climits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "game/foundations/spatial/TestClient.hpp"

using engine::Vector2;
using engine::Vector2Int;

struct SpatialHashGridTestAccess {
    static int32_t& QueryIds(SpatialHashGrid& g) { return g.queryIds; }
};

namespace {
SpatialHashGrid TenByTen() { return SpatialHashGrid({Vector2{0, 0}, Vector2{10, 10}}, {5, 5}); }

std::vector<CellSlotMap::Entry> Entries(const TestClient& c) { return {c.map.begin(), c.map.end()}; }

// Every filed client sits in the slots its map names, and nowhere else.
void ExpectConsistent(const SpatialHashGrid& g, const std::vector<TestClient*>& filed) {
    const int cells = g.Dimensions().x * g.Dimensions().y;
    size_t total = 0;
    for (int i = 0; i < cells; ++i) total += g.CellClients(i).size();
    size_t expected = 0;
    for (const TestClient* c : filed) {
        expected += static_cast<size_t>(c->map.Count());
        for (auto [cell, slot] : c->map) {
            ASSERT_LT(static_cast<size_t>(slot), g.CellClients(cell).size());
            EXPECT_EQ(g.CellClients(cell)[static_cast<size_t>(slot)], c);
        }
    }
    EXPECT_EQ(total, expected);
}
}  // namespace

TEST(SpatialHashGridTest, CellOfAPointUsesNMinusOneColumnsInsideTheRectangle) {
    const auto g = TenByTen();
    struct Case {
        float x;
        int column;
    };
    for (const Case c : {Case{9.9f, 3}, Case{10.0f, 4}, Case{12.0f, 4}, Case{2.4f, 0}, Case{2.5f, 1}, Case{-3.0f, 0},
                         Case{0.0f, 0}, Case{7.5f, 3}}) {
        EXPECT_EQ(g.GetCellXIndex(c.x), c.column) << c.x;
        EXPECT_EQ(g.GetCellYIndex(c.x), c.column) << c.x;
    }
    EXPECT_EQ(g.GetCellIndex(10, 2.5f), (Vector2Int{4, 1}));
    EXPECT_EQ(g.CellToIndex(4, 1), 9);
}

TEST(SpatialHashGridTest, InsertionFilesColumnsOuterRowsInner) {
    auto g = TenByTen();
    TestClient c({2, 2}, {2, 2});  // x and y from 1 to 3
    g.InsertClient(&c);
    EXPECT_EQ(Entries(c), (std::vector<CellSlotMap::Entry>{{0, 0}, {5, 0}, {1, 0}, {6, 0}}));
    ExpectConsistent(g, {&c});
}

TEST(SpatialHashGridTest, RemovalMovesTheCellsLastClientIntoTheFreedSlot) {
    auto g = TenByTen();
    TestClient a({1, 1}), b({1.5f, 1}), c({2, 1.2f}), wide({2, 2}, {2, 2});
    for (TestClient* t : {&a, &b, &c, &wide}) g.InsertClient(t);
    ASSERT_EQ(g.CellClients(0).size(), 4u);
    g.RemoveClient(&a);
    EXPECT_EQ(g.CellClients(0), (std::vector<ISpatialHashGridClient*>{&wide, &b, &c}));
    EXPECT_EQ(wide.map.Find(0), 0);
    // The removed client keeps its last map.
    EXPECT_EQ(a.map.Find(0), 0);
    ExpectConsistent(g, {&b, &c, &wide});
    g.RemoveClient(&c);  // the last one: nothing moves
    EXPECT_EQ(g.CellClients(0), (std::vector<ISpatialHashGridClient*>{&wide, &b}));
    g.RemoveClient(&wide);
    EXPECT_EQ(g.CellClients(0), (std::vector<ISpatialHashGridClient*>{&b}));
    EXPECT_EQ(b.map.Find(0), 0);
    ExpectConsistent(g, {&b});
}

TEST(SpatialHashGridTest, UpdateTestsOnlyTheCornerCells) {
    auto g = TenByTen();
    TestClient c({1, 1}, {1, 1});
    TestClient other({1.2f, 1.2f});
    g.InsertClient(&c);
    g.InsertClient(&other);
    // Moving within its cells changes nothing (a re-insert would reorder cell 0).
    c.position = {1.5f, 1.5f};
    g.UpdateClient(&c);
    EXPECT_EQ(g.CellClients(0), (std::vector<ISpatialHashGridClient*>{&c, &other}));
    EXPECT_EQ(Entries(c), (std::vector<CellSlotMap::Entry>{{0, 0}}));

    // A corner leaving its cell re-files the client under a new map.
    c.position = {3.0f, 1.0f};  // x from 2.5 to 3.5: column 1
    g.UpdateClient(&c);
    EXPECT_EQ(Entries(c), (std::vector<CellSlotMap::Entry>{{1, 0}}));
    EXPECT_EQ(g.CellClients(0), (std::vector<ISpatialHashGridClient*>{&other}));
    ExpectConsistent(g, {&c, &other});

    // Only the two corners count: a box spanning columns 1 to 3 whose middle cell
    // is missing from its map is left alone.
    TestClient wide({5, 1}, {5, 0.5f});
    g.InsertClient(&wide);
    ASSERT_EQ(wide.map.Count(), 3);
    const int32_t middle = g.CellToIndex(2, 0);
    g.RemoveClient(&wide);
    g.InsertClient(&wide);
    CellSlotMap trimmed;
    for (auto [cell, slot] : wide.map)
        if (cell != middle) trimmed.Set(cell, slot);
    wide.map = trimmed;
    g.UpdateClient(&wide);
    EXPECT_EQ(wide.map.Count(), 2);
}

TEST(SpatialHashGridTest, RadiusIsStrictAndEachClientIsReportedOnce) {
    auto g = TenByTen();
    TestClient atRadius({5, 2}), inside({4.99f, 2}), spanning({2.5f, 2.5f}, {3, 3}), far({9, 9});
    for (TestClient* t : {&atRadius, &inside, &spanning, &far}) g.InsertClient(t);
    const auto found = g.FindNearbyInRadius({2, 2}, 3.0f);
    EXPECT_EQ(found.size(), 2u);
    EXPECT_EQ(std::count(found.begin(), found.end(), &spanning), 1);
    EXPECT_EQ(std::count(found.begin(), found.end(), &inside), 1);
    EXPECT_EQ(std::count(found.begin(), found.end(), &atRadius), 0);
    EXPECT_EQ(atRadius.queryId, -1);  // tested, not stamped
    EXPECT_EQ(spanning.queryId, 0);
}

TEST(SpatialHashGridTest, ClosestPrefersTheFirstFoundOfEquallyDistantClients) {
    auto g = TenByTen();
    EXPECT_EQ(g.FindClosestInRadius({5, 5}, 2), nullptr);
    TestClient left({4, 5}), right({6, 5}), farther({5, 6.5f});
    for (TestClient* t : {&right, &left, &farther}) g.InsertClient(t);
    // Columns are visited from the left: the left client is found first.
    EXPECT_EQ(g.FindClosestInRadius({5, 5}, 2), &left);
    TestClient nearer({5.5f, 5.2f});
    g.InsertClient(&nearer);
    EXPECT_EQ(g.FindClosestInRadius({5, 5}, 2), &nearer);
}

TEST(SpatialHashGridTest, ClosestIsTheNearestOfTheRadiusListAndStampsTheSame) {
    // Two grids filed alike: one answers by list, the other by the closest query.
    auto byList = TenByTen();
    auto byClosest = TenByTen();
    std::vector<std::unique_ptr<TestClient>> a, b;
    uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < 60; ++i) {
        const Vector2 p{next() * 11 - 0.5f, next() * 11 - 0.5f};
        const Vector2 size{0.2f + next() * 3, 0.2f + next() * 3};
        a.push_back(std::make_unique<TestClient>(p, size));
        b.push_back(std::make_unique<TestClient>(p, size));
        byList.InsertClient(a.back().get());
        byClosest.InsertClient(b.back().get());
    }
    for (int q = 0; q < 200; ++q) {
        const Vector2 at{next() * 10, next() * 10};
        const float radius = next() * 4;
        const auto list = byList.FindNearbyInRadius(at, radius);
        const ISpatialHashGridClient* want = nullptr;
        float best = 0;
        for (const ISpatialHashGridClient* c : list) {
            const float d = Vector2::Distance(c->Position(), at);
            if (!want || d < best) {
                want = c;
                best = d;
            }
        }
        const ISpatialHashGridClient* got = byClosest.FindClosestInRadius(at, radius);
        ASSERT_EQ(got == nullptr, want == nullptr) << "query " << q;
        if (want) {
            const auto index = [](const auto& v, const ISpatialHashGridClient* c) {
                for (size_t i = 0; i < v.size(); ++i)
                    if (v[i].get() == c) return i;
                return v.size();
            };
            EXPECT_EQ(index(b, got), index(a, want)) << "query " << q;
        }
        for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i]->queryId, b[i]->queryId) << "query " << q;
    }
}

// The kept-list form answers as the returning one, whatever the list held before,
// and a list grown to the crowd is not grown again.
TEST(SpatialHashGridTest, RadiusQueryIntoAKeptListMatchesTheReturnedListAndKeepsItsMemory) {
    auto byReturn = TenByTen();
    auto byKept = TenByTen();
    std::vector<std::unique_ptr<TestClient>> a, b;
    uint32_t seed = 777;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < 40; ++i) {
        const Vector2 p{next() * 10, next() * 10};
        a.push_back(std::make_unique<TestClient>(p, Vector2{0.5f, 0.5f}));
        b.push_back(std::make_unique<TestClient>(p, Vector2{0.5f, 0.5f}));
        byReturn.InsertClient(a.back().get());
        byKept.InsertClient(b.back().get());
    }
    std::vector<ISpatialHashGridClient*> kept(7, nullptr);  // stale entries must go
    byKept.FindNearbyInRadius({5, 5}, 100, kept);
    ASSERT_EQ(kept.size(), 40u);
    const ISpatialHashGridClient* const* memory = kept.data();
    for (int q = 0; q < 100; ++q) {
        const Vector2 at{next() * 10, next() * 10};
        const float radius = next() * 5;
        const auto list = byReturn.FindNearbyInRadius(at, radius);
        byKept.FindNearbyInRadius(at, radius, kept);
        ASSERT_EQ(kept.size(), list.size()) << "query " << q;
        for (size_t i = 0; i < list.size(); ++i) {
            const auto* want = static_cast<const TestClient*>(list[i]);
            const auto* got = static_cast<const TestClient*>(kept[i]);
            EXPECT_EQ(got->Position().x, want->Position().x) << "query " << q << " #" << i;
            EXPECT_EQ(got->Position().y, want->Position().y) << "query " << q << " #" << i;
        }
    }
    EXPECT_EQ(kept.data(), memory) << "no new memory once the list has held the crowd";
}

TEST(SpatialHashGridTest, FindNearbyReportsEveryClientOfTheCoveredCells) {
    auto g = TenByTen();
    TestClient a({0.5f, 0.5f}), wide({3, 3}, {2, 2}), away({8, 8});
    for (TestClient* t : {&a, &wide, &away}) g.InsertClient(t);
    const auto found = g.FindNearby({1, 1}, {1, 1});
    EXPECT_EQ(found, (std::vector<ISpatialHashGridClient*>{&a, &wide}));
}

TEST(SpatialHashGridTest, CloseToEdgeIsAsymmetricLikeTheCells) {
    auto g = TenByTen();
    struct Case {
        Vector2 centre;
        bool close;
    };
    for (const Case c : {Case{{5, 5}, false}, Case{{2.2f, 5}, true}, Case{{9.4f, 5}, false}, Case{{9.6f, 5}, true},
                         Case{{5, 2.2f}, true}, Case{{5, 9.4f}, false}}) {
        TestClient t(c.centre, {1, 1});
        EXPECT_EQ(g.CloseToEdge(&t), c.close) << c.centre.x << "," << c.centre.y;
    }
}

TEST(SpatialHashGridTest, RebuildRefilesEveryClientAndKeepsStamps) {
    auto g = TenByTen();
    std::vector<std::unique_ptr<TestClient>> clients;
    std::vector<TestClient*> raw;
    for (int i = 0; i < 12; ++i) {
        clients.push_back(std::make_unique<TestClient>(Vector2{0.8f * i, 10 - 0.7f * i}, Vector2{1.5f, 1.5f}));
        raw.push_back(clients.back().get());
        g.InsertClient(raw.back());
    }
    (void)g.FindNearbyInRadius({4, 4}, 3);
    std::vector<int32_t> stamps;
    for (auto* c : raw) stamps.push_back(c->queryId);

    g.Rebuild(Vector2{20, 20});
    EXPECT_EQ(g.Bounds()[0], (Vector2{15, 15}));
    EXPECT_EQ(g.Bounds()[1], (Vector2{25, 25}));
    ExpectConsistent(g, raw);
    for (size_t i = 0; i < raw.size(); ++i) EXPECT_EQ(raw[i]->queryId, stamps[i]);
    // Everything now lies below the rectangle's minimum: all in cell 0.
    EXPECT_EQ(g.CellClients(0).size(), raw.size());

    g.Rebuild({Vector2{0, 0}, Vector2{12, 12}}, {7, 4});
    EXPECT_EQ(g.Dimensions(), (Vector2Int{7, 4}));
    ExpectConsistent(g, raw);
    // The next query still takes a fresh stamp.
    const auto found = g.FindNearbyInRadius({0, 10}, 1);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], raw[0]);
}

TEST(SpatialHashGridTest, RebuildCollectsClientsInCellOrderOnce) {
    auto g = TenByTen();
    TestClient wide({5, 5}, {6, 6}), lone({8, 1});
    g.InsertClient(&lone);
    g.InsertClient(&wide);
    g.Rebuild(Vector2{5, 5});
    // Cell order: wide fills cell 0 first, so it is filed first everywhere it meets lone.
    ExpectConsistent(g, {&wide, &lone});
    EXPECT_EQ(g.CellClients(g.CellToIndex(3, 0)), (std::vector<ISpatialHashGridClient*>{&wide, &lone}));
}

TEST(SpatialHashGridTest, QueryStampsWrapWithoutOverflowAndSkipTheFreshStamp) {
    auto g = TenByTen();
    TestClient fresh({5, 5});
    g.InsertClient(&fresh);
    SpatialHashGridTestAccess::QueryIds(g) = INT_MAX;
    EXPECT_EQ(g.FindNearbyInRadius({5, 5}, 1).size(), 1u);
    EXPECT_EQ(fresh.queryId, INT_MAX);
    EXPECT_EQ(SpatialHashGridTestAccess::QueryIds(g), INT_MIN);

    // The stamp after -2 is 0, never -1: a query stamped -1 would skip fresh clients.
    SpatialHashGridTestAccess::QueryIds(g) = -2;
    (void)g.FindNearbyInRadius({0, 0}, 0.1f);
    EXPECT_EQ(SpatialHashGridTestAccess::QueryIds(g), 0);
    TestClient another({5.2f, 5});
    g.InsertClient(&another);
    fresh.queryId = -1;
    EXPECT_EQ(g.FindNearbyInRadius({5, 5}, 1).size(), 2u);
}

// A grid sized for its crowd never moves a cell's list: the whole crowd gathered in
// one cell, moved about and re-centred (same cells or a new set of them) stays in
// the buffers made at set-up.
TEST(SpatialHashGridTest, ACrowdWithinTheReservedCountNeverGrowsACell) {
    SpatialHashGrid g = TenByTen();
    constexpr size_t CROWD = 3 * SpatialHashGrid::CELL_RESERVE;
    g.ReserveClients(CROWD);
    EXPECT_EQ(g.CellCapacity(), CROWD);
    g.ReserveClients(CROWD / 2);  // never shrinks
    EXPECT_EQ(g.CellCapacity(), CROWD);
    const int cells = g.Dimensions().x * g.Dimensions().y;
    std::vector<const void*> buffers;
    for (int i = 0; i < cells; ++i) buffers.push_back(g.CellClients(i).data());
    const auto expectSameBuffers = [&](const char* when) {
        for (int i = 0; i < cells; ++i) {
            ASSERT_EQ(g.CellClients(i).data(), buffers[static_cast<size_t>(i)]) << when << ", cell " << i;
            ASSERT_GE(g.CellClients(i).capacity(), CROWD) << when << ", cell " << i;
        }
    };
    std::vector<std::unique_ptr<TestClient>> crowd;
    std::vector<TestClient*> filed;
    for (size_t i = 0; i < CROWD; ++i) {
        crowd.push_back(std::make_unique<TestClient>(Vector2{0.5f, 0.5f}, Vector2{0.1f, 0.1f}));
        g.InsertClient(crowd.back().get());
        filed.push_back(crowd.back().get());
    }
    expectSameBuffers("all in one cell");
    ExpectConsistent(g, filed);
    for (int round = 0; round < 4; ++round) {
        for (auto& c : crowd) {
            c->position = {static_cast<float>(round) * 2.5f + 0.5f, 9.5f - static_cast<float>(round) * 2.5f};
            g.UpdateClient(c.get());
        }
        expectSameBuffers("moved together");
        g.Rebuild(Vector2{static_cast<float>(round), 5});
        expectSameBuffers("re-centred");
        ExpectConsistent(g, filed);
    }
    // A new set of cells is made with the reserved room from the start.
    g.Rebuild({Vector2{0, 0}, Vector2{10, 10}}, {4, 4});
    for (int i = 0; i < 16; ++i) EXPECT_GE(g.CellClients(i).capacity(), CROWD) << "cell " << i;
    ExpectConsistent(g, filed);
}

// A box over more cells than the map keeps inline, shrinking and growing again as it
// moves, keeps its entries in filing order and stays consistent with the cells, for
// itself and for the clients whose slots its removals move.
TEST(SpatialHashGridTest, ClientsOverManyCellsStayFiledAsTheyGrowAndShrink) {
    auto g = TenByTen();
    TestClient small({1, 1}), wide({5, 3}, {5, 3}), other({4, 2}, {3, 3});
    for (TestClient* t : {&small, &other, &wide}) g.InsertClient(t);
    // Columns 1 to 3, rows 0 and 1: six cells, the first shared with the other client.
    ASSERT_EQ(wide.map.Count(), 6);
    EXPECT_EQ(Entries(wide).front(), (CellSlotMap::Entry{g.CellToIndex(1, 0), 1}));
    EXPECT_EQ(Entries(wide).back().first, g.CellToIndex(3, 1));
    ExpectConsistent(g, {&small, &other, &wide});
    struct Step {
        Vector2 position, size;
        int cells;
    };
    for (const Step s : {Step{{9, 9}, {0.5f, 0.5f}, 1}, Step{{5, 5}, {9, 9}, 16}, Step{{10.5f, 10.5f}, {0.5f, 0.5f}, 1},
                         Step{{5, 5.5f}, {5, 0.5f}, 3}}) {
        wide.position = s.position;
        wide.size = s.size;
        g.UpdateClient(&wide);
        EXPECT_EQ(wide.map.Count(), s.cells) << s.position.x;
        ExpectConsistent(g, {&small, &other, &wide});
    }
    g.RemoveClient(&other);
    ExpectConsistent(g, {&small, &wide});
    // A copy holds the same entries in the same order.
    CellSlotMap copy;
    copy = wide.map;
    EXPECT_EQ((std::vector<CellSlotMap::Entry>{copy.begin(), copy.end()}), Entries(wide));
}
