/*
 * Draws small scenes of solid-colour sprites off screen and checks single pixels for placement,
 * pivot, flipping, tint, depth order, material effects, visibility and frame capture. With a 200 x
 * 100 screen and an orthographic size of 5, a unit is 10 pixels; for a camera at the origin, world
 * (x, y) lands at pixel (100 + 10x, 50 - 10y), row 0 at the top. Several tests change one scene
 * between renders, so their later expectations build on the state set before.
 */
#include <cstdio>
#include <filesystem>
#include <string>

#include <stb_image.h>

#include "engine/render/Material.hpp"
#include "engine/render/RenderTestSupport.hpp"

using namespace engine;
using namespace testing_support;

class SpriteRenderTest : public RenderTest {};

TEST_F(SpriteRenderTest, SpriteIsDrawnWhereTheCameraPutsIt) {
    // 200 x 100 pixels over 10 units of height: 10 pixels a unit.
    Camera* cam = MakeCamera(1, 0, 5);
    Sprite* s = MakeSprite(10, 10, RED, RED, 10);
    MakeRenderer(s, {3, 2, 0});
    // Screen points count y from the bottom, image rows from the top. The sprite is 2 units right
    // of the camera and 2 above it: 100 + 20 = 120 and 50 + 20 = 70.
    const Vector3 screen = cam->WorldToScreenPoint({3, 2, 0});
    EXPECT_FLOAT_EQ(screen.x, 120);
    EXPECT_FLOAT_EQ(screen.y, 70);

    auto img = Render();
    // Centre at x 120, y 100 - 70 = 30 from the top; one unit (10 px) wide.
    EXPECT_EQ(At(*img, 120, 30), RED);
    // The square covers columns 115 to 124 and rows 25 to 34, so these two probes are its first
    // and last corner pixels. The black probes below stay a pixel or more clear of the edges.
    EXPECT_EQ(At(*img, 115, 25), RED);
    EXPECT_EQ(At(*img, 124, 34), RED);
    EXPECT_EQ(At(*img, 113, 30), BLACK);
    EXPECT_EQ(At(*img, 126, 30), BLACK);
    EXPECT_EQ(At(*img, 120, 23), BLACK);
    EXPECT_EQ(At(*img, 120, 36), BLACK);
}

TEST_F(SpriteRenderTest, PivotAndScalePlaceTheRectangle) {
    MakeCamera(0, 0, 5);
    // Bottom-centre pivot, scaled 2x: 2 units wide and tall standing on the origin.
    Sprite* s = MakeSprite(10, 10, GREEN, GREEN, 10, {0.5f, 0});
    SpriteRenderer* r = MakeRenderer(s, {0, 0, 0});
    // 10 pixels at 10 a unit make 1 unit, doubled to 2: columns 90 to 109 and rows 30 to 49.
    // Scaling works from the pivot, so the bottom edge stays at y 0.
    r->GetTransform()->SetLocalScale({2, 2, 1});
    auto img = Render();
    EXPECT_EQ(At(*img, 100, 49), GREEN);  // just above the origin
    EXPECT_EQ(At(*img, 100, 31), GREEN);
    EXPECT_EQ(At(*img, 100, 28), BLACK);
    EXPECT_EQ(At(*img, 100, 51), BLACK);  // below the origin
    EXPECT_EQ(At(*img, 91, 40), GREEN);
    EXPECT_EQ(At(*img, 88, 40), BLACK);
    const Bounds b = r->GetBounds();
    EXPECT_FLOAT_EQ(b.Size().y, 2);
    // The bounds' centre is the middle of the drawn rectangle, not the pivot at y 0.
    EXPECT_FLOAT_EQ(b.center.y, 1);
}

// The left and right values are the pixels expected on screen after flipping and tinting, not the
// colours in the texture.
struct FlipTintCase {
    bool flipX;
    Color tint;
    uint32_t left, right;
};

// RenderTest already brings the test base class, so only the parameter interface is added;
// TestWithParam would bring in a second one.
class SpriteFlipTintTest : public RenderTest, public ::testing::WithParamInterface<FlipTintCase> {};

TEST_P(SpriteFlipTintTest, FlipMirrorsAndColourTints) {
    const FlipTintCase c = GetParam();
    MakeCamera();
    // Two units wide, columns 90 to 109, so the probes at 95 and 105 sit in the middle of each
    // half. White on the right shows the tint itself.
    Sprite* s = MakeSprite(20, 10, RED, WHITE, 10);
    SpriteRenderer* r = MakeRenderer(s, {0, 0, 0});
    r->SetFlipX(c.flipX);
    r->SetColor(c.tint);
    auto img = Render();
    EXPECT_EQ(At(*img, 95, 50), c.left);
    EXPECT_EQ(At(*img, 105, 50), c.right);
}

