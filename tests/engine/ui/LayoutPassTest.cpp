#include <functional>
#include <string>
#include <vector>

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
    // Before each frame the first row changes height, so that every frame has a layout
    // to make (one that changes nothing is not made again).
    float height = 100;
    const auto changed = [&](bool drawn) {
        height = height == 100 ? 101 : 100;
        first->SetSizeDelta({200, height});
        return FramePasses(drawn);
    };
    EXPECT_EQ(changed(false), 1);  // the pointer pass, nothing drawn
    EXPECT_EQ(changed(true), 2);   // the last frame drew nothing: the pointer pass lays out too
    EXPECT_EQ(changed(true), 1);   // the last drawing's layout serves the pointer pass
    EXPECT_EQ(changed(true), 1);
    EXPECT_EQ(changed(false), 0);  // still what the last frame drew
    EXPECT_EQ(changed(false), 1);
    // A render outside the frame loop leaves the next pointer pass its own layout.
    Graphics::RenderFrame();
    EXPECT_EQ(changed(false), 1);
}

TEST_F(LayoutPassTest, ALayoutThatChangedNothingIsNotMadeAgainUntilSomethingChanges) {
    // The first layout places the rows; the second finds nothing to change.
    EXPECT_EQ(FramePasses(false), 1);
    EXPECT_EQ(FramePasses(false), 1);
    EXPECT_EQ(FramePasses(false), 0);
    EXPECT_EQ(FramePasses(true), 0);
    // A text or colour is no layout.
    first->GetGameObject()->GetComponent<Image>()->SetColor(Color::Black());
    EXPECT_EQ(FramePasses(false), 0);
    first->SetSizeDelta({200, 60});
    EXPECT_EQ(FramePasses(false), 1);
    EXPECT_EQ(button->ScreenRect().y, 720 - 160);  // right below the shorter first row
}

namespace {
// Every element's place and size under the canvas, exactly.
struct Placed {
    const GameObject* object;
    Vector3 local;
    Vector2 size;
    bool operator==(const Placed& o) const {
        return object == o.object && local.x == o.local.x && local.y == o.local.y && size.x == o.size.x &&
               size.y == o.size.y;
    }
};
void Collect(const GameObject* go, std::vector<Placed>& out) {
    if (const auto* rt = go->GetComponent<RectTransform>())
        out.push_back({go, go->GetTransform()->LocalPosition(), rt->Size()});
    for (size_t i = 0; i < go->ChildCount(); ++i) Collect(go->Child(i), out);
}
}  // namespace

// After any change, the frame's layout leaves every element where a layout made from
// scratch puts it: a change the skip did not see would leave them elsewhere.
TEST_F(LayoutPassTest, EveryKindOfChangeIsLaidOutByTheNextFrame) {
    GameObject* panel = layout->GetGameObject();
    GameObject* canvasObject = panel->Parent();
    // A row under a part of the panel that is switched off, and a group of its own.
    RectTransform* hidden = MakeRect(panel, "Hidden", {0, 1}, {0, 1}, {0, 1}, {0, 0}, {200, 100});
    auto* inner = hidden->GetGameObject()->AddComponent<VerticalLayoutGroup>();
    RectTransform* innerRow = MakeRect(hidden->GetGameObject(), "InnerRow", {0, 1}, {0, 1}, {0, 1}, {0, 0}, {50, 30});
    RectTransform* innerRow2 = MakeRect(hidden->GetGameObject(), "InnerRow2", {0, 1}, {0, 1}, {0, 1}, {0, 0}, {50, 30});
    GameObject* loose = nullptr;
    struct Change {
        const char* name;
        std::function<void()> make;
        int frames = 1;  // a destruction comes at the end of its frame
    };
    const std::vector<Change> changes = {
        {"a row's size", [&] { first->SetSizeDelta({200, 70}); }},
        {"a row's anchors and pivot", [&] { button->SetAnchors({0, 0}, {1, 0}); }},
        {"a row moved by its transform", [&] { first->GetTransform()->SetLocalPosition({15, -5, 0}); }},
        {"the panel moved by its transform", [&] { panel->GetTransform()->SetLocalPosition({40, -30, 0}); }},
        {"a row switched off", [&] { first->GetGameObject()->SetActive(false); }},
        {"a row switched on again", [&] { first->GetGameObject()->SetActive(true); }},
        {"the group's padding through its reference", [&] { layout->Padding().top = 25; }},
        {"the group's spacing", [&] { layout->SetSpacing(7); }},
        {"the group's alignment", [&] { layout->SetChildAlignment(TextAlignment::MiddleCenter); }},
        {"the group switched off", [&] { layout->SetEnabled(false); }},
        {"a row's size while the group is off", [&] { first->SetSizeDelta({200, 90}); }},
        {"the group switched on", [&] { layout->SetEnabled(true); }},
        {"a part of the panel switched off", [&] { hidden->GetGameObject()->SetActive(false); }},
        {"a row under the switched-off part", [&] { innerRow->GetGameObject()->SetActive(false); }},
        {"a group under the switched-off part", [&] { inner->Padding().left = 6; }},
        {"the part switched on again", [&] { hidden->GetGameObject()->SetActive(true); }},
        {"a row made", [&] { loose = MakeRect(panel, "Made", {0, 1}, {0, 1}, {0, 1}, {0, 0}, {200, 40})->GetGameObject(); }},
        {"a row moved to another parent", [&] { innerRow2->GetTransform()->SetParent(panel->GetTransform(), false); }},
        {"a row destroyed", [&] { Destroy(loose); }, 2},
        {"the panel resized", [&] { layout->GetComponent<RectTransform>()->SetSizeDelta({300, 500}); }},
        {"the screen", [] { Screen::SetSize(1600, 900); }},
    };
    for (const Change& change : changes) {
        // Settled: the frames lay nothing out any more.
        FramePasses(false);
        FramePasses(false);
        ASSERT_EQ(FramePasses(false), 0) << "before " << change.name;
        std::vector<Placed> before, changed, after, fresh;
        Collect(canvasObject, before);
        change.make();
        Collect(canvasObject, changed);
        for (int i = 0; i < change.frames; ++i) Frame();
        Collect(canvasObject, after);
        // What a layout made now, whatever it may skip, gives.
        canvasObject->GetComponent<Canvas>()->Layout();
        Collect(canvasObject, fresh);
        EXPECT_EQ(after, fresh) << change.name << " was not laid out";
        EXPECT_TRUE(before != changed || before != after || std::string(change.name) == "the group switched off")
            << change.name << " moved nothing: the case shows nothing";
    }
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
