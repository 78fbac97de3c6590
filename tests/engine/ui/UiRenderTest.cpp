/*
 * Renders whole frames of small canvases and checks the pixels that come out, together with
 * sprites, text, fonts and pointer hits. Each rendering test builds its elements through the
 * fixture, calls Graphics::RenderFrame and reads the returned texture, often changing a property
 * and rendering again to compare. Pixel rows count from the top while layout counts from the
 * bottom, hence the many "720 - y" expressions. Text is judged by the bounding box and number of
 * its bright pixels and not by exact glyph shapes, so small differences in glyph drawing do not
 * matter.
 */
#include "engine/render/Graphics.hpp"
#include "engine/render/Texture.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/render/Font.hpp"
#include "engine/ui/TextLabel.hpp"
#include "engine/ui/UiTestSupport.hpp"

using namespace engine;
using namespace testing_support;

namespace {
// Pixels are packed with red in the highest byte and alpha in the lowest.
constexpr uint32_t RED = 0xFF0000FFu;
// Opaque black is what a pixel holds where no element covers it.
constexpr uint32_t BLACK = 0x000000FFu;

// The start values make the first lit pixel set all four bounds. With no lit pixel the bounds stay
// inverted, so check count before relying on them.
struct Lit {
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1, count = 0;
};
// The bounding box of pixels brighter than a threshold in the red channel.
Lit LitPixels(const Texture& img) {
    // The shift leaves the red byte alone, so white and red pixels count while blue and green ones
    // do not. Half-covered edge pixels of 128 or less are left out.
    Lit l;
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x)
            if ((img.Pixel(x, y) >> 24) > 128) {
                l.minX = std::min(l.minX, x), l.maxX = std::max(l.maxX, x);
                l.minY = std::min(l.minY, y), l.maxY = std::max(l.maxY, y);
                ++l.count;
            }
    return l;
}
}  // namespace

struct CornerCase {
    // The width also forms the test's name, and parameter names must be unique, so two cases may
    // not share a width.
    int width, height;
    int insideX, insideY;    // pixel from the top left that the image covers
    int outsideX, outsideY;  // just beyond its inner edge
};

// GetParam has a value only in the TEST_P test. The TEST_F tests that reuse this fixture run once
// and must not call it.
class UiCornerImageTest : public UiTest, public ::testing::WithParamInterface<CornerCase> {};

TEST_P(UiCornerImageTest, ImageAnchoredToTheTopRightStaysInTheCorner) {
    const CornerCase c = GetParam();
    Canvas* canvas = MakeCanvas(0.5f);
    RectTransform* rt = MakeRect(canvas->GetGameObject(), "Badge", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50});
    MakeImage(rt, Color{1, 0, 0, 1});
    // The screen size changes after the elements are built, so the rendered frame has to follow
    // the new size without an explicit layout call.
    Screen::SetSize(c.width, c.height);
    auto img = Graphics::RenderFrame();
    ASSERT_TRUE(img);
    ASSERT_EQ(img->Width(), c.width);
    // At 640 x 480 the image spans about x 576.5 to 634.2 and y 5.8 to 34.6. So (600, 20) is
    // inside, while x 574 and y 37 each miss it by about 2 pixels.
    EXPECT_EQ(img->Pixel(c.insideX, c.insideY), RED);
    EXPECT_EQ(img->Pixel(c.outsideX, c.insideY), BLACK);
    EXPECT_EQ(img->Pixel(c.insideX, c.outsideY), BLACK);
    // For 640 this is x 638, to the right of the image's edge at 634.2.
    EXPECT_EQ(img->Pixel(c.width - 2, c.insideY), BLACK);  // the 10-unit margin
}

// 1280 x 720: scale 1, the image spans x 1170..1270 and y 10..60 from the top.
// 640 x 480: scale sqrt(0.5 x 0.667) = 0.577: x 1175/2.., margin 5.8, size 57.7 x 28.9.
INSTANTIATE_TEST_SUITE_P(Sizes, UiCornerImageTest,
                         ::testing::Values(CornerCase{1280, 720, 1200, 30, 1165, 65},
                                           CornerCase{640, 480, 600, 20, 574, 37}),
                         [](const auto& info) { return "Size" + std::to_string(info.param.width); });

TEST_F(UiCornerImageTest, CanvasGroupAlphaFadesTheSubtree) {
    Canvas* canvas = MakeCanvas();
    RectTransform* rt = MakeRect(canvas->GetGameObject(), "Panel", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {100, 100});
    MakeImage(rt, Color{1, 0, 0, 1});
    rt->GetGameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    auto img = Graphics::RenderFrame();
    // Half of full red over black is 127.5, rounded up to 0x80. The frame's own alpha stays at
    // 255, since the fade blends the colour and does not make the frame transparent.
    EXPECT_EQ(img->Pixel(50, 720 - 50), 0x800000FFu);
}

class TextLabelRenderTest : public UiTest {};

