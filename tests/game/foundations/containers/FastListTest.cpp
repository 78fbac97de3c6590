#include "game/foundations/containers/FastList.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "support/EngineTest.hpp"

using Nocthar::FastList;
using Nocthar::InvalidOperationException;
using Nocthar::NotSupportedException;

namespace {
struct Item {
    std::string name;
};

std::vector<Item*> Walk(const FastList<Item*>& list) {
    std::vector<Item*> out;
    for (Item* i : list) out.push_back(i);
    return out;
}
}  // namespace

class FastListTest : public testing_support::EngineTest {
protected:
    Item a{"A"}, b{"B"}, c{"C"}, d{"D"};
    FastList<Item*> list;
};

TEST_F(FastListTest, RemovingMovesTheLastItemIntoTheFreedSlot) {
    list.Add(&a);
    list.Add(&b);
    list.Add(&c);
    list.Remove(&a);
    EXPECT_EQ(Walk(list), (std::vector<Item*>{&c, &b}));
    // Positions follow the move: removing C (now at 0) moves B to 0.
    list.Remove(&c);
    EXPECT_EQ(Walk(list), (std::vector<Item*>{&b}));
    list.Add(&d);
    list.Remove(&d);  // the last item: the others stay in place
    EXPECT_EQ(Walk(list), (std::vector<Item*>{&b}));
    EXPECT_EQ(list.Count(), 1);
}

TEST_F(FastListTest, ContainsExactlyTheItemsAddedAndNotRemoved) {
    list.Add(&a);
    list.Add(&b);
    list.Add(&c);
    list.Remove(&b);
    EXPECT_TRUE(list.Contains(&a));
    EXPECT_FALSE(list.Contains(&b));
    EXPECT_TRUE(list.Contains(&c));
    EXPECT_FALSE(list.Contains(&d));
    list.Remove(&a);
    list.Remove(&c);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_FALSE(list.Contains(&a));
}

TEST_F(FastListTest, DuplicateAddAndAbsentRemoveAreLoggedAndIgnored) {
    list.Add(&a);
    list.Add(&a);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(log.Count("Item already exists in list."), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Item already exists in list."));

    list.Remove(&b);
    EXPECT_EQ(list.Count(), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Item not found in list."));
    EXPECT_EQ(Walk(list), (std::vector<Item*>{&a}));
}

TEST_F(FastListTest, AddingDuringAWalkFailsAtTheNextStep) {
    list.Add(&a);
    list.Add(&b);
    int visited = 0;
    EXPECT_THROW(
        {
            for (Item* i : list) {
                (void)i;
                ++visited;
                list.Add(&c);
            }
        },
        InvalidOperationException);
    EXPECT_EQ(visited, 1);
}

TEST_F(FastListTest, RemovingTheLastItemDuringAWalkStillFailsAtTheNextStep) {
    list.Add(&a);
    list.Add(&b);
    auto walk = list.GetEnumerator();
    ASSERT_TRUE(walk.MoveNext());
    ASSERT_TRUE(walk.MoveNext());
    EXPECT_EQ(walk.Current(), &b);
    list.Remove(&b);
    EXPECT_THROW(walk.MoveNext(), InvalidOperationException);
}

TEST_F(FastListTest, RefusedChangesDoNotBreakAWalk) {
    list.Add(&a);
    list.Add(&b);
    std::vector<Item*> seen;
    for (Item* i : list) {
        seen.push_back(i);
        list.Add(&a);     // refused duplicate
        list.Remove(&d);  // refused absent
    }
    EXPECT_EQ(seen, (std::vector<Item*>{&a, &b}));
}

TEST_F(FastListTest, AWalkBindsAtItsFirstStepAndCannotRestart) {
    list.Add(&a);
    auto walk = list.GetEnumerator();
    list.Add(&b);  // before the first step: the walk sees it
    ASSERT_TRUE(walk.MoveNext());
    ASSERT_TRUE(walk.MoveNext());
    EXPECT_EQ(walk.Current(), &b);
    EXPECT_FALSE(walk.MoveNext());
    EXPECT_THROW(walk.Reset(), NotSupportedException);
}

TEST_F(FastListTest, ManyAddsAndRemovesKeepListAndMapInStep) {
    // Enough churn to grow the position map several times and to shift probe runs
    // on removal; a plain model list is the reference.
    std::vector<Item> pool(600);
    std::vector<Item*> model;
    FastList<Item*> big;
    uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    for (int step = 0; step < 20000; ++step) {
        Item* item = &pool[next() % pool.size()];
        const bool present = std::find(model.begin(), model.end(), item) != model.end();
        if (next() % 3 != 0) {
            big.Add(item);
            if (!present) model.push_back(item);
        } else {
            big.Remove(item);
            if (present) {
                auto it = std::find(model.begin(), model.end(), item);
                *it = model.back();
                model.pop_back();
            }
        }
        if (step % 997 == 0) {
            ASSERT_EQ(Walk(big), model) << step;
        }
    }
    ASSERT_EQ(Walk(big), model);
    for (Item& i : pool) EXPECT_EQ(big.Contains(&i), std::find(model.begin(), model.end(), &i) != model.end());
}

// A reserved list takes its largest crowd without growing, and its map still finds
// every item after the table was sized ahead (items already in it keep their place).
TEST_F(FastListTest, ReservedRoomTakesTheCrowdWithoutGrowing) {
    std::vector<Item> items(300);
    list.Add(&a);
    list.Reserve(items.size() + 1);
    const size_t room = list.Capacity();
    ASSERT_GE(room, items.size() + 1);
    for (int round = 0; round < 3; ++round) {
        for (Item& i : items) list.Add(&i);
        EXPECT_EQ(list.Capacity(), room) << "round " << round;
        EXPECT_EQ(list.Count(), 301);
        EXPECT_TRUE(list.Contains(&a));
        EXPECT_TRUE(std::all_of(items.begin(), items.end(), [&](Item& i) { return list.Contains(&i); }));
        for (Item& i : items) list.Remove(&i);
        EXPECT_EQ(Walk(list), (std::vector<Item*>{&a}));
    }
    list.Reserve(10);  // never shrinks
    EXPECT_EQ(list.Capacity(), room);
}

// Cleared, a list forgets every item but keeps its room: a walk begun before it ends,
// the items may come back in any order, and refilling to the old crowd does not grow it.
TEST_F(FastListTest, ClearForgetsTheItemsAndKeepsTheRoom) {
    std::vector<Item> items(100);
    list.Reserve(items.size());
    const size_t room = list.Capacity();
    for (Item& i : items) list.Add(&i);
    auto walk = list.GetEnumerator();
    ASSERT_TRUE(walk.MoveNext());
    list.Clear();
    EXPECT_THROW(walk.MoveNext(), InvalidOperationException);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(std::none_of(items.begin(), items.end(), [&](Item& i) { return list.Contains(&i); }));
    EXPECT_EQ(list.Capacity(), room);
    // Back in reverse: each is found where it now stands, and removal still moves the
    // last one into the gap.
    for (auto i = items.rbegin(); i != items.rend(); ++i) list.Add(&*i);
    EXPECT_EQ(list.Capacity(), room);
    EXPECT_EQ(list.Count(), 100);
    list.Remove(&items[99]);
    EXPECT_EQ(Walk(list).front(), &items[0]);
    EXPECT_FALSE(list.Contains(&items[99]));
    list.Add(&items[99]);  // no "already exists": it was removed
    EXPECT_EQ(Walk(list).back(), &items[99]);
}
