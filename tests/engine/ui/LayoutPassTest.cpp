#include "engine/render/Graphics.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/VerticalLayoutGroup.hpp"
#include "support/TempDir.hpp"
#include "engine/ui/UiTestSupport.hpp"

using namespace engine;
using namespace testing_support;

namespace {
// Counts the layout passes that reach it.
class CountingLayout : public VerticalLayoutGroup {
public:
    int passes = 0;

protected:
    Vector2 Place(const std::vector<Vector2>& sizes, float width, std::vector<Vector2>& corners,
                  std::vector<Vector2>* forced) override {
        ++passes;
        return VerticalLayoutGroup::Place(sizes, width, corners, forced);
    }
};
}  // namespace

class LayoutPassTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Canvas* canvas = MakeCanvas();
        RectTransform* panel = MakeRect(canvas->GetGameObject(), "Panel", {0, 1}, {0, 1}, {0, 1}, {0, 0}, {200, 400});
        layout = panel->GetGameObject()->AddComponent<CountingLayout>();
        first = MakeRect(panel->GetGameObject(), "First", {0, 1}, {0, 1}, {0, 1}, {0, 0}, {200, 100});
        MakeImage(first, Color::White());
        button = MakeRect(panel->GetGameObject(), "Second", {0, 1}, {0, 1}, {0, 1}, {0, 0}, {200, 100});
        MakeImage(button, Color::White());
        clicks = 0;
        button->GetGameObject()->AddComponent<Button>()->OnClick().Add([this] { ++clicks; });
        layout->passes = 0;
    }
    // One frame, drawn (a capture) or not, and the layout passes it made.
    int FramePasses(bool drawn) {
        if (drawn) Graphics::CaptureNextFrame(dir / "frame.png");
        const int before = layout->passes;
        Frame();
        return layout->passes - before;
    }
    CountingLayout* layout = nullptr;
    RectTransform* first = nullptr;
    RectTransform* button = nullptr;
    int clicks = 0;
    TempDir dir;
};

TEST_F(LayoutPassTest, AFrameLaysTheUiOutOnce) {
    EXPECT_EQ(FramePasses(false), 1);  // the pointer pass, nothing drawn
    EXPECT_EQ(FramePasses(true), 2);   // the last frame drew nothing: the pointer pass lays out too
    EXPECT_EQ(FramePasses(true), 1);   // the last drawing's layout serves the pointer pass
    EXPECT_EQ(FramePasses(true), 1);
    EXPECT_EQ(FramePasses(false), 0);  // still what the last frame drew
    EXPECT_EQ(FramePasses(false), 1);
    // A render outside the frame loop leaves the next pointer pass its own layout.
    Graphics::RenderFrame();
    EXPECT_EQ(FramePasses(false), 1);
}

TEST_F(LayoutPassTest, PointersMeetTheElementsWhereTheLastFrameDrewThem) {
    EXPECT_EQ(FramePasses(true), 2);  // nothing drawn before: the pointer pass laid out too
    // The second row sits below the first: 100 to 200 from the top.
    const Vector2 inSecond{100, 720 - 150};
    Press(-1, inSecond);
    Frame();
    ClearEdges();
    Release(-1, inSecond);
    Frame();
    ClearEdges();
    EXPECT_EQ(clicks, 1);
    // The first row goes away between frames: the next drawn frame moves the second
    // row up, and a click there reaches it.
    first->GetGameObject()->SetActive(false);
    EXPECT_EQ(FramePasses(true), 2);
    const Vector2 top{100, 720 - 50};
    Press(-1, top);
    Frame();
    ClearEdges();
    Release(-1, top);
    Frame();
    EXPECT_EQ(clicks, 2);
}