TEST_F(TextLabelRenderTest, LabelTextIsDrawnInsideItsRectangleAndAligned) {
    Canvas* canvas = MakeCanvas();
    RectTransform* rt = MakeRect(canvas->GetGameObject(), "Label", {0, 1}, {0, 1}, {0, 1}, {100, -100}, {400, 100});
    auto* label = rt->GetGameObject()->AddComponent<TextLabel>();
    label->SetFontSize(40);
    label->SetText("1,234");
    auto img = Graphics::RenderFrame();
    const Lit left = LitPixels(*img);
    // This comes before the bounds are used, because an empty result would make them meaningless.
    ASSERT_GT(left.count, 100);
    // Within the label's rectangle: x 100..500, y 100..200 from the top.
    EXPECT_GE(left.minX, 100);
    EXPECT_LE(left.maxX, 500);
    EXPECT_GE(left.minY, 100);
    EXPECT_LE(left.maxY, 200);
    EXPECT_LT(left.minX, 110);  // upper left alignment
    EXPECT_LT(left.minY, 125);
    // Kept for the comparison after the alignment changes.
    const int width = left.maxX - left.minX;
    EXPECT_GT(width, 60);  // five glyphs of a 40-pixel font
    EXPECT_LT(width, 140);

    label->SetAlignment(TextAlignment::LowerRight);
    img = Graphics::RenderFrame();
    // The lower right corner of the rectangle is (500, 200). The text has to move there with its
    // width unchanged, within 2 pixels for rounding.
    const Lit right = LitPixels(*img);
    EXPECT_GT(right.maxX, 490);
    EXPECT_GT(right.maxY, 185);
    EXPECT_NEAR(right.maxX - right.minX, width, 2);

    // A longer text is wider; a label of another colour leaves no white.
    label->SetText("1,234,567");
    // The temporary frame lives until the end of the whole expression, so it may be dereferenced
    // here.
    EXPECT_GT(LitPixels(*Graphics::RenderFrame()).count, right.count);
    label->SetColor(Color{0, 0, 1, 1});
    // Pure blue has a red byte of 0, so LitPixels counts nothing although the text is still drawn.
    EXPECT_EQ(LitPixels(*Graphics::RenderFrame()).count, 0);
}

TEST_F(TextLabelRenderTest, LineBreaksAndWrappingAddLines) {
    Canvas* canvas = MakeCanvas();
    RectTransform* rt = MakeRect(canvas->GetGameObject(), "Label", {0, 1}, {0, 1}, {0, 1}, {0, 0}, {1000, 600});
    auto* label = rt->GetGameObject()->AddComponent<TextLabel>();
    label->SetFontSize(30);
    label->SetText("Session Expired!");
    // Lit holds plain numbers, so the result stays valid after the temporary frame is gone.
    const Lit one = LitPixels(*Graphics::RenderFrame());
    label->SetText("Session Expired!\nPlease login again");
    const Lit two = LitPixels(*Graphics::RenderFrame());
    // Both last lines have a letter that reaches below the baseline (p and g), so the difference
    // in maxY is close to one line height.
    EXPECT_GT(two.maxY - one.maxY, 25);
    // Wrapped at a narrow width the words stack up; unwrapped they run past it.
    rt->SetSizeDelta({150, 600});
    // The pivot is the upper left corner, so narrowing the label keeps its left edge at 0 and the
    // right limit becomes x 150.
    label->SetText("Network error! Please try again later");
    const Lit wrapped = LitPixels(*Graphics::RenderFrame());
    EXPECT_LE(wrapped.maxX, 150);
    EXPECT_GT(wrapped.maxY, 3 * 30);
    label->SetWrap(false);
    const Lit unwrapped = LitPixels(*Graphics::RenderFrame());
    // Less than 40 pixels leaves room for one line of a 30-pixel font.
    EXPECT_LT(unwrapped.maxY, 40);
}

TEST(FontTest, FamiliesAreNamesNotPaths) {
    EXPECT_TRUE(Font::ValidFamily("DejaVuSans"));
    EXPECT_TRUE(Font::ValidFamily("DejaVuSans-Bold"));
    // Names with a slash or dots are refused, and so is the empty name; a hyphen is allowed, as
    // the bold family needs it.
    EXPECT_FALSE(Font::ValidFamily("../../etc/passwd"));
    EXPECT_FALSE(Font::ValidFamily("fonts/DejaVuSans"));
    EXPECT_FALSE(Font::ValidFamily(""));
    // Stops the test before the pointer is used below.
    ASSERT_NE(Font::Default()->Atlas(20), nullptr);
    GlyphAtlas* atlas = Font::Default()->Atlas(20);
    EXPECT_TRUE(atlas->Get('A').present);
    EXPECT_GT(atlas->Get('A').advance, 5);
    // This code point lies above ASCII, so an atlas limited to the first 128 characters would fail
    // here.
    EXPECT_TRUE(atlas->Get(0x00E4).present);  // a-umlaut for German texts
}

