#include <memory>
#include <vector>

#include "engine/render/QuadRenderer.hpp"
#include "engine/render/RenderContext.hpp"
#include "engine/render/RenderDevice.hpp"
#include "engine/render/RenderTestSupport.hpp"
#include "engine/render/SpriteAtlas.hpp"

using namespace engine;
using namespace testing_support;

namespace {
// A w x h picture: a `margin` of transparent pixels around a block whose left half is
// one colour and right half another.
std::unique_ptr<Texture> Framed(int w, int h, int margin, uint32_t left, uint32_t right) {
    auto t = std::make_unique<Texture>(w, h);
    for (int y = margin; y < h - margin; ++y)
        for (int x = margin; x < w - margin; ++x) t->SetPixel(x, y, x < w / 2 ? left : right);
    return t;
}
}  // namespace

class SpriteBatchTest : public RenderTest {
protected:
    Sprite* Make(std::unique_ptr<Texture> tex, float ppu, bool pack, Vector2 pivot = {0.5f, 0.5f}) {
        auto s = std::make_unique<Sprite>();
        s->SetOwned(std::move(tex), pivot, ppu);
        if (pack) {
            EXPECT_TRUE(s->Pack());
        }
        sprites.push_back(std::move(s));
        return sprites.back().get();
    }
    // The frame drawn into a fresh off-screen target, with that target's counts;
    // plainJoins: plain colours join queued textures as a GL window has them do.
    std::unique_ptr<Texture> Draw(RenderStats& stats, bool plainJoins = false) {
        auto device = RenderDevice::CreateOffscreen(Screen::Width(), Screen::Height());
        EXPECT_FALSE(device->PlainColoursJoinTextures());  // SDL's software renderer
        device->SetPlainColoursJoinTextures(plainJoins);
        Graphics::DrawScene(*device);
        stats = device->Stats();
        auto img = std::make_unique<Texture>(Screen::Width(), Screen::Height());
        EXPECT_TRUE(device->ReadPixels(*img));
        return img;
    }
    // Equal but for pixels right at an edge of b, where the software rasteriser rounds
    // flipped and turned texels either way; a misplaced or missing part differs inside.
    static bool Same(const Texture& a, const Texture& b) {
        int inside = 0;
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x) {
                if (a.Pixel(x, y) == b.Pixel(x, y)) continue;
                bool nearEdge = false;
                for (int dy = -2; dy <= 2 && !nearEdge; ++dy)
                    for (int dx = -2; dx <= 2 && !nearEdge; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx >= 0 && ny >= 0 && nx < b.Width() && ny < b.Height() && b.Pixel(nx, ny) != b.Pixel(x, y))
                            nearEdge = true;
                    }
                if (!nearEdge) ++inside;
            }
        return inside == 0;
    }
};

TEST_F(SpriteBatchTest, PackedSpritesShareAPageAndLeaveTheirMarginsOut) {
    Sprite* a = Make(Framed(12, 10, 2, RED, GREEN), 10, true);
    Sprite* b = Make(Framed(6, 6, 0, BLUE, BLUE), 10, true);
    const SpritePart pa = a->DrawPart(), pb = b->DrawPart();
    EXPECT_EQ(pa.texture, pb.texture);
    EXPECT_NE(pa.texture, a->GetTexture());
    EXPECT_EQ(pa.texture->Width(), SpriteAtlas::PAGE_SIDE);
    // Only the coloured block is copied, a transparent pixel of the picture around it.
    EXPECT_EQ(pa.local.x, 2);
    EXPECT_EQ(pa.local.y, 2);
    EXPECT_EQ(pa.local.width, 8);
    EXPECT_EQ(pa.local.height, 6);
    EXPECT_EQ(pa.texture->Pixel(pa.sourceX, pa.sourceY), RED);
    EXPECT_EQ(pa.texture->Pixel(pa.sourceX + 7, pa.sourceY + 5), GREEN);
    EXPECT_EQ(pa.texture->Pixel(pa.sourceX - 1, pa.sourceY), 0u);
    // An untrimmed edge repeats itself into the border.
    EXPECT_EQ(pb.texture->Pixel(pb.sourceX - 1, pb.sourceY - 1), BLUE);
    EXPECT_EQ(pb.texture->Pixel(pb.sourceX + 6, pb.sourceY + 6), BLUE);

    // Too large for a page, or nothing to show: drawn from the own texture.
    Sprite* big = Make(Framed(SpriteAtlas::MAX_PACKED_SIDE + 1, 4, 0, RED, RED), 10, false);
    EXPECT_FALSE(big->Pack());
    EXPECT_EQ(big->DrawPart().texture, big->GetTexture());
    Sprite* empty = Make(std::make_unique<Texture>(4, 4), 10, false);
    EXPECT_FALSE(empty->Pack());
}

