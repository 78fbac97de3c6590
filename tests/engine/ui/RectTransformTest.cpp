/*
 * Builds UI elements in code and compares where they land with numbers worked out by hand, without
 * rendering a frame. The fixture's screen of 1280 x 720 equals the canvas reference resolution, so
 * one canvas unit is one pixel until a test changes the screen size. Screen positions count from
 * the lower left corner with y upwards, so an element hung from the top has a y near 720. Where
 * layout groups or a new screen size are involved, Canvas::LayoutAll runs before the rectangles
 * are read.
 */
#include "engine/ui/GridLayoutGroup.hpp"
#include "engine/ui/HorizontalLayoutGroup.hpp"
#include "engine/ui/VerticalLayoutGroup.hpp"
#include "engine/ui/UiTestSupport.hpp"

using namespace engine;
using namespace testing_support;

class RectTransformTest : public UiTest {};

TEST_F(RectTransformTest, AnchorsPivotAndPositionGiveTheScreenRectangle) {
    Canvas* canvas = MakeCanvas();
    GameObject* root = canvas->GetGameObject();
    // Top right corner, 10 units in.
    RectTransform* corner = MakeRect(root, "Corner", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50});
    // The anchor is the screen corner (1280, 720), and the offset puts the pivot at (1270, 710).
    // The pivot is the element's own upper right corner, so the rectangle starts at 1270 - 100 =
    // 1170 and 710 - 50 = 660.
    UiRect r = corner->ScreenRect();
    EXPECT_FLOAT_EQ(r.x, 1170);
    EXPECT_FLOAT_EQ(r.y, 660);
    EXPECT_FLOAT_EQ(r.width, 100);
    EXPECT_FLOAT_EQ(r.height, 50);
    // The Transform sits at the pivot in screen pixels.
    EXPECT_FLOAT_EQ(corner->GetTransform()->Position().x, 1270);
    EXPECT_FLOAT_EQ(corner->GetTransform()->Position().y, 710);

    // A stretched child: anchors span the parent, the size delta shrinks it.
    RectTransform* fill = MakeRect(corner->GetGameObject(), "Fill", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10});
    // The parent is 100 x 50, so 100 - 20 = 80 and 50 - 10 = 40. The centred pivot splits the loss
    // evenly: the left edge moves in by 10 and the lower edge by 5.
    EXPECT_FLOAT_EQ(fill->Size().x, 80);
    EXPECT_FLOAT_EQ(fill->Size().y, 40);
    r = fill->ScreenRect();
    EXPECT_FLOAT_EQ(r.x, 1180);
    EXPECT_FLOAT_EQ(r.y, 665);
}

TEST_F(RectTransformTest, ScaleWithScreenSizeFollowsTheScreen) {
    Canvas* canvas = MakeCanvas(0.5f);
    RectTransform* corner = MakeRect(canvas->GetGameObject(), "Corner", {0, 0}, {0, 0}, {0, 0}, {20, 20}, {100, 100});
    Screen::SetSize(640, 360);
    Canvas::LayoutAll();
    // Both screen ratios are one half, so the match value makes no difference here.
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);
    UiRect r = corner->ScreenRect();
    EXPECT_FLOAT_EQ(r.x, 10);
    EXPECT_FLOAT_EQ(r.width, 50);
    // Width ratio 2, height ratio 1, matched halfway in log space: sqrt(2).
    Screen::SetSize(2560, 720);
    EXPECT_NEAR(canvas->ScaleFactor(), 1.41421f, 1e-4f);
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
    Canvas* canvas = MakeCanvas();
    RectTransform* rt = MakeRect(canvas->GetGameObject(), "A", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {50, 50});
    rt->GetTransform()->SetPosition({130, 90, 0});
    // Anchors and pivot are zero and the scale is 1, so the anchored position equals the screen
    // position. The layout below must keep the new place and not put the element back at (100,
    // 100).
    EXPECT_FLOAT_EQ(rt->AnchoredPosition().x, 130);
    EXPECT_FLOAT_EQ(rt->AnchoredPosition().y, 90);
    Canvas::LayoutAll();
    EXPECT_FLOAT_EQ(rt->GetTransform()->Position().x, 130);
    EXPECT_FLOAT_EQ(rt->ScreenRect().y, 90);
}

