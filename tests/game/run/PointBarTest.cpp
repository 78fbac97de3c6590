/*
 * Checks how a points bar turns a value into the width of its fill and when it reports being full
 * or empty. The fixture builds a 200-wide background with a fill under it and records what both
 * events deliver. Each test calls Setup with value, minimum, maximum and clamping, changes the
 * points, then compares the recorded events and the width, which is (value - minimum) / (maximum -
 * minimum) of the background.
 */
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/ui/HorizontalLayoutGroup.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/run/PointBar.hpp"
#include "support/EngineTest.hpp"

using engine::GameObject;
using engine::RectTransform;
using Nocthar::PointBar;

class PointBarTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto* root = GameObject::Create("bar");
        background = root->AddComponent<RectTransform>();
        background->SetSize({200, 20});
        auto* fillObject = GameObject::Create("fill", root->GetTransform());
        fill = fillObject->AddComponent<RectTransform>();
        fill->SetSize({200, 12});
        bar = root->AddComponent<PointBar>();
        bar->barBackground = background;
        bar->barFill = fill;
        // The listener reads the value before it is clamped and flips its sign, so an overshoot to
        // -10 is recorded as +10.
        bar->onEmpty.Add([this] { events.push_back(-bar->CurrentPoints()); });
        bar->onFull.Add([this] { events.push_back(bar->CurrentPoints()); });
    }
    float FillWidth() const { return fill->Size().x; }

    RectTransform* background = nullptr;
    RectTransform* fill = nullptr;
    PointBar* bar = nullptr;
    // What listeners saw: +value at full, -value at empty.
    std::vector<float> events;
};

TEST_F(PointBarTest, HealthBarEmptiesOnceAndClampsAfterTheListeners) {
    bar->Setup(100, 0, 100, true);
    EXPECT_TRUE(events.empty()) << "set-up tests no limit";
    EXPECT_FLOAT_EQ(FillWidth(), 200);
    bar->SubtractPoints(30);
    EXPECT_FLOAT_EQ(FillWidth(), 140);
    bar->SubtractPoints(80);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_FLOAT_EQ(events[0], 10) << "the listener sees -10";
    EXPECT_FLOAT_EQ(bar->CurrentPoints(), 0);
    EXPECT_FLOAT_EQ(FillWidth(), 0);
    EXPECT_FLOAT_EQ(fill->Size().y, 12) << "the height is kept";
}

TEST_F(PointBarTest, UnclampedValueOverflowsTheFill) {
    bar->Setup(0, 0, 10, false);
    bar->AddPoints(12);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_FLOAT_EQ(events[0], 12);
    EXPECT_FLOAT_EQ(bar->CurrentPoints(), 12);
    EXPECT_FLOAT_EQ(FillWidth(), 240);
}

// With equal limits a value of 5 meets both, and only the full event fires. The range of 0 is
// replaced by 1, so 4 gives a negative width.
TEST_F(PointBarTest, EqualLimitsPreferFullAndDivideByOne) {
    bar->Setup(5, 5, 5, false);
    bar->SetPoints(5);
    bar->SetPoints(7);
    bar->SetPoints(4);
    EXPECT_EQ(events, (std::vector<float>{5, 7, -4}));
    EXPECT_FLOAT_EQ(FillWidth(), -200) << "(4 - 5) / 1 of the width";
}

// The padding of 4 and 6 leaves 210 - 10 = 200 for the fill, so half the points give 100.
TEST_F(PointBarTest, LayoutPaddingNarrowsTheRange) {
    auto* layout = background->GetGameObject()->AddComponent<engine::HorizontalLayoutGroup>();
    layout->SetPadding({4, 6, 0, 0});
    background->SetSize({210, 20});
    bar->Setup(50, 0, 100, true);
    EXPECT_FLOAT_EQ(FillWidth(), 100);
    // An experience bar whose minimum is the last threshold.
    bar->Setup(30, 20, 45, true);
    EXPECT_FLOAT_EQ(FillWidth(), 200 * 10.0f / 25.0f);
}