TEST_F(SpriteBatchTest, APackedSpriteLooksLikeItsTexture) {
    MakeCamera(0, 0, 5);
    // Off-centre pivot, margins and two colours, so that a misplaced part shows.
    Sprite* loose = Make(Framed(20, 14, 3, RED, GREEN), 10, false, {0.25f, 0.1f});
    Sprite* packed = Make(Framed(20, 14, 3, RED, GREEN), 10, true, {0.25f, 0.1f});
    SpriteRenderer* r = MakeRenderer(loose, {1.3f, -0.7f, 0});
    struct Pose {
        bool flipX, flipY;
        float rotation;
        Vector3 scale;
    };
    for (const Pose& pose : {Pose{false, false, 0, {1, 1, 1}}, Pose{true, false, 0, {2, 1, 1}}, Pose{false, true, 0, {1, 1.5f, 1}},
                             Pose{true, true, 0, {-1, 1, 1}}, Pose{false, false, 90, {1, 1, 1}}}) {
        r->SetFlipX(pose.flipX);
        r->SetFlipY(pose.flipY);
        r->GetTransform()->SetLocalRotation(pose.rotation);
        r->GetTransform()->SetLocalScale(pose.scale);
        r->SetSprite(loose);
        auto want = Render();
        r->SetSprite(packed);
        auto got = Render();
        EXPECT_TRUE(Same(*want, *got)) << pose.flipX << pose.flipY << pose.rotation << pose.scale.x;
    }
    // Pixels changed after packing: drawn from the texture, so the change shows.
    packed->GetTexture()->SetPixel(5, 5, BLUE);
    r->SetFlipX(false);
    r->SetFlipY(false);
    r->GetTransform()->SetLocalScale({1, 1, 1});
    r->GetTransform()->SetLocalRotation(0);
    EXPECT_EQ(packed->DrawPart().texture, packed->GetTexture());
    loose->GetTexture()->SetPixel(5, 5, BLUE);
    r->SetSprite(loose);
    auto want = Render();
    r->SetSprite(packed);
    EXPECT_TRUE(Same(*want, *Render()));
}

TEST_F(SpriteBatchTest, DrawsThatShareATextureGoOutAsOneCall) {
    MakeCamera(0, 0, 5);
    Sprite* a = Make(Framed(4, 4, 0, RED, RED), 10, true);
    Sprite* b = Make(Framed(4, 4, 0, BLUE, BLUE), 10, true);
    Sprite* own = Make(Framed(4, 4, 0, GREEN, GREEN), 10, false);
    for (int i = 0; i < 50; ++i) MakeRenderer(i % 2 ? a : b, {-8.0f + i * 0.3f, 0, 0}, 0);
    RenderStats stats;
    auto img = Draw(stats);
    EXPECT_EQ(stats.drawCalls, 1);
    EXPECT_EQ(stats.textureSwitches, 1);
    EXPECT_EQ(stats.quads, 50);
    EXPECT_EQ(At(*img, 20, 50), BLUE);  // x -8

    // A sprite of its own texture sorted between them splits the run in three.
    MakeRenderer(own, {0, 3, 0}, 1);
    MakeRenderer(a, {0, -3, 0}, 2);
    Draw(stats);
    EXPECT_EQ(stats.drawCalls, 3);
    EXPECT_EQ(stats.textureSwitches, 3);
}