TEST_F(RectTransformTest, ScreenPointToLocalPointIsRelativeToThePivot) {
    Canvas* canvas = MakeCanvas();
    Screen::SetSize(640, 360);  // canvas scale 0.5
    Canvas::LayoutAll();
    RectTransform* rt = MakeRect(canvas->GetGameObject(), "Pad", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
    // The pivot is at the screen centre (320, 180). The offset of (25, -10) pixels is divided by
    // the scale of 0.5, which gives (50, -20) canvas units.
    const Vector2 local = rt->ScreenPointToLocalPoint({320 + 25, 180 - 10});
    EXPECT_FLOAT_EQ(local.x, 50);
    EXPECT_FLOAT_EQ(local.y, -20);
    // 200 units are 100 pixels at this scale, so the edge is 50 pixels from the centre, between
    // the two points tested.
    EXPECT_TRUE(rt->ContainsScreenPoint({320 + 49, 180}));
    EXPECT_FALSE(rt->ContainsScreenPoint({320 + 51, 180}));
}

TEST_F(RectTransformTest, LayoutGroupsPlaceActiveChildrenWithPaddingAndSpacing) {
    Canvas* canvas = MakeCanvas();
    RectTransform* row = MakeRect(canvas->GetGameObject(), "Row", {0, 1}, {0, 1}, {0, 1}, {0, 0}, {400, 100});
    auto* h = row->GetGameObject()->AddComponent<HorizontalLayoutGroup>();
    h->SetPadding({10, 0, 5, 0});
    h->SetSpacing(4);
    RectTransform* a = MakeRect(row->GetGameObject(), "a", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {30, 20});
    RectTransform* hidden = MakeRect(row->GetGameObject(), "hidden", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {30, 20});
    RectTransform* b = MakeRect(row->GetGameObject(), "b", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 20});
    hidden->GetGameObject()->SetActive(false);
    Canvas::LayoutAll();
    // The group overrides the children's centred anchors and lines them up from the row's upper
    // left corner. The first padding value moves the left edge, the third the top.
    EXPECT_FLOAT_EQ(a->ScreenRect().x, 10);
    EXPECT_FLOAT_EQ(a->ScreenRect().y + a->ScreenRect().height, 720 - 5);
    // The inactive child takes neither width nor spacing; if it did, b would start at 78 and not
    // at 44.
    EXPECT_FLOAT_EQ(b->ScreenRect().x, 10 + 30 + 4);

    RectTransform* col = MakeRect(canvas->GetGameObject(), "Col", {0, 1}, {0, 1}, {0, 1}, {500, 0}, {100, 400});
    auto* v = col->GetGameObject()->AddComponent<VerticalLayoutGroup>();
    v->SetSpacing(10);
    RectTransform* c0 = MakeRect(col->GetGameObject(), "c0", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {20, 30});
    RectTransform* c1 = MakeRect(col->GetGameObject(), "c1", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {20, 30});
    RectTransform* grid = MakeRect(canvas->GetGameObject(), "Grid", {0, 1}, {0, 1}, {0, 1}, {700, 0}, {250, 400});
    auto* g = grid->GetGameObject()->AddComponent<GridLayoutGroup>();
    g->SetCellSize({50, 40});
    g->SetSpacing({10, 5});
    g->SetColumns(0);  // as many as fit: (250 + 10) / 60 = 4
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i)
        cells.push_back(MakeRect(grid->GetGameObject(), "cell", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 1}));
    Canvas::LayoutAll();
    // The column hangs from the top at 720. The first child ends at 690, the spacing leads to 680,
    // and the second ends at 650.
    EXPECT_FLOAT_EQ(c0->ScreenRect().y, 720 - 30);
    EXPECT_FLOAT_EQ(c1->ScreenRect().y, 720 - 30 - 10 - 30);
    // Four columns need 4 x 50 + 3 x 10 = 230 of the 250 units; a fifth would need 290. The cell
    // with index 3 therefore ends the first row, and index 4 starts the second at the left edge.
    EXPECT_FLOAT_EQ(cells[3]->ScreenRect().x, 700 + 3 * 60);
    EXPECT_FLOAT_EQ(cells[4]->ScreenRect().x, 700);
    EXPECT_FLOAT_EQ(cells[4]->ScreenRect().y, 720 - 40 - 5 - 40);
    // The cells were made 1 x 1, so this width can only come from the group's cell size.
    EXPECT_FLOAT_EQ(cells[4]->Size().x, 50);
}