TEST_F(UiCornerImageTest, ImageStretchesItsSpriteAndTakesItsNativeSize) {
    Canvas* canvas = MakeCanvas();
    RectTransform* rt = MakeRect(canvas->GetGameObject(), "Icon", {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10});
    auto tex = std::make_unique<Texture>(4, 2);
    for (int x = 0; x < 4; ++x) {
        // The top row gets two colours and the bottom row one, so a flipped or mirrored image
        // would show up.
        tex->SetPixel(x, 0, x < 2 ? 0xFF0000FFu : 0x00FF00FFu);
        tex->SetPixel(x, 1, 0x0000FFFFu);
    }
    Sprite sprite;
    // Ownership of the texture moves into the sprite, so the pixels must be set before this line.
    sprite.SetOwned(std::move(tex), {0.5f, 0.5f}, 100);
    Image* img = MakeImage(rt, Color::White());
    img->SetSprite(&sprite);
    img->SetNativeSize();
    // The native size is the texture's 4 x 2 pixels and replaces the 10 x 10 given at creation.
    EXPECT_FLOAT_EQ(rt->Size().x, 4);
    EXPECT_FLOAT_EQ(rt->Size().y, 2);
    // Each texel now covers 10 x 10 pixels: red spans x 0 to 20 and green 20 to 40 in the upper
    // half, which lies 10 to 20 pixels above the bottom.
    rt->SetSizeDelta({40, 20});
    auto frame = Graphics::RenderFrame();
    // Row 0 of the sprite is the top: red then green; row 1 blue.
    EXPECT_EQ(frame->Pixel(5, 720 - 15), RED);
    EXPECT_EQ(frame->Pixel(35, 720 - 15), 0x00FF00FFu);
    // x 20 is the border between two texels, which is harmless because the whole row is blue.
    EXPECT_EQ(frame->Pixel(20, 720 - 5), 0x0000FFFFu);
    // A switched-off image is not drawn.
    img->SetEnabled(false);
    EXPECT_EQ(Graphics::RenderFrame()->Pixel(5, 720 - 15), BLACK);
}

TEST_F(TextLabelRenderTest, AScaledPanelStretchesItsLabels) {
    Canvas* canvas = MakeCanvas();
    RectTransform* panel = MakeRect(canvas->GetGameObject(), "Panel", {0, 1}, {0, 1}, {0, 1}, {0, 0}, {800, 200});
    RectTransform* rt = MakeRect(panel->GetGameObject(), "Label", {0, 1}, {0, 1}, {0, 1}, {0, 0}, {800, 200});
    auto* label = rt->GetGameObject()->AddComponent<TextLabel>();
    label->SetFontSize(40);
    label->SetText("Retry");
    const Lit full = LitPixels(*Graphics::RenderFrame());
    // The scale is set on the parent and has to reach the label's glyphs. Comparing extents and
    // not positions keeps the check independent of where the text sits; the 3 pixels allow for
    // rounding at glyph edges.
    panel->GetTransform()->SetLocalScale({0.5f, 0.5f, 1});
    const Lit half = LitPixels(*Graphics::RenderFrame());
    EXPECT_NEAR(half.maxX - half.minX, (full.maxX - full.minX) / 2.0f, 3);
    EXPECT_NEAR(half.maxY - half.minY, (full.maxY - full.minY) / 2.0f, 3);
    panel->GetTransform()->SetLocalScale({0, 0, 1});
    // A scale of zero must still render a frame, just without any text.
    EXPECT_EQ(LitPixels(*Graphics::RenderFrame()).count, 0);
}

TEST_F(UiTest, CanvasesDrawAndCatchPointersByOrderThenByEnableOrder) {
    // Three full-screen canvases over one another: orders 1, 0, 1 in enable order.
    const Color colours[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    const int orders[] = {1, 0, 1};
    Image* images[3];
    for (int i = 0; i < 3; ++i) {
        Canvas* c = MakeCanvas();
        // Red and blue share order 1 and green has 0. Green is enabled after red and still has to
        // lie below it, so the order counts before the enabling sequence.
        c->SetSortingOrder(orders[i]);
        RectTransform* rt = MakeRect(c->GetGameObject(), "Cover", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        images[i] = MakeImage(rt, colours[i]);
    }
    auto img = Graphics::RenderFrame();
    ASSERT_TRUE(img);
    // Pixels count from the top and pointer positions from the bottom; the screen centre serves
    // for both.
    EXPECT_EQ(img->Pixel(640, 360), 0x0000FFFFu) << "the later of the two order-1 canvases is on top";
    EXPECT_EQ(Canvas::RaycastAll({640, 360}), images[2]);
    // Only the blue image is switched off, not its canvas. The emptied canvas must neither hide
    // the red one nor catch the pointer.
    images[2]->GetGameObject()->SetActive(false);
    img = Graphics::RenderFrame();
    EXPECT_EQ(img->Pixel(640, 360), RED);
    EXPECT_EQ(Canvas::RaycastAll({640, 360}), images[0]);
}