TEST_F(SpriteBatchTest, SpritesOutsideTheViewAreLeftOutButEdgesStillShow) {
    MakeCamera(0, 0, 5);  // x -10..10, y -5..5
    Sprite* s = Make(Framed(20, 20, 0, RED, RED), 10, true);  // 2 x 2 units
    SpriteRenderer* far = MakeRenderer(s, {30, 0, 0});
    SpriteRenderer* edge = MakeRenderer(s, {10.9f, 0, 0});  // only its left tenth is in view
    RenderContext ctx;
    ctx.width = 200;
    ctx.height = 100;
    ctx.pixelsPerUnit = 10;
    EXPECT_FALSE(far->MayBeVisible(ctx));
    EXPECT_TRUE(edge->MayBeVisible(ctx));
    RenderStats stats;
    auto img = Draw(stats);
    EXPECT_EQ(stats.quads, 1);  // the far one was never drawn
    EXPECT_EQ(At(*img, 199, 50), RED);
    // A sprite whose position is out of view but whose size reaches into it.
    SpriteRenderer* tall = MakeRenderer(s, {0, -12, 0});
    tall->GetTransform()->SetLocalScale({1, 8, 1});  // 16 units tall: up to y -4
    EXPECT_TRUE(tall->MayBeVisible(ctx));
    img = Draw(stats);
    EXPECT_EQ(stats.quads, 2);
    EXPECT_EQ(At(*img, 100, 99), RED);
}

TEST_F(SpriteBatchTest, EveryAtlasPageKeepsItsWhiteCornerFreeOfSprites) {
    constexpr int SIDE = SpriteAtlas::PAGE_SIDE, CORNER = SpriteAtlas::PAGE_SIDE - SpriteAtlas::WHITE_SIDE;
    // Squares that tile the page exactly with their borders (32 pixels), so that the
    // last shelf would run into the corner.
    auto source = std::make_unique<Texture>(30, 30);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) source->SetPixel(x, y, GREEN);
    const size_t pagesBefore = SpriteAtlas::Pages().size();
    const Texture* page = nullptr;
    int placed = 0;
    while (SpriteAtlas::Pages().size() < pagesBefore + 2) {  // one page filled to the end
        const auto at = SpriteAtlas::Pack(*source, {0, 0, 30, 30}, {0, 0, 30, 30});
        ASSERT_TRUE(at);
        if (!page && SpriteAtlas::Pages().size() == pagesBefore + 1) page = at->page;
        if (at->page != page) continue;
        ++placed;
        // With its one-pixel border, the copy stays clear of the corner block.
        EXPECT_FALSE(at->x + 31 > CORNER && at->y + 31 > CORNER) << at->x << "," << at->y;
    }
    ASSERT_TRUE(page);
    EXPECT_EQ(placed, 32 * 32 - 1);  // every place but the corner's
    ASSERT_TRUE(page->HasWhitePoint());
    EXPECT_EQ(page->WhiteX(), SIDE - SpriteAtlas::WHITE_SIDE * 0.5f);
    EXPECT_EQ(page->WhiteY(), SIDE - SpriteAtlas::WHITE_SIDE * 0.5f);
    for (int y = CORNER; y < SIDE; ++y)
        for (int x = CORNER; x < SIDE; ++x) EXPECT_EQ(page->Pixel(x, y), WHITE);
}