// A tint multiplies channel by channel: under green, red becomes black and white becomes green. In
// the last case 255 at half alpha gives 0x80, while the result's own alpha stays FF over the
// opaque background.
INSTANTIATE_TEST_SUITE_P(Cases, SpriteFlipTintTest,
                         ::testing::Values(FlipTintCase{false, Color::White(), RED, WHITE},
                                           FlipTintCase{true, Color::White(), WHITE, RED},
                                           FlipTintCase{false, Color{0, 1, 0, 1}, BLACK, GREEN},
                                           FlipTintCase{true, Color{0, 0, 1, 1}, BLUE, BLACK},
                                           // Half alpha over black halves the colour.
                                           FlipTintCase{false, Color{1, 1, 1, 0.5f}, 0x800000FFu, 0x808080FFu}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

// One pair of overlapping sprites, with z and sorting order for each and which of them should be
// seen.
struct DepthCase {
    float zA;
    int orderA;
    float zB;
    int orderB;
    bool bInFront;
};

class SpriteDepthOrderTest : public RenderTest, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(SpriteDepthOrderTest, SortingOrderThenSmallerZInFront) {
    const DepthCase c = GetParam();
    MakeCamera();
    Sprite* red = MakeSprite(10, 10, RED, RED, 10);
    Sprite* blue = MakeSprite(10, 10, BLUE, BLUE, 10);
    // A is made first, so creation order alone would put B in front.
    MakeRenderer(red, {0, 0, c.zA}, c.orderA);
    // B is shifted by 2 pixels, covering columns 97 to 106 against A's 95 to 104, so the probe at
    // 100 lies in both and shows whichever was drawn last.
    MakeRenderer(blue, {0.2f, 0, c.zB}, c.orderB);
    auto img = Render();
    EXPECT_EQ(At(*img, 100, 50), c.bInFront ? BLUE : RED);
}

// In the third case A has the smaller z but order 0 against 1, so B wins; in the fourth B has the
// smaller z but A's order 2 wins.
INSTANTIATE_TEST_SUITE_P(Cases, SpriteDepthOrderTest,
                         ::testing::Values(DepthCase{0.5f, 0, -0.5f, 0, true},  // smaller z in front
                                           DepthCase{-0.5f, 0, 0.5f, 0, false},
                                           DepthCase{-0.5f, 0, 0.5f, 1, true},  // higher order wins over z
                                           DepthCase{0.5f, 2, -0.5f, 1, false},
                                           DepthCase{0, 0, 0, 0, true}),  // ties: later on top
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(SpriteRenderTest, MaterialEffectsStyleTheSprite) {
    MakeCamera();
    // One unit wide and two tall, in columns 65 to 74 for the first renderer and 125 to 134 for
    // the second. The colours vary only from left to right, so a change between rows can come only
    // from the crop.
    Sprite* s = MakeSprite(10, 20, RED, GREEN, 10);
    SpriteRenderer* shaped = MakeRenderer(s, {-3, 0, 0});
    SpriteRenderer* cropped = MakeRenderer(s, {3, 0, 0});
    shaped->SetColor({1, 1, 1, 0.5f});
    Material silhouette(TestEffects::SILHOUETTE);
    Material crop(TestEffects::CROP);
    crop.SetFloat("_Crop", 0.5f);
    shaped->SetSharedMaterial(&silhouette);
    cropped->SetSharedMaterial(&crop);
    auto img = Render();
    // White over both halves, at the renderer's opacity over black.
    EXPECT_NEAR(Channel(At(*img, 67, 50), 0), 128, 2);
    // Green in the red half and blue in the green half can only come from the white silhouette; a
    // plain tint would leave both at 0.
    EXPECT_NEAR(Channel(At(*img, 67, 50), 1), 128, 2);
    EXPECT_NEAR(Channel(At(*img, 73, 50), 2), 128, 2);
    // The cropped sprite spans y 40..60 from the top; its top half is gone.
    EXPECT_EQ(At(*img, 127, 45), BLACK);
    EXPECT_EQ(At(*img, 127, 55), RED);
    EXPECT_EQ(At(*img, 133, 55), GREEN);
    // Flipped upside down, the crop still takes what is seen at the top.
    cropped->SetFlipY(true);
    img = Render();
    EXPECT_EQ(At(*img, 127, 45), BLACK);
    EXPECT_EQ(At(*img, 127, 55), RED);

    // A crop of 1 still passes the effect's limit, so the sprite is drawn with its whole height
    // cut away. The crop of 2 further down makes Shape return false instead.
    crop.SetFloat("_Crop", 1);
    img = Render();
    EXPECT_EQ(At(*img, 127, 58), BLACK);
    // An effect that drops the draw, and a mode no one registered (drawn as normal).
    crop.SetFloat("_Crop", 2);
    EXPECT_EQ(At(*Render(), 127, 58), BLACK);
    Material unknown("NoSuchMode");
    cropped->SetSharedMaterial(&unknown);
    EXPECT_EQ(At(*Render(), 127, 58), RED);
}

TEST_F(SpriteRenderTest, SharedMaterialChangesEveryUserButAnOwnCopyDoesNot) {
    MakeCamera();
    Sprite* s = MakeSprite(10, 10, RED, RED, 10);
    SpriteRenderer* a = MakeRenderer(s, {-3, 0, 0});
    SpriteRenderer* b = MakeRenderer(s, {3, 0, 0});
    Material wipe(TestEffects::CROP);
    a->SetSharedMaterial(&wipe);
    b->SetSharedMaterial(&wipe);
    // Set after both renderers took the material: they refer to it rather than to a copy, so the
    // change reaches both.
    wipe.SetFloat("_Crop", 1);
    auto img = Render();
    EXPECT_EQ(At(*img, 70, 50), BLACK);
    EXPECT_EQ(At(*img, 130, 50), BLACK);

    // GetMaterial gives this renderer a material of its own, so the write leaves the shared one at
    // 1 and the other sprite stays cropped.
    b->GetMaterial()->SetFloat("_Crop", 0);
    EXPECT_FLOAT_EQ(wipe.GetFloat("_Crop"), 1);
    img = Render();
    EXPECT_EQ(At(*img, 70, 50), BLACK);
    EXPECT_EQ(At(*img, 130, 50), RED);
}

TEST_F(SpriteRenderTest, DisabledRendererAndInactiveObjectAreNotDrawn) {
    MakeCamera();
    Sprite* s = MakeSprite(10, 10, RED, RED, 10);
    SpriteRenderer* a = MakeRenderer(s, {-3, 0, 0});
    SpriteRenderer* b = MakeRenderer(s, {3, 0, 0});
    // Two separate ways to hide a sprite: switching off the component alone, or the object that
    // holds it.
    a->SetEnabled(false);
    b->GetGameObject()->SetActive(false);
    auto img = Render();
    EXPECT_EQ(At(*img, 70, 50), BLACK);
    EXPECT_EQ(At(*img, 130, 50), BLACK);
    a->SetEnabled(true);
    img = Render();
    EXPECT_EQ(At(*img, 70, 50), RED);
}

TEST_F(SpriteRenderTest, CaptureWritesTheNextFrameAsPng) {
    MakeCamera(0, 0, 5, Color{0, 0, 1, 1});
    MakeRenderer(MakeSprite(10, 10, RED, RED, 10), {0, 0, 0});
    // The process id keeps test processes running side by side from using the same file.
    const std::string path = std::string(NOCTHAR_TEST_BINARY_DIR) + "/capture_" + std::to_string(::getpid()) + ".png";
    std::filesystem::remove(path);
    // A frame without a request must write nothing, which also shows that the file found later
    // comes from the capture.
    Frame();
    EXPECT_FALSE(std::filesystem::exists(path));
    Graphics::CaptureNextFrame(path);
    Frame();
    ASSERT_TRUE(std::filesystem::exists(path));
    int w = 0, h = 0, n = 0;
    // Asking for 4 channels makes each pixel 4 bytes whatever the file holds; the stride in px
    // below relies on it.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 100);
    auto px = [&](int x, int y) { return data + (static_cast<size_t>(y) * w + x) * 4; };
    // Byte 0 is red and byte 2 blue: the sprite is in the middle, the blue background near the
    // corner.
    EXPECT_EQ(px(100, 50)[0], 255);
    EXPECT_EQ(px(100, 50)[2], 0);
    EXPECT_EQ(px(10, 10)[2], 255);
    EXPECT_EQ(px(10, 10)[0], 0);
    stbi_image_free(data);
    // The file has to go before the next frame, or the last check could not tell an old capture
    // from a new one.
    std::filesystem::remove(path);
    // One capture per request.
    Frame();
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(SpriteRenderTest, ResetForgetsAPendingCaptureAndEveryRenderer) {
    MakeCamera();
    MakeRenderer(MakeSprite(10, 10, RED, RED, 10), {0, 0, 0});
    const std::string path = std::string(NOCTHAR_TEST_BINARY_DIR) + "/reset_" + std::to_string(::getpid()) + ".png";
    Graphics::CaptureNextFrame(path);
    EXPECT_TRUE(Graphics::CapturePending());
    // Reset comes before any frame could serve the request, so the frame below would write the
    // file if the request had survived.
    Application::Reset();
    EXPECT_FALSE(Graphics::CapturePending());
    EXPECT_TRUE(Renderer::Enabled().empty());
    EXPECT_EQ(Camera::Main(), nullptr);
    Frame();
    EXPECT_FALSE(std::filesystem::exists(path));
}