TEST_F(SpriteBatchTest, PlainColoursJoinAQueuedPageWithoutChangingTheDrawOrder) {
    MakeCamera(0, 0, 5);  // 10 pixels a unit
    Sprite* red = Make(Framed(40, 40, 0, RED, RED), 10, true);
    Sprite* blue = Make(Framed(40, 40, 0, BLUE, BLUE), 10, true);
    Sprite* own = Make(Framed(40, 40, 0, BLUE, BLUE), 10, false);
    // Back to front: red, a green plain rectangle over its right half, blue over the
    // green's right half; then a second green over blue, in a run of its own order.
    MakeRenderer(red, {-4, 0, 0}, 0);
    auto plain = [&](float x, int order) {
        auto* go = GameObject::Create("Plain");
        go->GetTransform()->SetPosition({x, 0, 0});
        go->GetTransform()->SetLocalScale({4, 2, 1});
        auto* q = go->AddComponent<QuadRenderer>();
        q->SetColor(Color{0, 1, 0, 1});
        q->SetSortingOrder(order);
        return q;
    };
    plain(-2, 1);
    SpriteRenderer* top = MakeRenderer(blue, {0, 0, 0}, 2);
    plain(2, 3);
    struct Case {
        bool joins;
        int calls;
    };
    for (const Case c : {Case{false, 4}, Case{true, 1}}) {
        SCOPED_TRACE(c.joins);
        RenderStats stats;
        auto img = Draw(stats, c.joins);
        EXPECT_EQ(stats.drawCalls, c.calls);
        EXPECT_EQ(stats.quads, 4);
        EXPECT_EQ(At(*img, 45, 50), RED);     // x -5.5: red alone
        EXPECT_EQ(At(*img, 75, 50), GREEN);   // x -2.5: green over red
        EXPECT_EQ(At(*img, 95, 50), BLUE);    // x -0.5: blue over green
        EXPECT_EQ(At(*img, 115, 50), GREEN);  // x 1.5: the second green over blue
        EXPECT_EQ(At(*img, 135, 50), GREEN);
        EXPECT_EQ(At(*img, 100, 80), BLACK);  // below everything: the background
    }
    // After a texture without a white point, a plain colour keeps a call of its own.
    top->SetSprite(own);
    RenderStats stats;
    auto img = Draw(stats, true);
    EXPECT_EQ(stats.drawCalls, 3);  // red and green, own blue, green
    EXPECT_EQ(At(*img, 95, 50), BLUE);
    EXPECT_EQ(At(*img, 115, 50), GREEN);
}

TEST_F(SpriteBatchTest, OpaqueTexturesAtFullAlphaGoOutUnblendedWithTheSamePixels) {
    MakeCamera(0, 0, 5, Color{0, 0, 1, 1});
    Sprite* ground = Make(Framed(40, 40, 0, RED, RED), 10, false);
    Sprite* holed = Make(Framed(40, 40, 0, RED, RED), 10, false);
    holed->GetTexture()->SetPixel(20, 20, 0);  // one transparent pixel: blended
    MakeRenderer(ground, {-4, 0, 0}, 0);
    SpriteRenderer* b = MakeRenderer(ground, {4, 0, 0}, 1);
    struct Case {
        const char* what;
        Sprite* sprite;
        float alpha;
        int blendedCalls, unblendedCalls;  // an unblended run and a blended one are two calls
        uint32_t middle;                   // the pixel at b's middle
    };
    for (const Case c : {Case{"opaque", ground, 1, 1, 1, RED}, Case{"half alpha", ground, 0.5f, 1, 2, 0},
                         Case{"transparent pixel", holed, 1, 2, 2, BLUE}}) {
        SCOPED_TRACE(c.what);
        b->SetSprite(c.sprite);
        b->SetColor(Color{1, 1, 1, c.alpha});
        std::unique_ptr<Texture> drawn[2];
        for (const bool unblended : {false, true}) {
            auto device = RenderDevice::CreateOffscreen(Screen::Width(), Screen::Height());
            EXPECT_FALSE(device->OpaqueWithoutBlending());
            device->SetOpaqueWithoutBlending(unblended);
            Graphics::DrawScene(*device);
            EXPECT_EQ(device->Stats().drawCalls, unblended ? c.unblendedCalls : c.blendedCalls);
            drawn[unblended] = std::make_unique<Texture>(Screen::Width(), Screen::Height());
            ASSERT_TRUE(device->ReadPixels(*drawn[unblended]));
        }
        EXPECT_EQ(drawn[0]->Pixels(), drawn[1]->Pixels());
        EXPECT_EQ(At(*drawn[1], 60, 50), RED);
        EXPECT_EQ(At(*drawn[1], 100, 50), BLUE);  // between them: the background
        if (c.middle) {
            EXPECT_EQ(At(*drawn[1], 140, 50), c.middle);
        }
    }
}
